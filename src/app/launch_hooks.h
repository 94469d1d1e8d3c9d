#pragma once
// The three hooks the engine calls: launch, going to the background, coming back (and window resizes).
#include "engine/application.h"

class LaunchHooks : public engine::AppHooks {
public:
    // Registers resource paths, makes the "MyGame" view if none, 1/60 s frames, then GameInit().
    bool onLaunch() override;
    // Stops the frame loop and pauses the music.
    void onBackground() override;
    // Restarts the frame loop and resumes the music.
    void onForeground() override;
    // Applies the current fit mode again for the new window size.
    void onResize(int width, int height) override;

    // The first log line of the game's own (lines before it are the platform's: the audio device,
    // the renderer), so that a state dump is the same in the window and headless.
    size_t firstGameLogLine = 0;
};
