/*
 * Plays the game's effects and background music through the audio engine, subject to two switches
 * kept as "off" flags, where 0 means sound is on. The setters write a changed switch to the
 * settings store and then act on the sound itself, and restoreStoredSwitches reads the same keys
 * back. The host's switch and the toggle buttons arrive with the opposite sense and are inverted
 * first.
 */
#include "app/qd_game_sound.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/settings_store.h"

qdGameSound* qdGameSound::getInst() {
    static qdGameSound* s = new qdGameSound();
    return s;
}

int qdGameSound::playEffect(const char* path) {
    engine::log("play effect %s", path ? path : "");
    // The log line above comes before this test, so a muted effect is logged too.
    if (effectsOff == 0 && path) engine::AudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
    return 0;
}

void qdGameSound::playBgSound() {
    if (musicOff == 0 && !musicPath.empty()) engine::AudioEngine::getInstance()->playBackgroundMusic(musicPath, true);
}

void qdGameSound::stopBgSound() { engine::AudioEngine::getInstance()->stopBackgroundMusic(false); }

void qdGameSound::setBgSoundEnable(int off) {
    if (off != musicOff) {
        musicOff = off;
        engine::SettingsStore::getInstance()->setIntegerForKey("bgSound", off ? 1 : 0);
    }
    // Runs even when the switch did not change, so switching on again restarts music halted
    // through stopBgSound.
    if (off) stopBgSound();
    else playBgSound();
}

void qdGameSound::setEffectEnable(int off) {
    if (off != effectsOff) {
        effectsOff = off;
        engine::SettingsStore::getInstance()->setIntegerForKey("effectSound", off ? 1 : 0);
    }
    if (off) engine::AudioEngine::getInstance()->stopAllEffects();
}

void qdGameSound::setHostSoundState(int on) {
    int off = on ? 0 : 1;
    setEffectEnable(off);
    setBgSoundEnable(off);
}

// Only sets the flags and neither starts nor stops sound; a key without a stored value counts as
// on.
void qdGameSound::restoreStoredSwitches() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    musicOff = store->getIntegerForKey("bgSound", 0) != 0 ? 1 : 0;
    effectsOff = store->getIntegerForKey("effectSound", 0) != 0 ? 1 : 0;
    engine::log("sound switches restored: music %s, effects %s", musicOff ? "off" : "on", effectsOff ? "off" : "on");
}

void qdGameSound::applyToggle(bool music, bool nowBright) {
    int off = nowBright ? 0 : 1;
    if (music) {
        if (off != musicOff) {
            musicOff = off;
            engine::SettingsStore::getInstance()->setIntegerForKey("bgSound", off);
        }
        if (off) stopBgSound();
        else playBgSound();
    } else {
        setEffectEnable(off);
    }
}
