// Particle emitters: emission at a steady rate, per-particle motion in gravity or radius mode, linear
// colour, size and spin over each particle's life, and one triangle batch per emitter when drawn.
#include "engine/particle_system.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/plist.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "core/parsed_files.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Loads emitter settings from a plist and runs an emitter node that spawns, moves and draws
// particles. loadParticleConfig fills a ParticleConfig, and initWithConfig copies it, settles the
// emission rate, finds the picture and seeds the random generator. While the node is entered,
// update emits, ages and moves the particles, then may remove the finished node from its parent.
// Each particle stores the emitter's origin at birth in a space chosen by the position type;
// originNow writes it, and toLocal and draw map it back, so these three must agree.
constexpr int kMaxParticlesCap = 10000;  // a larger count in a file is clamped (memory)

// Each initWithConfig takes base plus count as its seed and raises the count: base 7 gives 7, 8,
// 9. The same order of creation therefore repeats the same seeds.
uint32_t g_seedBase = 1;
uint32_t g_seedCount = 0;

// Keeps the slash so a file name can be appended directly: "fx/fire.plist" gives "fx/", and
// "fire.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Builds four keys from the prefix, such as "startColorRed"; a channel that is missing keeps the
// fallback's value.
Color4F readColor(const PlistValue& d, const std::string& prefix, Color4F fallback) {
    return {static_cast<float>(d.numberAt(prefix + "Red", fallback.r)),
            static_cast<float>(d.numberAt(prefix + "Green", fallback.g)),
            static_cast<float>(d.numberAt(prefix + "Blue", fallback.b)),
            static_cast<float>(d.numberAt(prefix + "Alpha", fallback.a))};
}

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// The particles' picture: a cached frame by name, else a file beside the emitter file or on the search paths.
SpriteFrame* findPicture(const ParticleConfig& c, const std::string& baseDir) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (!c.spriteFrameName.empty()) {
        if (SpriteFrame* f = frames->getSpriteFrameByName(c.spriteFrameName)) return f;
        // Not final: the search goes on with the texture file name.
        log("particle frame not found: %s", c.spriteFrameName.c_str());
    }
    if (c.textureFile.empty()) return nullptr;
    // The file name is tried as a cached frame name first, so a picture already registered as a
    // frame is not loaded from disk.
    if (SpriteFrame* f = frames->getSpriteFrameByName(c.textureFile)) return f;
    FileUtils* fu = FileUtils::getInstance();
    std::string path = !baseDir.empty() && fu->isFileExist(baseDir + c.textureFile) ? baseDir + c.textureFile
                                                                                     : c.textureFile;
    Texture* t = TextureCache::getInstance()->addImage(path);
    if (!t) {
        log("particle texture not found: %s", c.textureFile.c_str());
        return nullptr;
    }
    return SpriteFrame::createWithTexture(t);
}

} // namespace

namespace {
// Besides refusing absurd values, this keeps the later cast of "positionType" to int in range.
constexpr double kMaxParticleNumber = 1e7;
}

// On failure `out` is left untouched. Bad numbers do not fail the load; they are logged and
// replaced.
bool loadParticleConfig(const std::string& plistPath, ParticleConfig& out) {
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(plistPath)) {
        log("particle file not found: %s", plistPath.c_str());
        return false;
    }
    // Bursts use the same few files again and again: a file is parsed again only when its text changed.
    static auto* parsed = new ParsedFiles<ParticleConfig>();
    std::string text = fu->getStringFromFile(plistPath);
    // The text is still read on each call to make this comparison; what a match saves is the
    // parsing.
    if (const ParticleConfig* kept = parsed->find(plistPath, text)) {
        out = *kept;
        return true;
    }
    PlistValue d;
    std::string error;
    if (!parsePlist(text, d, error)) {
        log("particle file %s is malformed: %s", plistPath.c_str(), error.c_str());
        return false;
    }
    ParticleConfig c;
    // Every emitter number is a size, a time, a speed or a colour: not infinite, not huge.
    auto num = [&](const char* key, float fallback) {
        const double v = d.numberAt(key, fallback);
        if (std::isfinite(v) && std::fabs(v) <= kMaxParticleNumber) return static_cast<float>(v);
        log("particle file %s: %s %g is not a usable number; using %g", plistPath.c_str(), key, v, fallback);
        return fallback;
    };
    // Exactly 1 selects radius mode; any other value means gravity mode.
    c.mode = num("emitterType", 0) == 1 ? ParticleConfig::Mode::RADIUS : ParticleConfig::Mode::GRAVITY;
    c.duration = num("duration", c.duration);
    double maxP = d.numberAt("maxParticles", c.maxParticles);
    // Written as !(maxP >= 0) so that NaN is caught with the negatives and ends up as 0. The clamp
    // must come before the cast, since converting an out-of-range double to int is undefined.
    if (!(maxP >= 0) || maxP > kMaxParticlesCap) {
        log("particle file %s: maxParticles %g clamped to 0..%d", plistPath.c_str(), maxP, kMaxParticlesCap);
        maxP = maxP > kMaxParticlesCap ? kMaxParticlesCap : 0;
    }
    c.maxParticles = static_cast<int>(maxP);
    // -1 marks a rate that was not given; initWithConfig then derives one from the particle count
    // and lifetime.
    c.emissionRate = num("emissionRate", -1);
    c.life = std::max(0.f, num("particleLifespan", c.life));
    c.lifeVar = num("particleLifespanVariance", 0);
    c.angle = num("angle", c.angle);
    c.angleVar = num("angleVariance", 0);
    c.startSize = num("startParticleSize", c.startSize);
    c.startSizeVar = num("startParticleSizeVariance", 0);
    c.endSize = num("finishParticleSize", c.endSize);
    c.endSizeVar = num("finishParticleSizeVariance", 0);
    c.startSpin = num("rotationStart", 0);
    c.startSpinVar = num("rotationStartVariance", 0);
    c.endSpin = num("rotationEnd", 0);
    c.endSpinVar = num("rotationEndVariance", 0);
    c.startColor = readColor(d, "startColor", c.startColor);
    c.startColorVar = readColor(d, "startColorVariance", c.startColorVar);
    c.endColor = readColor(d, "finishColor", c.endColor);
    c.endColorVar = readColor(d, "finishColorVariance", c.endColorVar);
    c.sourcePosition = Vec2(num("sourcePositionx", 0), num("sourcePositiony", 0));
    c.posVar = Vec2(num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0));
    c.gravity = Vec2(num("gravityx", 0), num("gravityy", 0));
    c.speed = num("speed", 0);
    c.speedVar = num("speedVariance", 0);
    c.radialAccel = num("radialAcceleration", 0);
    c.radialAccelVar = num("radialAccelVariance", 0);
    c.tangentialAccel = num("tangentialAcceleration", 0);
    c.tangentialAccelVar = num("tangentialAccelVariance", 0);
    c.startRadius = num("maxRadius", 0);
    c.startRadiusVar = num("maxRadiusVariance", 0);
    // A negative end radius tells emitOne to keep the particle at its starting radius.
    c.endRadius = num("minRadius", -1);
    c.endRadiusVar = num("minRadiusVariance", 0);
    c.rotatePerSecond = num("rotatePerSecond", 0);
    c.rotatePerSecondVar = num("rotatePerSecondVariance", 0);
    // A destination of 1 gives additive blending; a missing key or any other value gives normal
    // blending.
    c.blend = num("blendFuncDestination", 771) == 1 ? BlendMode::Additive : BlendMode::Normal;
    int pt = static_cast<int>(num("positionType", 0));
    c.positionType = pt == 1 ? ParticlePositionType::RELATIVE
                     : pt == 2 ? ParticlePositionType::GROUPED
                               : ParticlePositionType::FREE;
    c.spriteFrameName = d.stringAt("spriteFrameName");
    c.textureFile = d.stringAt("textureFileName");
    out = c;
    // Comes last because it moves `text` away. Later calls with the same text take the kept copy.
    parsed->keep(plistPath, std::move(text), c);
    return true;
}

// Affects emitters initialised afterwards; existing ones keep the generator they already have.
void ParticleSystem::setDefaultSeed(uint32_t base) {
    g_seedBase = base;
    g_seedCount = 0;
}

// Null means the config could not be loaded. A missing picture still yields an emitter, just
// without a frame. The result is autoreleased, so the caller must retain it or add it to a parent
// to keep it.
ParticleSystem* ParticleSystem::create(const std::string& plistPath) {
    ParticleConfig c;
    if (!loadParticleConfig(plistPath, c)) return nullptr;
    auto* p = new ParticleSystem();
    p->initWithConfig(c, directoryOf(plistPath));
    p->autorelease();
    return p;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystem();
    p->initWithConfig(config);
    p->autorelease();
    return p;
}

ParticleSystem::~ParticleSystem() {
    if (frame_) frame_->release();
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& baseDir) {
    config_ = config;
    // Clamped here too, because a config passed to createWithConfig has not been through the
    // loader.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesCap);
    // A rate of 0 or more is used as given. Otherwise 200 particles with a life of 4 give 50 per
    // second, which keeps about 200 alive. A life of 0 gives rate 0, and nothing is emitted.
    emissionRate_ = config_.emissionRate >= 0 ? config_.emissionRate
                    : config_.life > 0        ? static_cast<float>(config_.maxParticles) / config_.life
                                              : 0.f;
    anchor_ = Vec2(0.5f, 0.5f);
    position_ = config_.sourcePosition;
    if (frame_) frame_->release();
    frame_ = findPicture(config_, baseDir);
    // The node holds its own reference to the frame, given back in the destructor or by the next
    // initWithConfig.
    if (frame_) frame_->retain();
    rng_.seed(g_seedBase + g_seedCount++);
    resetSystem();
    return true;
}

// Lowering the limit drops particles from the end of the list at once. The emission rate is not
// recalculated.
void ParticleSystem::setTotalParticles(int n) {
    config_.maxParticles = std::clamp(n, 0, kMaxParticlesCap);
    if (particles_.size() > static_cast<size_t>(config_.maxParticles)) particles_.resize(config_.maxParticles);
}

// Ends emission only. Living particles keep moving in update until their life runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Updates are scheduled on entering and unscheduled on leaving, so the particles stand still while
// the node is not entered.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Maps a 32-bit draw onto -1..1: 0 gives -1 and 4294967295 gives 1.
float ParticleSystem::randMinus1To1() { return static_cast<float>(rng_() / 4294967295.0 * 2.0 - 1.0); }

// FREE records the emitter's place in the world and RELATIVE its place in the parent's space, so
// particles stay behind when the node moves. GROUPED returns zero, and particles move with the
// node.
Vec2 ParticleSystem::originNow() const {
    switch (config_.positionType) {
    case ParticlePositionType::FREE: return getNodeToWorldTransform().apply({0, 0});
    case ParticlePositionType::RELATIVE: return getNodeToParentTransform().apply({0, 0});
    case ParticlePositionType::GROUPED: break;
    }
    return {};
}

// Draws each property as base plus variance times a random -1..1. The draws share one generator,
// so adding or reordering one changes the values that follow for a given seed.
void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    Particle p{};
    p.life = std::max(0.f, c.life + c.lifeVar * randMinus1To1());
    // The floor avoids dividing by zero in the rates of change below when a particle has no
    // lifetime.
    float life = std::max(p.life, 1e-6f);
    p.pos = Vec2(c.posVar.x * randMinus1To1(), c.posVar.y * randMinus1To1());
    p.origin = originNow();
    auto vary = [&](Color4F base, Color4F var) {
        return Color4F{clamp01(base.r + var.r * randMinus1To1()), clamp01(base.g + var.g * randMinus1To1()),
                       clamp01(base.b + var.b * randMinus1To1()), clamp01(base.a + var.a * randMinus1To1())};
    };
    Color4F start = vary(c.startColor, c.startColorVar), end = vary(c.endColor, c.endColorVar);
    p.color = start;
    // Change per second: alpha going from 1 to 0 over a life of 2 gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.f, c.startSize + c.startSizeVar * randMinus1To1());
    // A negative end size means constant size; deltaSize then keeps the zero from `Particle p{}`.
    if (c.endSize >= 0) {
        float endSize = std::max(0.f, c.endSize + c.endSizeVar * randMinus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.spin = c.startSpin + c.startSpinVar * randMinus1To1();
    p.deltaSpin = (c.endSpin + c.endSpinVar * randMinus1To1() - p.spin) / life;
    float a = degToRad(c.angle + c.angleVar * randMinus1To1());
    if (c.mode == ParticleConfig::Mode::GRAVITY) {
        float speed = c.speed + c.speedVar * randMinus1To1();
        p.velocity = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randMinus1To1();
    } else {
        p.radius = c.startRadius + c.startRadiusVar * randMinus1To1();
        float endRadius = c.endRadius < 0 ? p.radius : c.endRadius + c.endRadiusVar * randMinus1To1();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = a;
        // Holds radians per second despite the field's name, because update adds it to an angle in
        // radians.
        p.degreesPerSecond = degToRad(c.rotatePerSecond + c.rotatePerSecondVar * randMinus1To1());
        p.pos += Vec2(std::cos(a), std::sin(a)) * p.radius;
    }
    particles_.push_back(p);
}

// Emission runs before ageing, so a particle born in this call is also aged and moved by the full
// dt.
void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        float interval = 1.f / emissionRate_;
        size_t cap = static_cast<size_t>(config_.maxParticles);
        // Time is saved up only while there is room. Otherwise a full emitter would release a
        // burst as soon as particles died.
        if (particles_.size() < cap) emitCounter_ += dt;
        // At 50 per second the interval is 0.02, so a dt of 0.05 emits two particles and carries
        // 0.01 over to the next call.
        while (particles_.size() < cap && emitCounter_ > interval) {
            emitOne();
            emitCounter_ -= interval;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // A negative duration never stops by itself. The check follows emission, so particles due
        // in the final step are still created.
        if (config_.duration >= 0 && config_.duration < elapsed_) stopSystem();
    }
    bool gravity = config_.mode == ParticleConfig::Mode::GRAVITY;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, which avoids shifting the rest. `i` is not
            // advanced, so the moved particle is handled next; the list order is not preserved.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravity) {
            Vec2 radial = p.pos.normalized();
            // The radial direction turned 90 degrees counterclockwise: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity changes first, and the position then moves with the new velocity; swapping
            // the two lines would alter the paths.
            p.velocity += accel * dt;
            p.pos += p.velocity * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }
    // Removal waits until emission has stopped and the last particle is gone, so an endless
    // emitter stays until stopSystem is called.
    if (!active_ && particles_.empty() && autoRemove_ && parent_) {
        // Removing drops the parent's reference; keep this node alive until the end of the frame.
        retain();
        removeFromParentAndCleanup(true);
        autorelease();
    }
}

// Undoes originNow: the stored origin is mapped into the node's present space and the particle's
// own offset added. If an unrotated, unscaled FREE emitter moves 10 to the right, its older
// particles shift by -10 locally.
Vec2 ParticleSystem::toLocal(const Particle& p) const {
    switch (config_.positionType) {
    case ParticlePositionType::FREE: return getWorldToNodeTransform().apply(p.origin) + p.pos;
    case ParticlePositionType::RELATIVE: return getNodeToParentTransform().inverted().apply(p.origin) + p.pos;
    case ParticlePositionType::GROUPED: break;
    }
    return p.pos;
}

// An index out of range gives the zero vector. An index does not follow one particle over time,
// because update refills gaps from the end.
Vec2 ParticleSystem::getParticlePosition(int i) const {
    return i >= 0 && static_cast<size_t>(i) < particles_.size() ? toLocal(particles_[i]) : Vec2();
}

void ParticleSystem::draw(Renderer& renderer, const DrawState& state) {
    if (particles_.empty() || state.opacity == 0) return;
    Texture* tex = frame_ ? frame_->getTexture() : nullptr;
    // Used when there is no picture: full texture range and square particles.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1, aspect = 1;
    if (tex) {
        Rect r = frame_->getPixelRect();
        float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
        u0 = r.getMinX() / tw;
        u1 = r.getMaxX() / tw;
        v0 = r.getMinY() / th;
        v1 = r.getMaxY() / th;
        Size s = frame_->getOriginalSize();
        // Particle size is the width, and the height follows the picture: 64 by 32 gives 0.5. The
        // check avoids dividing by zero.
        if (s.width > 0) aspect = s.height / s.width;
    }
    // One transform from the emission origin's space into node space for all particles.
    AffineTransform toNode;
    // Must stay in step with toLocal, or the drawn places and getParticlePosition would disagree.
    if (config_.positionType == ParticlePositionType::FREE) toNode = getWorldToNodeTransform();
    else if (config_.positionType == ParticlePositionType::RELATIVE) toNode = getNodeToParentTransform().inverted();
    const AffineTransform& t = state.transform;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    float cr = state.color.r / 255.f, cg = state.color.g / 255.f, cb = state.color.b / 255.f;
    float ca = state.opacity / 255.f;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        Vec2 c = p.pos;
        if (config_.positionType != ParticlePositionType::GROUPED) c += toNode.apply(p.origin);
        float hw = p.size / 2, hh = p.size * aspect / 2;
        // Spin is clockwise in degrees.
        float s = std::sin(degToRad(p.spin)), co = std::cos(degToRad(p.spin));
        // Rotates a corner about the particle's centre, then applies the node's draw transform.
        // With a spin of 90, the offset (1, 0) becomes (0, -1).
        auto corner = [&](float x, float y) { return t.apply({c.x + x * co + y * s, c.y - x * s + y * co}); };
        Vec2 q[4] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
        // Clamping first keeps the rounded value within 0..255, so the cast cannot wrap.
        auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); };
        uint8_t r8 = to8(p.color.r * cr), g8 = to8(p.color.g * cg), b8 = to8(p.color.b * cb);
        uint8_t a8 = to8(p.color.a * ca);
        if (a8 == 0) continue;
        // Taken after the skips above, so the indices match the vertices actually written.
        int base = static_cast<int>(verts.size());
        // The corners at -hh take v1 and those at +hh take v0, so the picture's v axis runs
        // opposite to the quad's y axis.
        verts.push_back({q[0].x, q[0].y, r8, g8, b8, a8, u0, v1});
        verts.push_back({q[1].x, q[1].y, r8, g8, b8, a8, u1, v1});
        verts.push_back({q[2].x, q[2].y, r8, g8, b8, a8, u1, v0});
        verts.push_back({q[3].x, q[3].y, r8, g8, b8, a8, u0, v0});
        // Two triangles sharing the diagonal from corner 0 to corner 2. The third quad written has
        // base 8 and adds 8, 9, 10, 8, 10, 11.
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    // The list can be empty even with living particles, when each one has no size or rounds to
    // zero alpha.
    if (!verts.empty())
        renderer.drawTriangles(tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                               static_cast<int>(idx.size()), config_.blend);
}

} // namespace engine
