#pragma once
// One run of the game driven from the command line: starts the game on a platform, runs frames,
// plays touches and keys as a player would, takes screenshots and writes state dumps.
#include "app/launch_hooks.h"
#include "engine/application.h"
#include "engine/math.h"

#include <json/json.h>

#include <memory>
#include <string>

namespace engine { class Node; }

class GameSession {
public:
    // A session on a platform (headless or a window) with a screen of w × h pixels.
    GameSession(std::unique_ptr<engine::Platform> platform, int width, int height);
    ~GameSession();
    // Launches the game: loading screen, then the start scene.
    bool launch();
    // Runs n frames of 1/60 s (drawing only when the platform is a window).
    void runFrames(int n);
    // True once the game has quit (its director ended, or the window was closed); the run is over.
    bool ended() const;
    // Runs frames of 1/60 s until the game quits (a window session played by hand).
    void runUntilQuit();
    // Runs frames until the start scene shows (at most `limit`); true when it did.
    bool waitForStartScene(int limit = 2000);
    // Enters a level through the main control, as the level map does.
    bool enterLevel(int levelNumber, const std::string& mode);
    // A touch down and up at a design point, a frame apart.
    void tap(engine::Vec2 p);
    // A touch dragged from a to b over `frames` frames, and let go at b unless `letGo` is false (then
    // release finishes it).
    void drag(engine::Vec2 a, engine::Vec2 b, int frames, bool letGo = true);
    // The touch lifted at p.
    void release(engine::Vec2 p);
    // Taps the centre of the named widget ("a/b" descends by names) in the topmost layer that has it.
    bool press(const std::string& path);
    // The back key pressed and released.
    void backKey();
    // Opens board `type` of the public dialog over the running screen, from the design centre, the way
    // a screen's button opens it (for boards that no screen of the game opens).
    bool openPublicBoard(int type);
    // Ends the running level: "win" bursts every bubble of the board (the level's own clearing, bonus and
    // finish follow), "lose" runs the level's loss (the continue offer, or the finish after the last one).
    bool endLevel(const std::string& how);
    // Saves a PNG of the current frame.
    bool screenshot(const std::string& path);
    // The state as JSON; written to a file by writeDump.
    Json::Value dumpState() const;
    bool writeDump(const std::string& path) const;
    // Class name of the running scene's top layer.
    std::string sceneName() const;
    engine::Application& app() { return *app_; }

private:
    // The window's size and the rectangle of the design area it shows ("window", "designArea").
    void describeScreen(Json::Value& out) const;
    engine::Node* findWidget(const std::string& path) const;
    LaunchHooks hooks_;
    std::unique_ptr<engine::Application> app_;
    int width_, height_;
    bool window_;
    bool quit_ = false;
};
