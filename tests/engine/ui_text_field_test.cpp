// A text field takes the keyboard when tapped, keeps typed text within its maximum length, deletes with
// backspace, and gives the keyboard back on Enter or on a tap elsewhere. Texts size themselves by font size.
#include "engine/event.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

class UiTextFieldTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        field = TextField::create("Your name");
        ASSERT_NE(field, nullptr);
        field->setContentSize(Size(155, 33));
        field->setAnchorPoint(Vec2(0, 0.5f));
        field->setPosition(100, 400);  // x 100..255, y 383.5..416.5
        field->setMaxLength(5);
        field->setEventCallback([this](TextField*, TextFieldEventType t) {
            const char* n[] = {"attach", "detach", "insert", "delete"};
            log.push_back(n[static_cast<int>(t)]);
        });
        scene->addChild(field);
    }
    EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
    void tap(Vec2 p) {
        events()->dispatchTouch(TouchPhase::Began, 0, p);
        events()->dispatchTouch(TouchPhase::Ended, 0, p);
    }
    TextField* field = nullptr;
    std::vector<std::string> log;
};

TEST_F(UiTextFieldTest, TypingGoesToTheTappedFieldWithinItsLength) {
    events()->dispatchText("x");  // not attached: nothing
    EXPECT_EQ(field->getString(), "");
    tap({150, 400});
    EXPECT_TRUE(field->isAttached());
    EXPECT_TRUE(events()->isTextInputWanted());
    events()->dispatchText("ab");
    events()->dispatchText("cdefg");  // only three more fit
    EXPECT_EQ(field->getString(), "abcde");
    events()->dispatchText("h");  // full: nothing goes in, nothing is reported
    events()->dispatchText("\b");
    events()->dispatchText("\b");
    EXPECT_EQ(field->getString(), "abc");
    // Characters, not bytes: two accented letters are two of the five.
    events()->dispatchText("\xC3\xA9\xC3\xA8\xC3\xA0");
    EXPECT_EQ(field->getString(), "abc\xC3\xA9\xC3\xA8");
    events()->dispatchText("\b");
    EXPECT_EQ(field->getString(), "abc\xC3\xA9");
    EXPECT_EQ(log, (std::vector<std::string>{"attach", "insert", "insert", "delete", "delete", "insert", "delete"}));
    // A tap elsewhere gives the keyboard back; the text stays.
    tap({400, 700});
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(events()->isTextInputWanted());
    events()->dispatchText("z");
    EXPECT_EQ(field->getString(), "abc\xC3\xA9");
    EXPECT_EQ(log.back(), "detach");
}

TEST_F(UiTextFieldTest, EnterOrLeavingTheStageDetaches) {
    tap({150, 400});
    events()->dispatchKey(KeyCode::KEY_ENTER, true);
    events()->dispatchKey(KeyCode::KEY_ENTER, false);
    EXPECT_FALSE(field->isAttached());
    tap({150, 400});
    EXPECT_TRUE(field->isAttached());
    field->removeFromParent();
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(events()->isTextInputWanted());
    // Setting text by code keeps to the maximum length too.
    field->setString("1234567");
    EXPECT_EQ(field->getString(), "12345");
}

class UiTextTest : public enginetest::EngineTest {};

TEST_F(UiTextTest, FontSizeScalesTheTextAndCustomSizeWraps) {
    Text* small = Text::create("Hello", kDefaultUiFont, 15);
    Text* big = Text::create("Hello", kDefaultUiFont, 30);
    ASSERT_NE(small, nullptr);
    ASSERT_GT(small->getContentSize().width, 0.f);
    EXPECT_NEAR(big->getContentSize().width, 2 * small->getContentSize().width, 0.5f);
    EXPECT_NEAR(big->getContentSize().height, 30.f, 0.01f);  // one line, as high as the size
    big->setString("Hello Hello");
    EXPECT_GT(big->getContentSize().width, 1.8f * 2 * small->getContentSize().width);
    // With a custom size the text wraps at the width and keeps that size.
    big->setContentSize(Size(120, 80));
    EXPECT_EQ(big->getLabel()->getStringNumLines(), 2);
    EXPECT_EQ(big->getContentSize(), Size(120, 80));
    // Texts made without a font, and button titles, use the UI font.
    EXPECT_EQ(Text::create()->getFontFile(), kDefaultUiFont);
    Button* b = Button::create();
    b->setTitleText("OK");
    EXPECT_GT(b->getTitleRenderer()->getContentSize().width, 0.f);
    // An unknown font is logged and the old one kept.
    EXPECT_FALSE(big->setFontFile("res/fonts/none.fnt"));
    EXPECT_EQ(big->getFontFile(), kDefaultUiFont);
}
