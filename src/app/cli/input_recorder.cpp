/*
 * Collects the game's live input as JSON steps behind a header that holds the starting state.
 * start fills the header and sets an observer on the dispatcher, whose callbacks build steps and
 * pass them to add; script joins both parts. The callbacks hold this recorder's address, so stop,
 * which the destructor also calls, must take them off before it goes.
 */
#include "app/cli/input_recorder.h"

#include "app/cli/script.h"
#include "config/resource.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <fstream>

using namespace engine;

namespace {
Json::Value point(Vec2 p) {
    Json::Value v(Json::arrayValue);
    v.append(p.x);
    v.append(p.y);
    return v;
}
Json::UInt64 frameNow() { return Json::UInt64(Director::getInstance()->getTotalFrames()); }
} // namespace

InputRecorder::~InputRecorder() { stop(); }

void InputRecorder::start(long seed, double clock, int width, int height) {
    // Starting again throws away what was recorded before.
    head_ = Json::Value(Json::objectValue);
    steps_ = Json::Value(Json::arrayValue);
    head_["seed"] = Json::Int64(seed);
    head_["clock"] = clock;
    Json::Value screen(Json::arrayValue);
    screen.append(width);
    screen.append(height);
    head_["screen"] = screen;
    // The state the run starts from, so a replay in a fresh data directory starts the same.
    Json::Value store(Json::objectValue);
    for (const auto& [key, e] : SettingsStore::getInstance()->allEntries()) {
        if (e.isBool) store[key] = e.value != 0;
        else store[key] = e.value;
    }
    head_["store"] = store;
    head_["gold"] = Resource::getInstance()->getGold();
    InputObserver o;
    o.touch = [this](TouchPhase phase, int id, Vec2 p) {
        Json::Value s(Json::objectValue);
        s["touch"] = touchPhaseName(phase);
        s["id"] = id;
        s["pos"] = point(p);
        add(s);
    };
    o.key = [this](KeyCode key, bool pressed) {
        Json::Value s(Json::objectValue);
        s["key"] = keyName(key);
        s["pressed"] = pressed;
        add(s);
    };
    o.text = [this](const std::string& text) {
        Json::Value s(Json::objectValue);
        s["text"] = text;
        add(s);
    };
    Director::getInstance()->getEventDispatcher()->setInputObserver(o);
    recording_ = true;
}

void InputRecorder::stop() {
    // Makes a second stop harmless, and keeps a recorder that never started from removing an
    // observer it did not set.
    if (!recording_) return;
    Director::getInstance()->getEventDispatcher()->setInputObserver({});
    recording_ = false;
}

void InputRecorder::add(Json::Value step) {
    // Inputs sent between the same two frames share one number; their order in the array keeps
    // them apart.
    step["at"] = frameNow();
    steps_.append(step);
}

Json::Value InputRecorder::script() const {
    Json::Value out = head_;
    // A copy, so the closing step stays out of the recording and more input can follow.
    Json::Value steps = steps_;
    Json::Value end(Json::objectValue);
    end["until"] = frameNow();
    steps.append(end);
    out["steps"] = steps;
    return out;
}

bool InputRecorder::write(const std::string& path) const {
    std::ofstream f(path);
    Json::StreamWriterBuilder b;
    b["indentation"] = " ";
    f << Json::writeString(b, script()) << "\n";
    // Tested after writing, which also catches a failed open, since a failed stream ignores
    // output.
    if (!f) {
        log("record: cannot write %s", path.c_str());
        return false;
    }
    return true;
}
