#pragma once
// Particle systems: an emitter node that spawns, moves and fades small textured quads.
//
// Emitter files are XML property lists with the usual keys: emitterType (0 gravity, 1 radius), duration
// (-1 forever), maxParticles, emissionRate (default maxParticles / particleLifespan), particleLifespan(Variance),
// angle(Variance) in degrees counter-clockwise from +x, speed(Variance), gravityx/y, radialAcceleration,
// radialAccelVariance, tangentialAcceleration, tangentialAccelVariance, maxRadius(Variance), minRadius(Variance),
// rotatePerSecond(Variance), startParticleSize(Variance), finishParticleSize(Variance) (-1: keep the start size),
// rotationStart(Variance), rotationEnd(Variance), startColor{Red,Green,Blue,Alpha}(Variance...) and
// finishColor..., 0-1, sourcePositionx/y (the node's first position), sourcePositionVariancex/y,
// blendFuncSource/blendFuncDestination (destination 1 = additive), positionType (0 free, 1 relative,
// 2 grouped), and the picture: "spriteFrameName" (a frame of the sprite-frame cache) or "textureFileName"
// (a sprite-frame name, or a picture file beside the plist or on the search paths).
#include "engine/node.h"
#include "engine/renderer.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

// How particles follow the emitter when it moves.
enum class ParticlePositionType {
    FREE,      // particles stay where they were born in the world
    RELATIVE,  // particles follow the emitter's parent, not the emitter's own moves
    GROUPED,   // particles move with the emitter
};

// Everything an emitter file says, with the defaults of a small white burst.
struct ParticleConfig {
    // Gravity: particles fly off with a speed and accelerate; radius: they circle the emitter.
    enum class Mode { GRAVITY, RADIUS };
    Mode mode = Mode::GRAVITY;
    float duration = -1;  // seconds of emission, -1 forever
    int maxParticles = 50;  // most particles alive at once
    float emissionRate = -1;  // particles a second; < 0: maxParticles / life
    float life = 1, lifeVar = 0;     // seconds each particle lives (± variance)
    float angle = 90, angleVar = 0;  // direction of flight, degrees counter-clockwise from +x
    float startSize = 16, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: constant size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;    // degrees
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};  // 0-1
    Vec2 sourcePosition, posVar;  // the node's first position; spread of birth points around it
    // Gravity mode.
    Vec2 gravity;                   // units a second squared
    float speed = 0, speedVar = 0;  // units a second
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0, endRadius = -1, endRadiusVar = 0;  // endRadius -1: constant
    float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees a second, counter-clockwise
    BlendMode blend = BlendMode::Normal;  // additive when the file's destination blend is 1
    ParticlePositionType positionType = ParticlePositionType::FREE;
    std::string spriteFrameName;  // preferred picture
    std::string textureFile;      // picture file (or frame name) when no frame name is given
};

// Reads an emitter file into `out`. False, with the reason logged, when the file is missing or broken.
bool loadParticleConfig(const std::string& plistPath, ParticleConfig& out);

class ParticleSystem : public Node {
public:
    // An emitter from a plist file; null, with a log line, when the file is missing or broken. A picture that
    // cannot be found is logged and the particles are drawn as plain squares.
    static ParticleSystem* create(const std::string& plistPath);
    // An emitter from a configuration (its picture looked up like a file's).
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    // Releases the picture.
    ~ParticleSystem() override;

    // Takes a configuration; `baseDir` is where a picture file named by it is looked for first.
    bool initWithConfig(const ParticleConfig& config, const std::string& baseDir = "");
    // Removes the node from its parent once emission has ended and the last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // How particles follow the emitter's moves (see ParticlePositionType).
    void setPositionType(ParticlePositionType t) { config_.positionType = t; }
    ParticlePositionType getPositionType() const { return config_.positionType; }
    // Ends emission; living particles play out.
    void stopSystem();
    // Starts emission afresh and drops every particle.
    void resetSystem();
    // True while the emitter still emits.
    bool isActive() const { return active_; }
    // Living particles.
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Most particles alive at once (lowering it drops the surplus).
    int getTotalParticles() const { return config_.maxParticles; }
    void setTotalParticles(int n);
    // Seconds of emission, -1 forever.
    float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    // Particles emitted a second.
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    // Normal or additive mixing with what is below.
    BlendMode getBlendMode() const { return config_.blend; }
    void setBlendMode(BlendMode b) { config_.blend = b; }
    // The configuration in use.
    const ParticleConfig& getConfig() const { return config_; }
    // True when the particles have a picture (false: plain squares).
    bool hasPicture() const { return frame_ != nullptr; }
    // Reseeds this emitter's random generator (each emitter has its own, so runs repeat).
    void setSeed(uint32_t seed) { rng_.seed(seed); }
    // Seed base for emitters made from now on: the n-th new emitter gets base + n (repeatable runs).
    static void setDefaultSeed(uint32_t base);
    // Node-space position of the i-th living particle (for tests and debugging).
    Vec2 getParticlePosition(int i) const;

    // Starts and stops the per-frame update with the scene.
    void onEnter() override;
    void onExit() override;
    // Advances emission and every particle by dt seconds.
    void update(float dt) override;
    // Draws every living particle as a turned, tinted quad in one batch.
    void draw(Renderer& renderer, const DrawState& state) override;
    // "ParticleSystem" in dumps.
    std::string getDescription() const override { return "ParticleSystem"; }

private:
    // One living particle.
    struct Particle {
        Vec2 pos;       // offset from the emission origin, node units
        Vec2 origin;    // where the emission origin was (world for FREE, parent space for RELATIVE)
        Color4F color, deltaColor;
        float size, deltaSize;
        float spin, deltaSpin;
        float life;
        Vec2 velocity;  // gravity mode
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;  // radius mode
    };
    // Adds one particle with randomised start values.
    void emitOne();
    // A random number in [-1, 1] from this emitter's generator.
    float randMinus1To1();
    // Where the emission origin is now, in the space the position type keeps particles in.
    Vec2 originNow() const;
    // A particle's position in node space.
    Vec2 toLocal(const Particle& p) const;

    ParticleConfig config_;
    std::vector<Particle> particles_;
    SpriteFrame* frame_ = nullptr;  // retained
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    std::mt19937 rng_;
};

} // namespace engine
