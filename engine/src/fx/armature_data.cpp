// Armature files: JSON with "armatures", each with "bones" (parent before child) and "movements" whose
// per-bone keyframes are offsets from the rest pose. Every structural fault rejects the whole file.
#include "engine/armature_data.h"

#include "engine/file_utils.h"
#include "engine/json_text.h"
#include "engine/log.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>

namespace engine {
namespace {

// Turns armature JSON text into checked ArmatureData and keeps the results in a process-wide
// registry looked up by armature name. parseArmatureFile walks the tree and hands each bone and
// movement to its own reader; they all report into one shared error string, and the first fault
// ends the parse. Bones must be read before movements, because keyframes are stored by bone index.
// The manager parses into a local list before it touches its two maps, one from file path to names
// and one from name to shared data. applyTween is the easing for the tween types that keyframes
// carry.
constexpr int kMaxFrames = 100000;  // longer movements are refused (a typo, not an animation)

// Reads optional members with type checks; the first type fault is kept in `error`.
struct Reader {
    // Refers to the caller's string, so the readers made for the file, an armature, a bone and a
    // movement all share one slot for the first error.
    std::string& error;
    // Message prefix that grows as names become known, for example `armature "hero" bone "arm"`.
    std::string where;

    // Returns false in every case, so a caller can record the fault and leave with one `return
    // r.fail(...)`.
    bool fail(const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }
    // A wrong type does not stop the caller: it gets the fallback, and the fault waits in `error`
    // until the caller checks it. A missing member and an explicit null both count as not given.
    float number(const Json::Value& obj, const char* key, float fallback) {
        const Json::Value& v = obj[key];
        if (v.isNull()) return fallback;
        if (!v.isNumeric() || !std::isfinite(v.asDouble())) {
            fail(std::string("\"") + key + "\" must be a number");
            return fallback;
        }
        return static_cast<float>(v.asDouble());
    }
    int integer(const Json::Value& obj, const char* key, int fallback) {
        const Json::Value& v = obj[key];
        if (v.isNull()) return fallback;
        // The 1e9 limit keeps the rounded value inside a 32-bit int. Fractions are accepted and
        // rounded, so 2.6 becomes 3.
        if (!v.isNumeric() || !std::isfinite(v.asDouble()) || std::fabs(v.asDouble()) > 1e9) {
            fail(std::string("\"") + key + "\" must be an integer");
            return fallback;
        }
        return static_cast<int>(std::lround(v.asDouble()));
    }
    bool boolean(const Json::Value& obj, const char* key, bool fallback) {
        const Json::Value& v = obj[key];
        if (v.isNull()) return fallback;
        if (!v.isBool()) {
            fail(std::string("\"") + key + "\" must be true or false");
            return fallback;
        }
        return v.asBool();
    }
    std::string string(const Json::Value& obj, const char* key) {
        const Json::Value& v = obj[key];
        if (v.isNull()) return {};
        if (!v.isString()) {
            fail(std::string("\"") + key + "\" must be a string");
            return {};
        }
        return v.asString();
    }
    // A pair [a, b]; a single number n means [n, n] when `single` is allowed.
    bool pair(const Json::Value& obj, const char* key, float& a, float& b, bool single = false) {
        const Json::Value& v = obj[key];
        // False without an error means the pair is absent; a and b keep the defaults the caller
        // put there.
        if (v.isNull()) return false;
        if (single && v.isNumeric()) {
            a = b = static_cast<float>(v.asDouble());
            return true;
        }
        if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric())
            return fail(std::string("\"") + key + "\" must be [number, number]");
        a = static_cast<float>(v[0].asDouble());
        b = static_cast<float>(v[1].asDouble());
        return true;
    }
};

// An empty name means linear. An unknown name returns false and leaves `out` as it was.
bool parseTween(const std::string& s, TweenType& out) {
    static const std::map<std::string, TweenType> names = {
        {"linear", TweenType::LINEAR},       {"step", TweenType::STEP},
        {"sineIn", TweenType::SINE_IN},      {"sineOut", TweenType::SINE_OUT},
        {"sineInOut", TweenType::SINE_IN_OUT}, {"quadIn", TweenType::QUAD_IN},
        {"quadOut", TweenType::QUAD_OUT},    {"quadInOut", TweenType::QUAD_IN_OUT},
        {"backOut", TweenType::BACK_OUT},
    };
    auto it = names.find(s.empty() ? "linear" : s);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

bool readBone(const Json::Value& j, const ArmatureData& arm, BoneData& b, Reader& r) {
    if (!j.isObject()) return r.fail("a bone must be an object");
    b.name = r.string(j, "name");
    if (b.name.empty()) return r.fail("a bone needs a name");
    // Added once the name is known, so later messages say which bone is at fault.
    r.where += " bone \"" + b.name + "\"";
    if (arm.boneIndex(b.name) >= 0) return r.fail("listed twice");
    std::string parent = r.string(j, "parent");
    if (!parent.empty()) {
        // Searches just the bones already added to `arm`, so a parent's index is lower than its
        // child's. A bone cannot name itself, and no cycle can form.
        b.parent = arm.boneIndex(parent);
        if (b.parent < 0) return r.fail("parent \"" + parent + "\" is not listed before it");
    }
    b.rest.image = r.string(j, "image");
    r.pair(j, "position", b.rest.x, b.rest.y);
    b.rest.rotation = r.number(j, "rotation", 0);
    r.pair(j, "scale", b.rest.scaleX, b.rest.scaleY, true);
    b.rest.opacity = std::clamp(r.number(j, "opacity", 255), 0.f, 255.f);
    r.pair(j, "pivot", b.pivot.x, b.pivot.y);
    b.z = r.integer(j, "z", 0);
    // Type faults from the optional members above did not return at once; here they turn into a
    // rejection.
    return r.error.empty();
}

bool readMovement(const Json::Value& j, const ArmatureData& arm, MovementData& m, Reader& r) {
    if (!j.isObject()) return r.fail("a movement must be an object");
    m.name = r.string(j, "name");
    if (m.name.empty()) return r.fail("a movement needs a name");
    r.where += " movement \"" + m.name + "\"";
    if (arm.movement(m.name)) return r.fail("listed twice");
    // A missing "frames" reads as 0, which the range check below refuses, so the member is in
    // effect required.
    m.frameCount = r.integer(j, "frames", 0);
    if (m.frameCount < 1 || m.frameCount > kMaxFrames) return r.fail("\"frames\" must be 1.." + std::to_string(kMaxFrames));
    m.loop = r.boolean(j, "loop", false);
    m.speed = r.number(j, "speed", 1);
    if (!(m.speed > 0)) return r.fail("\"speed\" must be positive");
    m.durationTo = std::max(0, r.integer(j, "durationTo", 0));
    const Json::Value& bones = j["bones"];
    // A movement without "bones" is accepted: a null value has no member names, and the loop below
    // does not run.
    if (!bones.isNull() && !bones.isObject()) return r.fail("\"bones\" must be an object of bone name → keyframes");
    for (const std::string& boneName : bones.getMemberNames()) {
        int bi = arm.boneIndex(boneName);
        if (bi < 0) return r.fail("keyframes for unknown bone \"" + boneName + "\"");
        const Json::Value& keys = bones[boneName];
        if (!keys.isArray() || keys.empty()) return r.fail("bone \"" + boneName + "\" needs a list of keyframes");
        std::vector<BoneKeyframe>& out = m.bones[bi];
        for (const Json::Value& k : keys) {
            if (!k.isObject()) return r.fail("a keyframe must be an object");
            BoneKeyframe f;
            // The fallback -1 fails the range check, which makes "frame" required. With 30 frames
            // the valid values are 0 to 29.
            f.frame = r.integer(k, "frame", -1);
            if (f.frame < 0 || f.frame >= m.frameCount)
                return r.fail("bone \"" + boneName + "\" keyframe frame must be 0.." + std::to_string(m.frameCount - 1));
            r.pair(k, "position", f.dx, f.dy);
            f.rotation = r.number(k, "rotation", 0);
            r.pair(k, "scale", f.scaleX, f.scaleY, true);
            // Kept apart from the value because 255 can be a real key or just the default for a
            // keyframe that says nothing about opacity.
            f.hasOpacity = !k["opacity"].isNull();
            f.opacity = std::clamp(r.number(k, "opacity", 255), 0.f, 255.f);
            f.image = r.string(k, "image");
            // A tween that is not a string reads as empty and passes here as linear; the error
            // check on the next line then rejects it.
            if (!parseTween(r.string(k, "tween"), f.tween)) return r.fail("unknown tween \"" + k["tween"].asString() + "\"");
            if (!r.error.empty()) return false;
            out.push_back(f);
        }
        // Keyframes may be listed in any order. Sorting puts equal frames side by side, so one
        // pass over neighbours finds duplicates, and an accepted track has strictly rising frames.
        std::stable_sort(out.begin(), out.end(), [](const BoneKeyframe& a, const BoneKeyframe& b) { return a.frame < b.frame; });
        for (size_t i = 1; i < out.size(); ++i)
            if (out[i].frame == out[i - 1].frame) return r.fail("bone \"" + boneName + "\" has two keyframes at one frame");
    }
    return r.error.empty();
}

} // namespace

// Maps progress 0..1 to eased progress, with inputs outside that range clamped first. Each listed
// tween starts at 0 and ends at 1, but BACK_OUT goes above 1 on the way, so callers must not
// assume the result stays in range.
float applyTween(TweenType type, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (type) {
    case TweenType::LINEAR: return t;
    case TweenType::STEP: return t >= 1 ? 1.f : 0.f;
    case TweenType::SINE_IN: return 1 - std::cos(t * kPi / 2);
    case TweenType::SINE_OUT: return std::sin(t * kPi / 2);
    case TweenType::SINE_IN_OUT: return 0.5f * (1 - std::cos(t * kPi));
    case TweenType::QUAD_IN: return t * t;
    case TweenType::QUAD_OUT: return t * (2 - t);
    // The two halves meet at t = 0.5, where both formulas give 0.5.
    case TweenType::QUAD_IN_OUT: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case TweenType::BACK_OUT: {
        const float s = 1.70158f;
        float u = t - 1;
        // u runs from -1 to 0. At t = 0.5 this gives 0.25 * (2.70158 * -0.5 + 1.70158) + 1, about
        // 1.088, which is the overshoot.
        return u * u * ((s + 1) * u + s) + 1;
    }
    }
    return t;
}

int ArmatureData::boneIndex(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `movements`, so adding to that vector can invalidate it. Null means no
// movement has this name.
const MovementData* ArmatureData::movement(const std::string& name) const {
    for (const MovementData& m : movements)
        if (m.name == name) return &m;
    return nullptr;
}

// After a false return `out` may still hold the armatures that came before the faulty one, so use
// it only on success.
bool parseArmatureFile(const std::string& text, std::vector<ArmatureData>& out, std::string& error) {
    out.clear();
    error.clear();
    Json::Value root;
    std::string jsonError;
    if (!parseJson(text, root, jsonError)) {
        error = "not JSON: " + jsonError;
        return false;
    }
    if (!root.isObject() || !root["armatures"].isArray() || root["armatures"].empty()) {
        error = "needs a non-empty \"armatures\" list";
        return false;
    }
    Reader top{error, "file"};
    float frameRate = top.number(root, "frameRate", 60);
    if (!(frameRate > 0)) top.fail("\"frameRate\" must be positive");
    if (!error.empty()) return false;
    // Catches a name repeated within this file; names shared between files are settled in
    // addArmatureFileInfo.
    std::set<std::string> names;
    for (const Json::Value& a : root["armatures"]) {
        ArmatureData arm;
        arm.frameRate = frameRate;
        Reader r{error, "armature"};
        if (!a.isObject()) return r.fail("must be an object");
        arm.name = r.string(a, "name");
        if (arm.name.empty()) return r.fail("needs a name");
        r.where += " \"" + arm.name + "\"";
        if (!names.insert(arm.name).second) return r.fail("listed twice");
        const Json::Value& box = a["box"];
        if (!box.isNull()) {
            if (!box.isArray() || box.size() != 4) return r.fail("\"box\" must be [x, y, width, height]");
            for (const Json::Value& v : box)
                if (!v.isNumeric()) return r.fail("\"box\" must be [x, y, width, height]");
            // Negative sizes become 0, so [-50, 0, -10, 80] gives width 0 and height 80.
            arm.box = Rect(box[0].asFloat(), box[1].asFloat(), std::max(0.f, box[2].asFloat()),
                           std::max(0.f, box[3].asFloat()));
        }
        const Json::Value& bones = a["bones"];
        if (!bones.isArray() || bones.empty()) return r.fail("needs a non-empty \"bones\" list");
        for (const Json::Value& b : bones) {
            BoneData bd;
            // Each bone gets a fresh copy of the armature's prefix; otherwise one bone's name
            // would stay in the messages of the next.
            Reader br{error, r.where};
            if (!readBone(b, arm, bd, br)) return false;
            // Must happen before the next bone is read, since the duplicate and parent checks look
            // in `arm`.
            arm.bones.push_back(bd);
        }
        const Json::Value& moves = a["movements"];
        if (!moves.isNull() && !moves.isArray()) return r.fail("\"movements\" must be a list");
        for (const Json::Value& m : moves) {
            MovementData md;
            Reader mr{error, r.where};
            if (!readMovement(m, arm, md, mr)) return false;
            arm.movements.push_back(std::move(md));
        }
        out.push_back(std::move(arm));
    }
    return true;
}

// Allocated on first use and never deleted, so it stays usable while other static objects are
// destroyed at exit.
ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager* m = new ArmatureDataManager();
    return m;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    // A registered path is not read again. To pick up a changed file, call removeArmatureFileInfo
    // or clear first.
    if (files_.count(path)) return true;
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(path)) {
        log("armature file not found: %s", path.c_str());
        return false;
    }
    // Parsing into a local list leaves both maps unchanged when the file is malformed.
    std::vector<ArmatureData> parsed;
    std::string error;
    if (!parseArmatureFile(fu->getStringFromFile(path), parsed, error)) {
        log("armature file %s is malformed: %s", path.c_str(), error.c_str());
        return false;
    }
    std::vector<std::string>& names = files_[path];
    for (ArmatureData& a : parsed) {
        a.file = path;
        names.push_back(a.name);
        // A name another file registered moves to this file.
        for (auto& [otherPath, otherNames] : files_)
            if (otherPath != path) otherNames.erase(std::remove(otherNames.begin(), otherNames.end(), a.name), otherNames.end());
        std::string name = a.name;  // (the right side of `=` runs first and moves `a`)
        // Replaces any earlier data under this name. Whoever still holds the old shared pointer
        // keeps the old data alive.
        armatures_[name] = std::make_shared<const ArmatureData>(std::move(a));
    }
    return true;
}

// Erases just the names this path still owns. If files A and B both define "hero" and B came
// later, removing A leaves "hero" alone, while removing B erases it and does not bring A's version
// back.
void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) return;
    for (const std::string& name : it->second) armatures_.erase(name);
    files_.erase(it);
}

// Null for an unknown name. The returned pointer stays valid after the file is removed or the
// registry cleared.
std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

// Stays true for a file whose names have all moved to other files, because its entry remains with
// an empty list.
bool ArmatureDataManager::isFileRegistered(const std::string& path) const { return files_.count(path) != 0; }

void ArmatureDataManager::clear() {
    armatures_.clear();
    files_.clear();
}

} // namespace engine
