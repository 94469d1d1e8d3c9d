#pragma once
// Which board the public dialog shows.
enum PUBLIC_UI_TYPE : int {
    PUBLIC_UI_GOUMAIMAO = 3,                 // unlock the current cat for gold
    PUBLIC_UI_SHUOMING = 5,                  // about text
    PUBLIC_UI_BANGZHU = 6,                   // help text
    PUBLIC_UI_KEFU = 7,                      // customer service
    PUBLIC_UI_MEIRIRENWU = 8,                // daily tasks
    PUBLIC_UI_PAIHANGBANG = 9,               // leaderboards
    PUBLIC_UI_CHOUJIANG = 10,                // lottery
    PUBLIC_UI_CISHUYONGJIN = 11,             // uses exhausted, no confirm
    PUBLIC_UI_GULIDENGLU = 12,               // invitation to log in to the community service
    PUBLIC_UI_ZHENGBASHUOMING = 13,          // contest rules
    PUBLIC_UI_ZHENGBAKAISHI = 14,            // contest rules; confirm starts a contest game
    PUBLIC_UI_CISHUYONGJIN_QUEDING = 15,     // uses exhausted, with a confirm button
    PUBLIC_UI_TIANTISHUOMING = 16,           // ladder rules
    PUBLIC_UI_HUAYUANSHUOMING = 17,          // garden rules
    PUBLIC_UI_MIANFEIYONGWAN = 18,           // free endless runs used up: buy another
    PUBLIC_UI_HUANMANHUIFU = 19,             // endless cool-down: buy a run now
    PUBLIC_UI_XINNIANLIBAO = 20,             // New Year gift
    PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA = 21,   // another contest run for 200 gold
    PUBLIC_UI_XINGXINGJIANGLI = 22,          // star reward
    PUBLIC_UI_XINSHOULIBAO = 23,             // new-player gift
    PUBLIC_UI_CHOUJIANGSHUOMING = 24,        // lottery rules
    PUBLIC_UI_TILIBUZU = 25,                 // too little stamina to start a level: why, and when it is enough
};
