#include "app/launch_hooks.h"

#include "app/bw_main_control.h"
#include "app/file_info_init.h"
#include "app/game_init.h"
#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"

using namespace engine;

bool LaunchHooks::onLaunch() {
    firstGameLogLine = engine::logLines().size();
    FileInfoInit();
    Director* d = Director::getInstance();
    if (!d->getView()) d->setView(std::make_unique<View>("MyGame"));
    d->setDisplayStats(false);
    d->setAnimationInterval(1.0 / 60);
    // The desktop has no host that reports the player's sound switches: the stored ones come back
    // before the music starts.
    qdGameSound::getInst()->restoreStoredSwitches();
    GameInit();
    return true;
}

void LaunchHooks::onBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void LaunchHooks::onForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance()->resumeBackgroundMusic();
}

// The layers on screen are laid out for the fit they were made with; the view keeps that area whole in
// the new window (Director's shown area), and the next scene is fitted to the new shape.
void LaunchHooks::onResize(int, int) {}
