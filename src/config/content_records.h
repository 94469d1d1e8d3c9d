#pragma once
// The records of the game's content tables, each joined with the player's stored progress
// when the configuration loads: cats, props, start props, daily tasks, tutorial steps and
// gold products.
#include <string>

// One launcher cat.
struct CatData {
    int index = 0;            // 0-based cat number
    int ability = 0;          // base of the cat's power code ("catAbility")
    int price = 0;            // gold price of buying the cat
    int upgradePrice = 0;     // gold price unit of an upgrade
    int state = -1;           // -1 locked, 0 unlocked but not owned, 1..3 owned at that upgrade level
    int unlockLevel = 0;      // the cat unlocks once maxLevel reaches this level index
    std::string animFile;     // skeletal animation file of the cat
    std::string animName;     // armature name inside animFile
    std::string description1; // name picture
    std::string description2; // description picture
    std::string upgradeText;  // next-level picture

    // Gold for the next step: state x upgradePrice for an upgradable cat (state 1 or 2), else price.
    int getPrice() const { return (state == 1 || state == 2) ? state * upgradePrice : price; }
    // The power code: ability + state - 1 for an owned cat, 0 for an unlocked one, -1 when locked.
    int getCatSpecelBubbleState() const {
        if (state >= 1 && state <= 3) return ability + state - 1;
        return state == 0 ? 0 : -1;
    }
};

// One prop of the prop bar.
struct PropData {
    int type = 0;             // prop code: 1001..1003 aimed, 2001 aiming line, else a bubble kind
    int price = 0;            // gold price of one purchase
    int buyCount = 0;         // props one purchase gives
    int count = 2;            // props the player owns (stored "prop%dNumber")
    int unlockLevel = 0;      // level index from which the prop can be used
    unsigned char chosen = 1; // selection mark used by the prop bar
    std::string icon;         // sprite-frame name of the icon
    std::string description;  // description picture
};

// One prop that can be bought in the pre-level dialog.
struct StartPropData {
    unsigned char selected = 0; // picked in the pre-level dialog
    int price = 0;              // gold price
    int index = 0;              // position; a negative value hides the entry
    int unlockLevel = 0;        // level index from which it can be chosen
    std::string icon;           // sprite-frame name of the icon
    std::string name;           // name picture
};

// One daily task.
struct RenwuData {
    int index = 0;      // task number
    int target = 0;     // count needed
    int progress = 0;   // current count; target + 1 once the reward was taken
    int rewardGold = 0; // gold paid on claim
    int rewardProp = 0; // prop index paid on claim, negative for none
    std::string text;   // description picture
    std::string icon;   // task icon (the prop icon of the same index)
};

// One tutorial step; its position in the list is its type.
struct TutoData {
    int index = 0;    // position in the list (the step type)
    int level = 0;    // level index that shows it
    std::string text; // hint picture
};

// One gold product; the reward boards show its icon as a pile of gold.
struct ProductData {
    std::string icon; // sprite-frame name
};
