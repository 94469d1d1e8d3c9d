// Buttons claim a touch only when they, and everything above them, can take it; a touch that ends outside
// is a CANCELED; the picture follows pressed, disabled and not-bright states.
#include "engine/event.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {
// A one-colour 100 x 40 frame registered under `name`.
void addFrame(const std::string& name, uint8_t v) {
    Image img;
    img.width = 100;
    img.height = 40;
    img.pixels.assign(100 * 40 * 4, v);
    Texture* t = Texture::createWithImage(std::move(img));
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(t), name);
}

} // namespace

class UiButtonTest : public enginetest::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        log.clear();
        addFrame("t_normal", 200);
        addFrame("t_pressed", 100);
        addFrame("t_disabled", 50);
        panel = Layout::create();
        panel->setContentSize(Size(480, 800));
        scene->addChild(panel);
        // A listener under everything records the touches the button lets through.
        below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            log.push_back("below");
            return true;
        };
        Node* back = Node::create();
        scene->addChild(back, -10);
        events()->addEventListenerWithSceneGraphPriority(below, back);
        button = Button::create("t_normal", "t_pressed", "t_disabled");
        button->setPosition(240, 400);  // covers x 190..290, y 380..420
        button->setTouchCallback([this](Widget* w, TouchEventType t) {
            log.push_back(touchEventName(t));
            EXPECT_EQ(w, button);
        });
        panel->addChild(button);
        ASSERT_TRUE(button->isRunning());
    }
    EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
    void touch(TouchPhase phase, Vec2 p) { events()->dispatchTouch(phase, 0, p); }
    void tap(Vec2 p) {
        touch(TouchPhase::Began, p);
        touch(TouchPhase::Ended, p);
    }
    Layout* panel = nullptr;
    Button* button = nullptr;
    EventListenerTouchOneByOne* below = nullptr;
    std::vector<std::string> log;
};

TEST_F(UiButtonTest, TapInsideBeginsAndEnds) {
    tap({240, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
    log.clear();
    tap({300, 400});  // beside the button: it does not claim, the touch goes on down
    EXPECT_EQ(log, (std::vector<std::string>{"below"}));
}

TEST_F(UiButtonTest, ButtonsThatCannotTakeTouchesLetThemThrough) {
    struct Case {
        const char* what;
        std::function<void(UiButtonTest&)> change;
    };
    const Case cases[] = {
        {"disabled", [](UiButtonTest& t) { t.button->setEnabled(false); }},
        {"not touchable", [](UiButtonTest& t) { t.button->setTouchEnabled(false); }},
        {"hidden", [](UiButtonTest& t) { t.button->setVisible(false); }},
        {"parent hidden", [](UiButtonTest& t) { t.panel->setVisible(false); }},
        {"parent disabled", [](UiButtonTest& t) { t.panel->setEnabled(false); }},
        {"off stage", [](UiButtonTest& t) { t.panel->removeFromParentAndCleanup(false); }},
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh scene for each case
        c.change(*this);
        tap({240, 400});
        EXPECT_EQ(log, (std::vector<std::string>{"below"})) << c.what;
    }
}

TEST_F(UiButtonTest, NotBrightLooksDisabledButStillTakesTouches) {
    EXPECT_EQ(button->getShownFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("t_normal"));
    button->setBright(false);
    EXPECT_EQ(button->getVisualState(), VisualState::DISABLED);
    EXPECT_EQ(button->getShownFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("t_disabled"));
    tap({240, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
    // The sound switches flip brightness on touch end.
    button->setTouchCallback([](Widget* w, TouchEventType t) {
        if (t == TouchEventType::ENDED) w->setBright(!w->isBright());
    });
    tap({240, 400});
    EXPECT_TRUE(button->isBright());
    EXPECT_EQ(button->getShownFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("t_normal"));
}

TEST_F(UiButtonTest, PressedPictureWhileTheFingerIsOnIt) {
    auto* frames = SpriteFrameCache::getInstance();
    touch(TouchPhase::Began, {240, 400});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->getShownFrame(), frames->getSpriteFrameByName("t_pressed"));
    touch(TouchPhase::Moved, {240, 470});  // off the button: the normal look again
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->getShownFrame(), frames->getSpriteFrameByName("t_normal"));
    touch(TouchPhase::Moved, {250, 410});  // back on it
    EXPECT_TRUE(button->isPressed());
    touch(TouchPhase::Ended, {250, 410});
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    // Disabled shows the disabled picture; without one the normal picture is drawn grey.
    button->setEnabled(false);
    EXPECT_EQ(button->getShownFrame(), frames->getSpriteFrameByName("t_disabled"));
    button->loadTextureDisabled({});
    EXPECT_EQ(button->getShownFrame(), frames->getSpriteFrameByName("t_normal"));
}

TEST_F(UiButtonTest, TouchEndingOutsideIsCanceled) {
    touch(TouchPhase::Began, {240, 400});
    touch(TouchPhase::Moved, {240, 500});
    touch(TouchPhase::Ended, {240, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "canceled"}));
    log.clear();
    // The platform cancelling the touch is a CANCELED too.
    touch(TouchPhase::Began, {240, 400});
    touch(TouchPhase::Cancelled, {240, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "canceled"}));
}

TEST_F(UiButtonTest, HitTestFollowsTransformsAndClipping) {
    // Scaled by 2 around its centre the button covers x 140..340.
    button->setScale(2);
    tap({335, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
    log.clear();
    // Turned a quarter, it is 40 wide and 100 high.
    button->setScale(1);
    button->setRotation(90);
    tap({240, 445});
    tap({280, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended", "below"}));
    log.clear();
    // Inside a clipping panel only the part within the panel can be touched.
    button->setRotation(0);
    panel->setContentSize(Size(240, 800));
    panel->setClippingEnabled(true);
    tap({230, 400});
    tap({260, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended", "below"}));
}

TEST_F(UiButtonTest, CallbackMayRemoveTheButton) {
    button->setTouchCallback([](Widget* w, TouchEventType t) {
        if (t == TouchEventType::ENDED) w->removeFromParent();
    });
    tap({240, 400});
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    frames(1);  // the pool lets it go; nothing points at it any more
    tap({240, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"below"}));
}

TEST_F(UiButtonTest, TakenOutAndPutBackItStillTakesTouches) {
    // A layout button moved onto another parent keeps working (clean-up drops its listener; entering adds it back).
    button->retain();
    button->removeFromParent();
    scene->addChild(button, 100);
    button->release();
    tap({240, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
}
