#pragma once
// The game's sound switches and background music: every effect of the game goes through playEffect,
// which stays silent while effects are switched off.
#include <string>

class qdGameSound {
public:
    // The one sound object, created on first use and kept for the whole process.
    static qdGameSound* getInst();
    // Logs "play effect <path>" and, when effects are on, plays it once. Returns 0.
    int playEffect(const char* path);
    // Starts musicPath as looping background music when music is on and a path is set.
    void playBgSound();
    // Switches music off (non-zero) or on; stores a change under "bgSound".
    void setBgSoundEnable(int off);
    // Switches effects off (non-zero) or on; stores a change under "effectSound"; off stops playing effects.
    void setEffectEnable(int off);
    // Stops the background music without releasing it.
    void stopBgSound();
    // The host's sound switch: 0 turns music and effects off, 1 turns both on.
    void setHostSoundState(int on);
    // Takes the switches stored by the last run ("bgSound", "effectSound"; 1 off). On a phone the host
    // reports its switch; on the desktop no host does, so the launch reads them back.
    void restoreStoredSwitches();
    // Flips a toggle button's switch: the new bright state decides ("not bright" means off).
    // music true: the music switch, false: the effects switch.
    void applyToggle(bool music, bool nowBright);

    int musicOff = 0;
    int effectsOff = 0;
    std::string musicPath;
};
