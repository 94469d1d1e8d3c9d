#pragma once
// The sprite-frame cache: frames by their literal names, filled from sprite-sheet files.
//
// Sheet format (JSON): { "frames": { "<frame name>": { "image": "<path from the repository root>",
//   "size": [w, h], "rect": [x, y, w, h] } } }. "size" is in design units (natural size when absent);
// "rect" picks part of a PNG in pixels (the whole picture when absent). See res/sheets/README.md.
#include "engine/sprite_frame.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Adds every frame of a sheet file; false (logged) when the file is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& sheetPath);
    // Adds one frame under a name (replacing an older one).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name, or null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return getSpriteFrameByName(name) != nullptr; }
    // True once a sheet file was added.
    bool isSheetLoaded(const std::string& sheetPath) const;
    void removeSpriteFrames();
    // Every frame name, sorted (for the contact sheet and checks).
    std::vector<std::string> frameNames() const;
    // Hands the pictures of frames not drawn yet to the loading thread, then takes those it has decoded,
    // in the order they were added, until `budgetMs` milliseconds have gone; returns how many are still
    // to load. A loading screen calls it every frame so that no later frame waits for a picture.
    size_t loadFrames(double budgetMs);
    // Loads the next `count` pictures still to load, in the order their frames were added, waiting for
    // the loading thread where it has not decoded one yet; returns how many are still to load. The end
    // of a loading screen spreads what is left over a fixed number of frames with it.
    size_t loadNextFrames(size_t count);
    // Loads every picture still to load, waiting for the loading thread.
    void loadAllFrames();
    // Pictures of frames added and not loaded yet.
    size_t framesToLoad() const;

private:
    void requestPictures();
    std::unordered_map<std::string, SpriteFrame*> frames_;  // retained
    std::vector<std::string> sheets_;
    std::vector<std::string> unloaded_;  // names of frames added and maybe not loaded yet, oldest first
    size_t requested_ = 0;               // unloaded_ before this were handed to the loading thread
};

} // namespace engine
