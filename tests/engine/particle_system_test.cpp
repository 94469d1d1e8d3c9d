// Particle emitters: emission over the duration, auto-removal, repeatable randomness, how particles follow a
// moving emitter, motion curves, emitter files (good and broken) and drawing.
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/plist.h"
#include "engine/fixtures/fx/scene_pixels.h"
#include "support/engine_fixture.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using enginetest::EngineTest;

namespace {
const std::string kFixtures = std::string(PAWPOP_SOURCE_DIR) + "/tests/engine/fixtures/fx/";

// A steady emitter: 20 particles a second for 0.5 s, each living 0.5 s, standing still where born.
ParticleConfig steady() {
    ParticleConfig c;
    c.duration = 0.5f;
    c.maxParticles = 100;
    c.emissionRate = 20;
    c.life = 0.5f;
    c.speed = 0;
    c.startSize = 8;
    return c;
}
} // namespace

class ParticleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clearLog();
        ParticleSystem::setDefaultSeed(7);
    }
};

TEST_F(ParticleTest, EmitsForItsDurationThenRemovesItselfWhenTheLastParticleDies) {
    ParticleSystem* keep = ParticleSystem::createWithConfig(steady());
    ParticleSystem* gone = ParticleSystem::createWithConfig(steady());
    gone->setAutoRemoveOnFinish(true);
    scene->addChild(keep);
    scene->addChild(gone);
    frames(15);  // 0.25 s: one particle each 0.05 s
    EXPECT_NEAR(gone->getParticleCount(), 5, 1);
    EXPECT_TRUE(gone->isActive());
    frames(16);  // 31 frames > 0.5 s: emission over, none has died yet beyond the first ones
    EXPECT_FALSE(gone->isActive());
    EXPECT_GE(gone->getParticleCount(), 8);
    EXPECT_EQ(gone->getParent(), scene);  // still playing out
    frames(31);  // the last particle (born near 0.5 s) dies before 1.0 s + a frame
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(keep->getParent(), scene);  // without auto-remove the finished emitter stays
    EXPECT_EQ(keep->getParticleCount(), 0);

    keep->resetSystem();  // starts again
    EXPECT_TRUE(keep->isActive());
    frames(6);
    EXPECT_GT(keep->getParticleCount(), 0);
    keep->stopSystem();  // no new particles, the living ones play out
    int n = keep->getParticleCount();
    frames(3);
    EXPECT_LE(keep->getParticleCount(), n);
    EXPECT_FALSE(keep->isActive());
}

TEST_F(ParticleTest, SameSeedSameParticlesOtherSeedOthers) {
    ParticleConfig c = steady();
    c.speed = 100;
    c.speedVar = 50;
    c.angleVar = 180;
    c.duration = -1;
    auto run = [&](uint32_t seed) {
        ParticleSystem::setDefaultSeed(seed);
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        scene->addChild(p);
        frames(20);
        std::vector<float> xs;
        for (int i = 0; i < p->getParticleCount(); ++i) xs.push_back(p->getParticlePosition(i).x);
        p->removeFromParent();
        return xs;
    };
    std::vector<float> a = run(42), b = run(42), other = run(43);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
}

TEST_F(ParticleTest, PositionTypeDecidesWhoParticlesFollow) {
    // One still particle; then the emitter moves by 50 and its parent by 30 (x).
    struct Case {
        ParticlePositionType type;
        float worldX;
    };
    for (Case k : {Case{ParticlePositionType::FREE, 0}, Case{ParticlePositionType::RELATIVE, 30},
                   Case{ParticlePositionType::GROUPED, 80}}) {
        SCOPED_TRACE(static_cast<int>(k.type));
        ParticleConfig c = steady();
        c.maxParticles = 1;
        c.emissionRate = 1000;
        c.life = 10;
        c.duration = -1;
        c.positionType = k.type;
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        parent->addChild(p);
        frames(1);
        ASSERT_EQ(p->getParticleCount(), 1);
        p->setPosition(50, 0);
        parent->setPosition(30, 0);
        frames(1);
        Vec2 world = p->convertToWorldSpace(p->getParticlePosition(0));
        EXPECT_NEAR(world.x, k.worldX, 1e-3);
        EXPECT_NEAR(world.y, 0, 1e-3);
        parent->removeFromParent();
    }
}

TEST_F(ParticleTest, MotionColourAndSizeFollowTheirCurves) {
    ParticleConfig g = steady();
    g.maxParticles = 1;
    g.emissionRate = 1000;
    g.life = 2;
    g.duration = -1;
    g.gravity = Vec2(0, -100);
    g.startSize = 20;
    g.endSize = 0;
    g.startColor = {1, 1, 1, 1};
    g.endColor = {0, 0, 1, 0};
    g.positionType = ParticlePositionType::GROUPED;
    ParticleSystem* p = ParticleSystem::createWithConfig(g);
    scene->addChild(p);
    frames(60);  // 1 s of free fall from rest: y ≈ −½·100·1² (stepwise integration adds a little)
    ASSERT_EQ(p->getParticleCount(), 1);
    EXPECT_NEAR(p->getParticlePosition(0).y, -50, 2);
    EXPECT_NEAR(p->getParticlePosition(0).x, 0, 1e-4);

    ParticleConfig r = g;  // radius mode: the radius shrinks from 100 to 20 over the 2 s life
    r.mode = ParticleConfig::Mode::RADIUS;
    r.startRadius = 100;
    r.endRadius = 20;
    r.rotatePerSecond = 90;
    ParticleSystem* q = ParticleSystem::createWithConfig(r);
    scene->addChild(q);
    frames(60);
    ASSERT_EQ(q->getParticleCount(), 1);
    EXPECT_NEAR(q->getParticlePosition(0).length(), 60, 1.5);
    Vec2 pos = q->getParticlePosition(0);  // started at 90° (up), turned about 90° counter-clockwise
    EXPECT_LT(pos.x, -55);
}

TEST_F(ParticleTest, EmitterFileKeysReachTheSystem) {
    ParticleSystem* p = ParticleSystem::create(kFixtures + "burst.plist");
    ASSERT_NE(p, nullptr);
    const ParticleConfig& c = p->getConfig();
    EXPECT_EQ(c.mode, ParticleConfig::Mode::GRAVITY);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(p->getTotalParticles(), 100);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 20);
    EXPECT_FLOAT_EQ(c.speedVar, 10);  // a number written as a string still counts
    EXPECT_FLOAT_EQ(c.gravity.y, -200);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_FLOAT_EQ(c.endColor.r, 1);  // absent finish colour channels keep the default
    EXPECT_EQ(p->getBlendMode(), BlendMode::Additive);
    EXPECT_EQ(p->getPositionType(), ParticlePositionType::GROUPED);
    EXPECT_EQ(p->getPosition(), Vec2(240, 400));  // the source position places the node
    EXPECT_TRUE(p->hasPicture());                 // spark.png beside the plist

    // Without emissionRate the rate is maxParticles / life.
    ParticleConfig d;
    d.maxParticles = 30;
    d.life = 1.5f;
    EXPECT_FLOAT_EQ(ParticleSystem::createWithConfig(d)->getEmissionRate(), 20);
}

TEST_F(ParticleTest, BrokenOrMissingEmitterFilesGiveNullAndALogLine) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(PAWPOP_BINARY_DIR) / "particle_test_files";
    fs::create_directories(dir);
    struct Case {
        const char* name;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {"not xml", "<plist><dict><key>a</key>", "malformed"},
        {"no dict", "<plist><array/></plist>", "malformed"},
        {"key without value", "<plist><dict><key>speed</key></dict></plist>", "has no value"},
        {"value without key", "<plist><dict><real>1</real></dict></plist>", "where a <key> belongs"},
        {"real not a number", "<plist><dict><key>speed</key><real>fast</real></dict></plist>", "not a number"},
        {"unknown element", "<plist><dict><key>speed</key><float>1</float></dict></plist>", "unknown plist element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path f = dir / (std::string(c.name) + ".plist");
        std::ofstream(f) << c.text;
        clearLog();
        EXPECT_EQ(ParticleSystem::create(f.string()), nullptr);
        EXPECT_TRUE(logContains(c.logged));
    }
    clearLog();
    EXPECT_EQ(ParticleSystem::create((dir / "absent.plist").string()), nullptr);
    EXPECT_TRUE(logContains("particle file not found"));

    // A missing picture or an absurd count is logged and the emitter still works.
    std::ofstream(dir / "odd.plist") << "<plist><dict><key>maxParticles</key><integer>99999999</integer>"
                                        "<key>textureFileName</key><string>nope.png</string></dict></plist>";
    clearLog();
    ParticleSystem* odd = ParticleSystem::create((dir / "odd.plist").string());
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->hasPicture());
    EXPECT_EQ(odd->getTotalParticles(), 10000);
    EXPECT_TRUE(logContains("particle texture not found: nope.png"));
    EXPECT_TRUE(logContains("clamped"));

    // Numbers no emitter can use (an infinite position type, a huge speed) take their defaults.
    std::ofstream(dir / "inf.plist") << "<plist><dict><key>positionType</key><real>inf</real>"
                                        "<key>speed</key><real>1e300</real><key>duration</key><real>nan</real></dict></plist>";
    clearLog();
    ParticleSystem* inf = ParticleSystem::create((dir / "inf.plist").string());
    ASSERT_NE(inf, nullptr);
    EXPECT_EQ(inf->getPositionType(), ParticlePositionType::FREE);
    EXPECT_TRUE(std::isfinite(inf->getConfig().speed));
    EXPECT_TRUE(std::isfinite(inf->getConfig().duration));
    EXPECT_TRUE(logContains("positionType inf is not a usable number"));
    inf->update(0.5f);
}

TEST_F(ParticleTest, DrawsEachParticleAsATintedSquare) {
    ParticleConfig c = steady();
    c.maxParticles = 1;
    c.emissionRate = 1000;
    c.life = 10;
    c.duration = -1;
    c.startSize = 20;
    c.startColor = {0, 1, 0, 1};
    c.endColor = c.startColor;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);  // no picture: a plain square
    p->setPosition(100, 200);
    scene->addChild(p);
    frames(1);
    Image img = fxtest::drawScenePixels();
    ASSERT_FALSE(img.pixels.empty());
    auto px = [&](int x, int y) { return fxtest::pixelAt(img, x, y); };
    EXPECT_GT(px(100, 600)[1], 200);  // the centre (design (100, 200) is window row 600)
    EXPECT_LT(px(100, 600)[0], 40);
    EXPECT_LT(px(115, 600)[1], 40);  // outside the 20-unit square
}

// Emitter files are parsed once and kept; a file whose text changed is parsed again.
TEST_F(ParticleTest, AnEmitterFileReadAgainGivesItsOwnEmitterAndAChangedFileIsReadAnew) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(PAWPOP_BINARY_DIR) / "particle_test_files";
    fs::create_directories(dir);
    fs::path f = dir / "again.plist";
    auto write = [&](int count) {
        std::ofstream(f) << "<plist><dict><key>maxParticles</key><integer>" << count
                         << "</integer><key>speed</key><real>40</real></dict></plist>";
    };
    write(7);
    ParticleSystem* a = ParticleSystem::create(f.string());
    ParticleSystem* b = ParticleSystem::create(f.string());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->getTotalParticles(), 7);
    EXPECT_FLOAT_EQ(b->getConfig().speed, 40.f);
    write(9);
    ParticleSystem* c = ParticleSystem::create(f.string());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getTotalParticles(), 9);
    EXPECT_EQ(a->getTotalParticles(), 7);
}
