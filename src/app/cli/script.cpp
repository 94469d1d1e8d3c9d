/*
 * Turns a JSON script into input for a running GameSession. loadScript fills a Script and refuses
 * the file at its first fault, applyScriptPresets writes its store values and gold, and
 * runScriptSteps plays the steps in list order. Steps come in two kinds: plain actions such as tap
 * or wait, which go through the session's methods, and recorded ones with "at" or "until", whose
 * input goes straight to the engine's event dispatcher at a given frame. Loading and playing use
 * the same step check, so both refuse a step for the same reasons.
 */
#include "app/cli/script.h"

#include "app/cli/command_line.h"
#include "app/cli/game_session.h"
#include "config/resource.h"
#include "engine/director.h"
#include "engine/json_text.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

using engine::log;

namespace {
// Takes exactly two finite numbers of at most 1e6 either way. On false p is left as it was, so
// callers use the point only after a true result. A missing member reads as null in JsonCpp and is
// refused here too.
bool readPoint(const Json::Value& v, engine::Vec2& p) {
    if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric()) return false;
    const double x = v[0].asDouble(), y = v[1].asDouble();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6) return false;
    p = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// Both bounds are inclusive: a wait of 0 passes with low = 0, a drag of 0 frames fails with low =
// 1. JsonCpp's isIntegral also takes a real without a fraction, so 30.0 counts as 30 while 30.5 is
// refused.
bool frameCount(const Json::Value& v, long low) {
    return v.isIntegral() && v.asLargestInt() >= low && v.asLargestInt() <= kMaxFrames;
}

// A step a run can fail at says why in the log and on standard error.
void fail(const char* fmt, const std::string& what, unsigned step) {
    // A fmt passed here must take the step with %u first and the text with %s second, since the
    // arguments go in that order. A line over 511 characters is cut.
    char line[512];
    std::snprintf(line, sizeof line, fmt, step, what.c_str());
    // Logged through "%s" so that a percent sign in the script's text is not read as a format.
    log("%s", line);
    std::fprintf(stderr, "pawpop: %s\n", line);
}

// Empty indentation makes JsonCpp write the value on one line. Text over 200 bytes is cut there
// and gets "...", text of exactly 200 stays whole.
std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    std::string text = Json::writeString(w, v);
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

// What is wrong with one step, or "" when it can be played.
std::string recordedStepProblem(const Json::Value& step);

std::string stepProblem(const Json::Value& step) {
    engine::Vec2 a, b;
    if (!step.isObject()) return "is not an object";
    // Recorded steps leave first because their "key" follows other rules: {"key": "left"} is
    // refused below, while {"at": 5, "key": "left"} passes.
    if (step.isMember("at") || step.isMember("until")) return recordedStepProblem(step);
    // One action per step; "frames" only goes with "drag".
    static const char* const kActions[] = {"wait", "tap", "drag", "press", "key", "board", "end", "screenshot", "dump"};
    // "frames" is known but never stored as the action, so a drag with "frames" has one action,
    // while a step with both "tap" and "wait" is refused for having two.
    std::string action;
    for (const auto& name : step.getMemberNames()) {
        bool known = name == "frames";
        for (const char* k : kActions) known = known || name == k;
        if (!known) return "has an unknown member \"" + name + "\" (steps are wait, tap, drag, press, key, board, end, screenshot, dump)";
        if (name == "frames") continue;
        if (!action.empty()) return "has two actions, \"" + action + "\" and \"" + name + "\"";
        action = name;
    }
    if (action.empty()) return "has no action (wait, tap, drag, press, key, board, end, screenshot or dump)";
    if (step.isMember("frames") && action != "drag") return "has \"frames\", which only a drag takes";
    const Json::Value& v = step[action];
    if (action == "wait" && !frameCount(v, 0))
        return "\"wait\" needs a frame count from 0 to " + std::to_string(kMaxFrames);
    if (action == "tap" && !readPoint(v, a)) return "\"tap\" needs a point [x, y]";
    if (action == "drag") {
        if (!v.isArray() || v.size() != 2 || !readPoint(v[0], a) || !readPoint(v[1], b))
            return "\"drag\" needs two points [[x1, y1], [x2, y2]]";
        if (step.isMember("frames") && !frameCount(step["frames"], 1))
            return "\"frames\" needs a frame count from 1 to " + std::to_string(kMaxFrames);
    }
    if ((action == "press" || action == "screenshot" || action == "dump") && (!v.isString() || v.asString().empty()))
        return "\"" + action + "\" needs a non-empty text";
    if (action == "key" && !(v.isString() && v.asString() == "back")) return "\"key\" only knows \"back\"";
    if (action == "board" && !v.isInt()) return "\"board\" needs a board number";
    if (action == "end" && (!v.isString() || v.asString().empty())) return "\"end\" needs a text";
    return "";
}
} // namespace

namespace {
// One table serves both directions, keyName and keyFromName, so a row added here is known to both.
struct KeyNameEntry {
    engine::KeyCode key;
    const char* name;
};
constexpr KeyNameEntry kKeyNames[] = {
    {engine::KeyCode::KEY_BACK, "back"},   {engine::KeyCode::KEY_MENU, "menu"},
    {engine::KeyCode::KEY_SPACE, "space"}, {engine::KeyCode::KEY_ENTER, "enter"},
    {engine::KeyCode::KEY_LEFT_ARROW, "left"}, {engine::KeyCode::KEY_RIGHT_ARROW, "right"},
    {engine::KeyCode::KEY_UP_ARROW, "up"}, {engine::KeyCode::KEY_DOWN_ARROW, "down"},
    {engine::KeyCode::KEY_OTHER, "other"},
};
// phaseFromName and touchPhaseName use the numeric value of TouchPhase as the index, so the order
// here must match the enum's.
constexpr const char* kPhaseNames[] = {"began", "moved", "ended", "cancelled"};
bool phaseFromName(const std::string& name, engine::TouchPhase& out);

// The name's place in the table becomes the enum value: "ended" is found at i = 2 and gives the
// phase with value 2. Without a match out is not written.
bool phaseFromName(const std::string& name, engine::TouchPhase& out) {
    for (int i = 0; i < 4; ++i)
        if (name == kPhaseNames[i]) {
            out = static_cast<engine::TouchPhase>(i);
            return true;
        }
    return false;
}

// Runs frames until the director has run `frame` frames (none when it is there already).
void runUntil(GameSession& session, Json::UInt64 frame) {
    // The frame count is read again before each single frame, so the loop stops exactly on the
    // target. A frame already passed runs nothing: at a total of 120, input for frame 100 is
    // delivered at once.
    auto* d = engine::Director::getInstance();
    while (!session.ended() && d->getTotalFrames() < frame) session.runFrames(1);
}

// A recorded input, delivered on the frame it arrived on; false when the step is not one.
bool playRecorded(const Json::Value& step, GameSession& session) {
    if (!step.isMember("at") || !step["at"].isUInt64()) return false;
    runUntil(session, step["at"].asUInt64());
    // The session ended before the input's frame came, so the input is dropped; the result is true
    // because the step itself was a valid one.
    if (session.ended()) return true;
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    engine::Vec2 p;
    engine::TouchPhase phase;
    if (step["touch"].isString() && phaseFromName(step["touch"].asString(), phase) && readPoint(step["pos"], p)) {
        events->dispatchTouch(phase, step.get("id", 0).asInt(), p);
        return true;
    }
    if (step["key"].isString() && keyFromName(step["key"].asString()) != engine::KeyCode::KEY_NONE) {
        events->dispatchKey(keyFromName(step["key"].asString()), step.get("pressed", false).asBool());
        return true;
    }
    if (step["text"].isString()) {
        events->dispatchText(step["text"].asString());
        return true;
    }
    return false;
}
// What is wrong with a recorded step ({"at": F, ...} or {"until": F}), or "".
std::string recordedStepProblem(const Json::Value& step) {
    // Touch is looked at before key and key before text, the same order in which playRecorded
    // tries them, so the kind checked is the kind delivered.
    engine::Vec2 p;
    engine::TouchPhase phase;
    for (const auto& name : step.getMemberNames())
        if (name != "at" && name != "until" && name != "touch" && name != "id" && name != "pos" && name != "key" &&
            name != "pressed" && name != "text")
            return "has an unknown member \"" + name + "\" (recorded steps are at, touch, id, pos, key, pressed, text, until)";
    // "until" has to be the step's one member: {"until": 300} passes, {"at": 5, "until": 300} does
    // not.
    if (step.isMember("until")) return frameCount(step["until"], 0) && step.size() == 1 ? "" : "\"until\" needs a frame number alone";
    if (!frameCount(step["at"], 0)) return "\"at\" needs a frame number";
    if (step.isMember("touch")) {
        if (!step["touch"].isString() || !phaseFromName(step["touch"].asString(), phase)) return "\"touch\" is began, moved, ended or cancelled";
        if (!readPoint(step["pos"], p)) return "a recorded touch needs \"pos\" [x, y]";
        if (step.isMember("id") && !step["id"].isInt()) return "\"id\" needs a whole number";
        return "";
    }
    if (step.isMember("key")) {
        if (!step["key"].isString() || keyFromName(step["key"].asString()) == engine::KeyCode::KEY_NONE) return "\"key\" is no key name";
        return "";
    }
    if (step.isMember("text")) return step["text"].isString() ? "" : "\"text\" needs a text";
    return "is a recorded step with no touch, key or text";
}
} // namespace

// The mask keeps the index within 0 to 3, so no phase value reads past the four names.
const char* touchPhaseName(engine::TouchPhase phase) { return kPhaseNames[static_cast<int>(phase) & 3]; }

// A key without a row gives "other", which keyFromName reads back as KEY_OTHER and not as the key
// it came from.
const char* keyName(engine::KeyCode key) {
    for (const auto& e : kKeyNames)
        if (e.key == key) return e.name;
    return "other";
}

engine::KeyCode keyFromName(const std::string& name) {
    for (const auto& e : kKeyNames)
        if (name == e.name) return e.key;
    return engine::KeyCode::KEY_NONE;
}

// Fills out while checking, so after a false return it may hold part of the script. Absent
// optional members leave their has flags as they came in, so pass a fresh Script.
bool loadScript(const std::string& path, Script& out, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    Json::Value root;
    std::string errs;
    if (!engine::parseJson(text, root, errs) || !root.isObject()) {
        error = "script " + path + " is not a JSON object: " + errs;
        return false;
    }
    out.store = root.get("store", Json::Value(Json::objectValue));
    if (!out.store.isObject()) {
        error = "script \"store\" must be an object";
        return false;
    }
    for (const auto& key : out.store.getMemberNames()) {
        const Json::Value& v = out.store[key];
        // These are the two types applyScriptPresets can write; a text or a fraction such as 1.5
        // stops the load.
        if (!v.isBool() && !v.isInt()) {
            error = "script \"store\" value of " + key + " must be an int or a bool";
            return false;
        }
    }
    if (root.isMember("gold")) {
        if (!root["gold"].isInt()) {
            error = "script \"gold\" must be an int";
            return false;
        }
        out.hasGold = true;
        out.gold = root["gold"].asInt();
    }
    if (root.isMember("seed")) {
        if (!root["seed"].isInt64()) {
            error = "script \"seed\" must be a whole number";
            return false;
        }
        out.hasSeed = true;
        out.seed = static_cast<long>(root["seed"].asInt64());
    }
    if (root.isMember("clock")) {
        if (!root["clock"].isNumeric() || root["clock"].asDouble() < 0) {
            error = "script \"clock\" must be seconds since 1970";
            return false;
        }
        out.hasClock = true;
        out.clock = root["clock"].asDouble();
    }
    if (root.isMember("screen")) {
        const Json::Value& s = root["screen"];
        // Each side must be a whole number from 16 to 8192, both included: [480, 800] passes,
        // [480, 15] does not.
        if (!s.isArray() || s.size() != 2 || !s[0].isInt() || !s[1].isInt() || s[0].asInt() < 16 ||
            s[1].asInt() < 16 || s[0].asInt() > 8192 || s[1].asInt() > 8192) {
            error = "script \"screen\" must be [width, height] in pixels";
            return false;
        }
        out.hasScreen = true;
        out.width = s[0].asInt();
        out.height = s[1].asInt();
    }
    // A script without steps is valid: the list becomes empty and only the presets have an effect.
    out.steps = root.get("steps", Json::Value(Json::arrayValue));
    if (!out.steps.isArray()) {
        error = "script \"steps\" must be a list";
        return false;
    }
    // Every step is checked before the game starts, so a typo never plays half a script.
    for (Json::ArrayIndex i = 0; i < out.steps.size(); ++i) {
        std::string problem = stepProblem(out.steps[i]);
        if (!problem.empty()) {
            // Steps count from 0, so a fault in the second step is reported as "script step 1
            // ...", followed by the step itself.
            error = "script step " + std::to_string(i) + " " + problem + ": " + compact(out.steps[i]);
            return false;
        }
    }
    return true;
}

// Expects a Script that passed loadScript, because a store value that is not a bool is read with
// asInt.
void applyScriptPresets(const Script& script) {
    auto* store = engine::SettingsStore::getInstance();
    for (const auto& key : script.store.getMemberNames()) {
        const Json::Value& v = script.store[key];
        if (v.isBool()) store->setBoolForKey(key, v.asBool());
        else store->setIntegerForKey(key, v.asInt());
    }
    if (script.hasGold) {
        Resource* wallet = Resource::getInstance();
        // The wallet is brought to the script's amount by adding the difference: with 300 in it
        // and a script gold of 100, -200 is added.
        wallet->addGold(script.gold - wallet->getGold());
    }
}

// The end of the session also ends the loop and still counts as success, with the remaining steps
// unplayed. At the first step that is refused or fails the result is false, and what earlier steps
// did stays done.
bool runScriptSteps(const Script& script, GameSession& session) {
    for (Json::ArrayIndex i = 0; i < script.steps.size() && !session.ended(); ++i) {
        const Json::Value& step = script.steps[i];
        engine::Vec2 a, b;
        const std::string problem = stepProblem(step);
        if (!problem.empty()) {
            fail("script step %u %s", problem, i);
            return false;
        }
        // Recorded steps are tested first because they may also hold "key", and the "key" branch
        // further down presses back whatever name the step carries.
        if (step.isMember("at")) {
            playRecorded(step, session);
        } else if (step.isMember("until")) {
            runUntil(session, step["until"].asUInt64());
        } else if (step.isMember("wait")) {
            session.runFrames(step["wait"].asInt());
        } else if (step.isMember("tap") && readPoint(step["tap"], a)) {
            session.tap(a);
        } else if (step.isMember("drag") && readPoint(step["drag"][0], a) && readPoint(step["drag"][1], b)) {
            session.drag(a, b, step.get("frames", 10).asInt());
        } else if (step.isMember("press")) {
            if (!session.press(step["press"].asString())) {
                fail("script step %u: no widget %s on the running scene", step["press"].asString(), i);
                return false;
            }
        } else if (step.isMember("key")) {
            session.backKey();
        } else if (step.isMember("board")) {
            if (!session.openPublicBoard(step["board"].asInt())) {
                fail("script step %u: the public board %s cannot be opened here", step["board"].asString(), i);
                return false;
            }
        } else if (step.isMember("end")) {
            if (!session.endLevel(step["end"].asString())) {
                fail("script step %u: the level cannot be ended as %s here", step["end"].asString(), i);
                return false;
            }
        } else if (step.isMember("screenshot")) {
            if (!session.screenshot(step["screenshot"].asString())) {
                fail("script step %u: the screenshot %s could not be written", step["screenshot"].asString(), i);
                return false;
            }
        } else if (step.isMember("dump")) {
            if (!session.writeDump(step["dump"].asString())) {
                fail("script step %u: the dump %s could not be written", step["dump"].asString(), i);
                return false;
            }
        }
    }
    return true;
}
