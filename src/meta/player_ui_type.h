#pragma once
// Which form the player account dialog shows.
enum PLAYER_UI : int {
    PLAYER_UI_DENGLU = 0,      // sign in with name and phone
    PLAYER_UI_CHANGENAME = 1,  // change the phone number
};
