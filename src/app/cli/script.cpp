#include "app/cli/script.h"

#include "app/cli/game_session.h"
#include "config/resource.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <fstream>
#include <memory>
#include <sstream>

using engine::log;

namespace {
bool readPoint(const Json::Value& v, engine::Vec2& p) {
    if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric()) return false;
    p = engine::Vec2(v[0].asFloat(), v[1].asFloat());
    return true;
}
} // namespace

bool loadScript(const std::string& path, Script& out, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errs;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errs) || !root.isObject()) {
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
    out.steps = root.get("steps", Json::Value(Json::arrayValue));
    if (!out.steps.isArray()) {
        error = "script \"steps\" must be a list";
        return false;
    }
    return true;
}

void applyScriptPresets(const Script& script) {
    auto* store = engine::SettingsStore::getInstance();
    for (const auto& key : script.store.getMemberNames()) {
        const Json::Value& v = script.store[key];
        if (v.isBool()) store->setBoolForKey(key, v.asBool());
        else store->setIntegerForKey(key, v.asInt());
    }
    if (script.hasGold) {
        Resource* wallet = Resource::getInstance();
        wallet->addGold(script.gold - wallet->getGold());
    }
}

bool runScriptSteps(const Script& script, GameSession& session) {
    for (Json::ArrayIndex i = 0; i < script.steps.size() && !session.ended(); ++i) {
        const Json::Value& step = script.steps[i];
        engine::Vec2 a, b;
        if (!step.isObject()) {
            log("script step %u is not an object", i);
            return false;
        }
        if (step.isMember("wait") && step["wait"].isInt() && step["wait"].asInt() >= 0) {
            session.runFrames(step["wait"].asInt());
        } else if (step.isMember("tap") && readPoint(step["tap"], a)) {
            session.tap(a);
        } else if (step.isMember("drag") && step["drag"].isArray() && step["drag"].size() == 2 &&
                   readPoint(step["drag"][0], a) && readPoint(step["drag"][1], b)) {
            session.drag(a, b, step.get("frames", 10).asInt());
        } else if (step.isMember("press") && step["press"].isString()) {
            if (!session.press(step["press"].asString())) return false;
        } else if (step.isMember("key") && step["key"].asString() == "back") {
            session.backKey();
        } else if (step.isMember("board") && step["board"].isInt()) {
            if (!session.openPublicBoard(step["board"].asInt())) return false;
        } else if (step.isMember("end") && step["end"].isString()) {
            if (!session.endLevel(step["end"].asString())) return false;
        } else if (step.isMember("screenshot") && step["screenshot"].isString()) {
            session.screenshot(step["screenshot"].asString());
        } else if (step.isMember("dump") && step["dump"].isString()) {
            session.writeDump(step["dump"].asString());
        } else {
            Json::StreamWriterBuilder w;
            w["indentation"] = "";
            log("script step %u is not understood: %s", i, Json::writeString(w, step).c_str());
            return false;
        }
    }
    return true;
}
