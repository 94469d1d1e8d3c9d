/*
 * Registers the frames described in JSON sheets by name and spreads the loading of their pictures
 * over time. Adding a sheet creates lazy frames and puts their names on the waiting list
 * unloaded_; requested_ marks how far requestPictures has gone through it. loadFrames works within
 * a time budget and leaves out pictures still being decoded, while loadNextFrames loads a given
 * number whether they are ready or not. The cache owns one reference to each stored frame and
 * gives it up on replacement or removal.
 */
#include "engine/sprite_frame_cache.h"

#include "engine/file_utils.h"
#include "engine/json_text.h"
#include "engine/log.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath) {
    std::string text = FileUtils::getInstance()->getStringFromFile(sheetPath);
    if (text.empty()) {
        log("sprite sheet not found: %s", sheetPath.c_str());
        return false;
    }
    Json::Value root;
    std::string errors;
    // The isObject test has to come before the lookup, since jsoncpp refuses a member name on a
    // value such as an array.
    if (!parseJson(text, root, errors) || !root.isObject() ||
        !root["frames"].isObject()) {
        log("sprite sheet malformed: %s %s", sheetPath.c_str(), errors.c_str());
        return false;
    }
    const Json::Value& frames = root["frames"];
    int added = 0;
    for (const std::string& name : frames.getMemberNames()) {
        const Json::Value& f = frames[name];
        if (!f.isObject() || !f["image"].isString()) {
            log("sprite sheet %s: frame %s has no image", sheetPath.c_str(), name.c_str());
            continue;
        }
        // Size and rect are optional: a missing or malformed one keeps its default.
        Size size;
        if (f["size"].isArray() && f["size"].size() == 2 && f["size"][0].isNumeric() && f["size"][1].isNumeric())
            size = Size(f["size"][0].asFloat(), f["size"][1].asFloat());
        Rect rect;
        const Json::Value& r = f["rect"];
        if (r.isArray() && r.size() == 4 && r[0].isNumeric() && r[1].isNumeric() && r[2].isNumeric() &&
            r[3].isNumeric())
            rect = Rect(r[0].asFloat(), r[1].asFloat(), r[2].asFloat(), r[3].asFloat());
        addSpriteFrame(SpriteFrame::createLazy(f["image"].asString(), size, rect), name);
        ++added;
    }
    if (std::find(sheets_.begin(), sheets_.end(), sheetPath) == sheets_.end()) sheets_.push_back(sheetPath);
    // A sheet with no entries counts as success; one whose entries were all skipped does not.
    return added > 0 || frames.empty();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->retain();
    // try_emplace leaves an existing entry alone, so a replacement releases the old frame by hand.
    // The new one is retained first, which keeps it alive when the same frame is added again.
    auto [it, fresh] = frames_.try_emplace(name, frame);
    if (!fresh) {
        it->second->release();
        it->second = frame;
    }
    if (!frame->isLoaded()) unloaded_.push_back(name);
}

void SpriteFrameCache::requestPictures() {
    for (; requested_ < unloaded_.size(); ++requested_)
        if (SpriteFrame* f = getSpriteFrameByName(unloaded_[requested_]); f && !f->isLoaded()) f->prefetch();
}

size_t SpriteFrameCache::loadFrames(double budgetMs) {
    using clk = std::chrono::steady_clock;
    requestPictures();
    auto start = clk::now();
    bool spent = false;
    std::vector<std::string> left;
    for (std::string& name : unloaded_) {
        SpriteFrame* f = getSpriteFrameByName(name);
        if (!f || f->isLoaded()) continue;
        // A picture still being decoded waits for a later frame; this one never stops for it.
        if (spent || !f->isReady()) {
            left.push_back(std::move(name));
            continue;
        }
        f->load();
        // The clock is read after each load, so one ready picture is loaded even with a budget of
        // zero. With a budget of 4 ms and pictures taking 3 ms each, two are loaded and the rest
        // wait.
        spent = std::chrono::duration<double, std::milli>(clk::now() - start).count() >= budgetMs;
    }
    unloaded_ = std::move(left);
    // requestPictures covered the whole list on entry, so the names left over need no second
    // request.
    requested_ = unloaded_.size();
    return unloaded_.size();
}

size_t SpriteFrameCache::loadNextFrames(size_t count) {
    requestPictures();
    size_t taken = 0, i = 0;
    for (; i < unloaded_.size() && taken < count; ++i) {
        SpriteFrame* f = getSpriteFrameByName(unloaded_[i]);
        // Entries already loaded or removed are used up without counting towards count.
        if (!f || f->isLoaded()) continue;
        f->load();
        ++taken;
    }
    unloaded_.erase(unloaded_.begin(), unloaded_.begin() + static_cast<std::ptrdiff_t>(i));
    requested_ = unloaded_.size();
    return framesToLoad();
}

// The list length is enough as a count, because each load uses up at least one entry.
void SpriteFrameCache::loadAllFrames() { loadNextFrames(unloaded_.size()); }

size_t SpriteFrameCache::framesToLoad() const {
    size_t n = 0;
    for (const std::string& name : unloaded_)
        if (SpriteFrame* f = getSpriteFrameByName(name); f && !f->isLoaded()) ++n;
    return n;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& sheetPath) const {
    return std::find(sheets_.begin(), sheets_.end(), sheetPath) != sheets_.end();
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [n, f] : frames_) f->release();
    frames_.clear();
    sheets_.clear();
    unloaded_.clear();
    requested_ = 0;
}

std::vector<std::string> SpriteFrameCache::frameNames() const {
    std::vector<std::string> names;
    names.reserve(frames_.size());
    for (auto& [n, f] : frames_) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
