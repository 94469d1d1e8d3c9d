/*
 * Turns scripted actions into engine input and frames of 1/60 s, and reads the resulting state
 * back as JSON. Touches and keys go to the director's dispatcher between frames, and runFrames
 * then lets the game act on them. Actions on a screen find it with topScreenLayer, which passes
 * over dialogs, while findWidget searches dialogs too. launch comes first, as the rest works on
 * the scene it brings up. Once ended() is true, runFrames does nothing, so later actions no longer
 * advance the game.
 */
#include "app/cli/game_session.h"

#include "app/bw_dialog.h"
#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "app/game_init.h"
#include "config/resource.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/frame_stats.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "level/game_layer.h"
#include "meta/public_ui_type.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <sstream>

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Empty parts are dropped: "/a//b/" gives a and b, while "" or "/" gives an empty list, which
// findWidget answers with null.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The scene's layers that are screens rather than dialogs, topmost last.
Node* topScreenLayer(Scene* scene) {
    if (!scene) return nullptr;
    // A later match replaces an earlier one, so the last screen child wins; a scene that holds
    // nothing but dialogs gives null.
    Node* top = nullptr;
    for (Node* c : scene->getChildren())
        if (dynamic_cast<Layer*>(c) && !dynamic_cast<bwDialog*>(c)) top = c;
    return top;
}
} // namespace

GameSession::GameSession(std::unique_ptr<Platform> platform, int width, int height)
    : width_(width), height_(height), window_(!platform->isHeadless()) {
    // The platform is moved here, after the initialiser list has asked it whether it is headless.
    // hooks_ is declared before app_, so it is built before the application and destroyed after
    // it.
    app_ = std::make_unique<Application>(std::move(platform), hooks_);
}

GameSession::~GameSession() {
    GameUnit();
    // The director ends in the destructor's body, while app_ still exists; members are destroyed
    // after it.
    Director::getInstance()->end();
}

bool GameSession::launch() { return app_->launch("pawpop", width_, height_); }

void GameSession::runFrames(int n) {
    // Once the game has quit (the back key on the title screen, the window closed), no frame runs.
    using clk = std::chrono::steady_clock;
    for (int i = 0; i < n && !ended(); ++i) {
        // Taken before the frame so that its cost counts towards the 16667 µs: a frame of 5 ms is
        // followed by a sleep of about 11.7 ms, one of 20 ms by none.
        auto start = clk::now();
        if (!app_->frame(kFrame, window_)) quit_ = true;
        // A window shows every frame of 1/60 s for as long as it lasts, whatever the frame cost.
        if (window_) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
}

void GameSession::runUntilQuit() {
    while (!ended()) runFrames(1);
}

// quit_ remembers a frame that returned false. The director is asked as well because it can end
// between frames, while an input is being dispatched.
bool GameSession::ended() const { return quit_ || Director::getInstance()->hasEnded(); }

bool GameSession::waitForStartScene(int limit) {
    // The name is tested before each frame and once more after the loop, so a limit of 0 still
    // recognises a scene already showing, and one that appears in the last frame counts.
    for (int i = 0; i < limit; ++i) {
        if (sceneName() == "bwStartScene") return true;
        runFrames(1);
    }
    return sceneName() == "bwStartScene";
}

bool GameSession::enterLevel(int levelNumber, const std::string& mode) {
    // A refused level returns before the scene is touched, and no frame runs.
    if (!GameLayer::chooseLevel(levelNumber, mode)) {
        log("cannot enter level %d in mode %s", levelNumber, mode.c_str());
        return false;
    }
    {
        // The level map would enter the level from a touch inside a frame: it is that frame's logic.
        FrameStats::LogicTimer timed;
        bwMainControl::getInst()->toGameScene();
    }
    runFrames(1);
    return true;
}

void GameSession::tap(Vec2 p) {
    auto* events = Director::getInstance()->getEventDispatcher();
    { FrameStats::LogicTimer timed; events->dispatchTouch(TouchPhase::Began, 0, p); }
    runFrames(1);
    { FrameStats::LogicTimer timed; events->dispatchTouch(TouchPhase::Ended, 0, p); }
    runFrames(1);
}

void GameSession::drag(Vec2 a, Vec2 b, int frames, bool letGo) {
    auto* events = Director::getInstance()->getEventDispatcher();
    // At least one step, so the division below is never by zero and the point b is sent.
    frames = std::max(1, frames);
    { FrameStats::LogicTimer timed; events->dispatchTouch(TouchPhase::Began, 0, a); }
    runFrames(1);
    // Counting from 1 skips a, which Began has already sent. With 4 frames the moves land at 0.25,
    // 0.5, 0.75 and 1 of the way, so the touch is at b before it is let go.
    for (int i = 1; i <= frames; ++i) {
        {
            FrameStats::LogicTimer timed;
            events->dispatchTouch(TouchPhase::Moved, 0, a.lerp(b, static_cast<float>(i) / frames));
        }
        runFrames(1);
    }
    // With letGo false, touch 0 stays down; release works on it because it sends the same id.
    if (letGo) release(b);
}

void GameSession::release(Vec2 p) {
    { FrameStats::LogicTimer timed; Director::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, 0, p); }
    runFrames(1);
}

Node* GameSession::findWidget(const std::string& path) const {
    Scene* scene = Director::getInstance()->getRunningScene();
    auto parts = splitPath(path);
    if (!scene || parts.empty()) return nullptr;
    // The topmost layer that holds the widget wins (a dialog over the screen first).
    const auto& kids = scene->getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Node* n = *it;
        // Each name narrows the search to the node found for the one before. The node itself is
        // compared first, so "a/a" can match one node twice. A name that is missing here drops
        // this layer and the next one down is tried.
        for (const auto& name : parts) {
            n = n->getName() == name ? n : n->findDescendantByName(name);
            if (!n) break;
        }
        if (n) return n;
    }
    return nullptr;
}

bool GameSession::press(const std::string& path) {
    Node* w = findWidget(path);
    if (!w) {
        log("script: no widget %s on the running scene", path.c_str());
        return false;
    }
    Size s = w->getContentSize();
    // The centre is taken in the widget's own space and then converted, so the placing of its
    // parents counts. The result is true once the tap is sent, whichever node received it.
    tap(w->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
    return true;
}

void GameSession::backKey() {
    // Press and release both arrive before the next frame, so no frame sees the key held down.
    auto* events = Director::getInstance()->getEventDispatcher();
    { FrameStats::LogicTimer timed; events->dispatchKey(KeyCode::KEY_BACK, true); }
    { FrameStats::LogicTimer timed; events->dispatchKey(KeyCode::KEY_BACK, false); }
    runFrames(1);
}

bool GameSession::openPublicBoard(int type) {
    bwMainControl* control = bwMainControl::getInst();
    Node* owner = topScreenLayer(Director::getInstance()->getRunningScene());
    // The range test comes before the cast to PUBLIC_UI_TYPE below, and both end values are
    // allowed.
    if (!control || !owner || type < PUBLIC_UI_GOUMAIMAO || type > PUBLIC_UI_TILIBUZU) {
        log("script: cannot open public board %d here", type);
        return false;
    }
    if (!control->addPublicLayer(Vec2(240, 400), PUBLIC_UI_TYPE(type), 12, owner, 0))
        return false;
    runFrames(1);
    return true;
}

bool GameSession::endLevel(const std::string& how) {
    auto* game = dynamic_cast<GameLayer*>(topScreenLayer(Director::getInstance()->getRunningScene()));
    // The cast gives null when the top screen is not a level. A finished level is refused, so it
    // cannot be ended a second time.
    if (!game || game->finished || (how != "win" && how != "lose")) {
        log("script: cannot end the level with %s here", how.c_str());
        return false;
    }
    if (how == "lose") {
        game->updateFinishCheck(0, 0);
    } else {
        std::vector<int> keys;
        game->getAllBublle(keys);
        // The erase list must be filled before doEraseBubble is called, which takes no keys of its
        // own.
        game->eraseList = keys;
        game->doEraseBubble(0, 0);
    }
    runFrames(1);
    return true;
}

bool GameSession::screenshot(const std::string& path) {
    bool ok = app_->screenshot(path);
    if (!ok) log("screenshot failed: %s", path.c_str());
    return ok;
}

std::string GameSession::sceneName() const {
    Node* top = topScreenLayer(Director::getInstance()->getRunningScene());
    // Empty without a screen layer, so waitForStartScene simply keeps running frames.
    return top ? top->getDescription() : "";
}

Json::Value GameSession::dumpState() const {
    Json::Value out(Json::objectValue);
    Director* d = Director::getInstance();
    out["frame"] = Json::UInt64(d->getTotalFrames());
    out["scene"] = sceneName();
    describeScreen(out);
    Json::Value dialogs(Json::arrayValue), dialogNames(Json::arrayValue);
    // Both arrays are filled in one pass, so entry i of each describes the same dialog, in the
    // scene's child order.
    if (Scene* s = d->getRunningScene())
        for (Node* c : s->getChildren())
            if (auto* dlg = dynamic_cast<bwDialog*>(c)) {
                dialogs.append(dlg->getTag());
                dialogNames.append(dlg->dialogName());
            }
    out["dialogs"] = dialogs;
    out["dialogClasses"] = dialogNames;
    Json::Value store(Json::objectValue);
    for (const auto& [key, e] : SettingsStore::getInstance()->allEntries()) {
        // Flags become JSON true or false and other entries integers, so a reader can tell false
        // from 0.
        if (e.isBool) store[key] = e.value != 0;
        else store[key] = Json::Int64(e.wide);
    }
    out["store"] = store;
    Json::Value wallet(Json::objectValue);
    wallet["gold"] = Resource::getInstance()->getGold();
    wallet["gem"] = Resource::getInstance()->getGem();
    out["wallet"] = wallet;
    Json::Value sounds(Json::arrayValue), music(Json::arrayValue);
    for (const auto& c : AudioEngine::getInstance()->calls()) {
        if (c.kind == AudioCallKind::PlayEffect) sounds.append(c.path);
        if (c.kind == AudioCallKind::PlayMusic) music.append(c.path);
    }
    out["sounds"] = sounds;
    out["music"] = music;
    // This local hides the log function for the rest of the method.
    Json::Value log(Json::arrayValue);
    // From the game's launch on: the window's device lines before it are not the game's.
    const auto& lines = logLines();
    for (size_t i = hooks_.firstGameLogLine; i < lines.size(); ++i) log.append(lines[i]);
    out["log"] = log;
    Scene* s = d->getRunningScene();
    if (auto* game = dynamic_cast<GameLayer*>(topScreenLayer(s))) {
        Json::Value g(Json::objectValue);
        game->describeState(g);
        // These parts move to the top level of the dump and leave "game". The isMember test
        // matters because reading a missing key with [] would add a null entry.
        for (const char* k : {"board", "gun", "next"})
            if (g.isMember(k)) {
                out[k] = g[k];
                g.removeMember(k);
            }
        out["game"] = g;
    }
    return out;
}

void GameSession::describeScreen(Json::Value& out) const {
    View* view = Director::getInstance()->getView();
    if (!view) return;
    Size frame = view->getFrameSize();
    Json::Value window(Json::objectValue);
    window["width"] = static_cast<int>(frame.width);
    window["height"] = static_cast<int>(frame.height);
    out["window"] = window;
    // Where the area the screens are laid out in lies in the window, in pixels from its top-left corner.
    bwMainControl* control = bwMainControl::getInst();
    if (!control || !control->getAutoFit()) return;
    Rect r = view->designRectInWindow(control->getAutoFit()->getDesignArea());
    Json::Value area(Json::objectValue);
    // Rounded to a tenth of a pixel: 12.3456 becomes 123 and then 12.3.
    area["x"] = std::round(r.origin.x * 10) / 10;
    area["y"] = std::round(r.origin.y * 10) / 10;
    area["width"] = std::round(r.size.width * 10) / 10;
    area["height"] = std::round(r.size.height * 10) / 10;
    area["fitMode"] = control->getAutoFit()->getMode();
    out["designArea"] = area;
}

bool GameSession::writeDump(const std::string& path) const {
    // Opening empties a file that is already there; a failed open returns before the state is
    // gathered.
    std::ofstream f(path);
    if (!f) {
        log("dump: cannot write %s", path.c_str());
        return false;
    }
    Json::StreamWriterBuilder b;
    b["indentation"] = " ";
    f << Json::writeString(b, dumpState()) << "\n";
    return static_cast<bool>(f);
}
