// The player account dialog: the checks of name and phone, the sign-in that waits for the service,
// the phone change that closes at once, typing limits and the keys.
#include "app/bw_main_control.h"
#include "engine/ui/text_field.h"
#include "meta/bw_player_helper_layer.h"
#include "meta/player_input.h"
#include "bridge/vvn_player_helper.h"
#include "desktop_java_host.h"
#include "engine/ui/text.h"
#include "meta_public_fixture.h"

using namespace meta_test;
using engine::ui::Widget;

// Checks the player account dialog from the inside out: first the plain functions that judge and
// trim names and phone numbers, then the dialog against scripted handlers, and last the dialog
// against the real account service with a desktop host behind it. In the scripted tests the flags
// requesting and loggedIn play the service, and the dialog reacts to them as frames run. A confirm
// press is followed through the input check, the recorded call and the waiting state to either the
// form again or the closing. The desktop fixture reuses the same helpers but removes the scripted
// answers, so a confirm press travels to the host.
TEST(PlayerInputTest, NamesArePlainShortAndValidUtf8) {
    struct Case {
        const char* name;
        bool ok;
    };
    // The limit counts bytes and not characters: 15 pass and 16 fail, so five characters of 3
    // bytes each already fill a name.
    const Case cases[] = {
        {"Tom", true},
        {"tom_cat-2.0", true},
        {"Mao Mao", true},
        {"\xe5\xb0\x8f\xe7\x8c\xab", true},  // two Chinese characters
        {"", false},
        {"   ", false},
        {"123456789012345", true},
        {"1234567890123456", false},  // 16 bytes
        {"a;DROP TABLE", false},
        {"a\nb", false},
        {"<b>", false},
        {"\xe5\xb0", false},  // a cut character
        {"\xff", false},
    };
    for (const Case& k : cases) EXPECT_EQ(player_input::isValidName(k.name), k.ok) << k.name;
}

TEST(PlayerInputTest, PhonesAreDigitsWithAnOptionalPlusInFront) {
    struct Case {
        const char* phone;
        bool ok;
    };
    // Five digits pass and four do not, and sixteen are too many. A plus counts only in front and
    // needs digits after it.
    const Case cases[] = {{"13800138000", true}, {"+8613800138000", true}, {"12345", true},      {"1234", false},
                          {"", false},           {"+", false},             {"12+345678", false}, {"138 0013 8000", false},
                          {"1234567890123456", false}, {"12345abc", false}};
    for (const Case& k : cases) EXPECT_EQ(player_input::isValidPhone(k.phone), k.ok) << k.phone;
    // Unlike the check above, this one repairs: spaces, brackets, hyphens and the second plus drop
    // out, and the leading plus stays.
    EXPECT_EQ(player_input::phoneCharacters("+86 (138) 0013-8000+"), "+8613800138000");
}

TEST(PlayerInputTest, CuttingKeepsWholeCharacters) {
    EXPECT_EQ(player_input::cutToBytes("abcdefghijklmnopq", 15), "abcdefghijklmno");
    // 14 ASCII bytes and a 3-byte character: the character does not fit and is left out whole.
    EXPECT_EQ(player_input::cutToBytes("abcdefghijklmn\xe7\x8c\xab", 15), "abcdefghijklmn");
    // Two 3-byte characters make 6 bytes, below the limit, so the text comes back unchanged.
    EXPECT_EQ(player_input::cutToBytes("\xe7\x8c\xab\xe7\x8c\xab", 15), "\xe7\x8c\xab\xe7\x8c\xab");
}

// Shared base of the dialog tests. The handlers write into its lists and read its flags, so a test
// decides how the service behaves by setting a member between frames.
class PlayerDialogTest : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        auto& h = metaOutsideHandlers();
        h.playerRandomName = [] { return std::string("Whiskers"); };
        h.playerMyPhone = [] { return std::string("13800138000"); };
        // The call is only noted and marked as running. It ends when a test sets requesting to
        // false, and loggedIn then tells success from refusal.
        h.playerLogin = [this](const std::string& n, const std::string& p) {
            logins.push_back(n + "/" + p);
            requesting = true;
        };
        h.playerChangePhone = [this](const std::string& p) { changes.push_back(p); };
        h.playerIsRequesting = [this] { return requesting; };
        h.playerIsLogin = [this] { return loggedIn; };
        h.playerIsUnavailable = [] { return false; };
    }
    bwPlayerHelperLayer* open(PLAYER_UI t) {
        bwPlayerHelperLayer* l = control()->addPlayerHelperLayer({100, 100}, t, 12);
        // Lets the dialog finish popping in, so that it takes taps when the test goes on.
        frames(20);
        return l;
    }
    // Clears a field and types into it through the keyboard's text events.
    static void type(engine::ui::TextField* f, const std::string& text) {
        // The name field opens with a suggested name; without the clearing the typed text would be
        // added to it.
        f->setString("");
        // Text events go to the attached field, so each field is attached just for its own text
        // and let go afterwards.
        f->attach();
        engine::Director::getInstance()->getEventDispatcher()->dispatchText(text);
        f->detach();
    }
    Widget* confirm(bwPlayerHelperLayer* l) { return at(l, "m_board/queding"); }
    std::vector<std::string> logins, changes;
    bool requesting = false, loggedIn = false;
};

TEST_F(PlayerDialogTest, SignInWaitsForTheServiceAndClosesOnlyWhenSignedIn) {
    start();
    bwPlayerHelperLayer* l = open(PLAYER_UI_DENGLU);
    ASSERT_NE(l->nameField, nullptr);
    ASSERT_NE(l->phoneField, nullptr);
    EXPECT_EQ(l->nameField->getString(), "Whiskers");
    EXPECT_EQ(l->phoneField->getPlaceholder(), "Phone number");
    EXPECT_EQ(l->nameField->getPlaceholder(), "Your name");
    type(l->phoneField, "13912345678");
    tap(confirm(l));
    EXPECT_EQ(logins, (std::vector<std::string>{"Whiskers/13912345678"}));
    EXPECT_EQ(l->showState, bwPlayerHelperLayer::kWaiting);
    ASSERT_NE(l->spinner, nullptr);
    EXPECT_TRUE(l->spinner->isVisible());
    EXPECT_FALSE(confirm(l)->isVisible());
    // The button is hidden by now, so its callback is called directly. The waiting state itself
    // has to stop a second login, not just the missing button.
    l->buyCallback(confirm(l), engine::ui::TouchEventType::ENDED);  // pressed again while waiting
    EXPECT_EQ(logins.size(), 1u);

    // The request has ended while loggedIn is still false, which the dialog reads as a refusal.
    requesting = false;  // refused: the form comes back as typed
    frames(2);
    EXPECT_EQ(l->showState, 2);
    EXPECT_FALSE(l->spinner->isVisible());
    EXPECT_TRUE(confirm(l)->isVisible());
    EXPECT_EQ(l->phoneField->getString(), "13912345678");

    tap(confirm(l));
    // Both flags change before the next frame, so the dialog sees a request that is over and has
    // succeeded.
    loggedIn = true;
    requesting = false;
    frames(30);
    EXPECT_EQ(logins.size(), 2u);
    EXPECT_FALSE(onScene(l));
}

TEST_F(PlayerDialogTest, BadInputIsNotSentAndNotLogged) {
    start();
    bwPlayerHelperLayer* l = open(PLAYER_UI_DENGLU);
    type(l->nameField, "Tom");
    type(l->phoneField, "12");
    tap(confirm(l));
    EXPECT_TRUE(logins.empty());
    EXPECT_EQ(l->showState, 2);
    EXPECT_TRUE(engine::logContains("sign-in refused"));
    // The refusal is logged, but what the player typed must not appear in the log.
    EXPECT_FALSE(engine::logContains("Tom"));
    // Now the phone is valid and the name is not, so this refusal can come only from the name.
    l->nameField->setString("Tom<script>");
    type(l->phoneField, "13912345678");
    tap(confirm(l));
    EXPECT_TRUE(logins.empty());
    EXPECT_FALSE(engine::logContains("13912345678"));
}

TEST_F(PlayerDialogTest, TypingIsCutTo15BytesAndPhoneFieldsKeepPhoneCharacters) {
    start();
    bwPlayerHelperLayer* l = open(PLAYER_UI_DENGLU);
    type(l->nameField, "abcdefghijklmnopqrst");
    EXPECT_EQ(l->nameField->getString(), "abcdefghijklmno");
    type(l->phoneField, "139-1234 5678");
    EXPECT_EQ(l->phoneField->getString(), "13912345678");
}

TEST_F(PlayerDialogTest, PhoneChangeShowsTheNumberOnRecordAndClosesAtOnce) {
    start();
    bwPlayerHelperLayer* l = open(PLAYER_UI_CHANGENAME);
    EXPECT_EQ(l->nameField, nullptr);
    ASSERT_NE(l->phoneField, nullptr);
    EXPECT_EQ(textOf(l, "changename/oldphone"), "13800138000");
    EXPECT_FALSE(shown(l, "m_board/denglu"));
    type(l->phoneField, "13700000000");
    tap(confirm(l));
    EXPECT_EQ(changes, (std::vector<std::string>{"13700000000"}));
    // No frame has run since the tap: the phone change skips the waiting state and starts closing
    // within the press itself.
    EXPECT_EQ(l->showState, 0);
    frames(30);
    EXPECT_FALSE(onScene(l));
}

TEST_F(PlayerDialogTest, BackKeyDuringTheClosingDoesNothingMore) {
    start();
    bareScene();
    bwPlayerHelperLayer* l = open(PLAYER_UI_DENGLU);
    tap(at(l, "m_board/closebtn"));
    EXPECT_EQ(l->showState, 0);
    backKey();  // a closing dialog takes no key: not even a click
    EXPECT_EQ(l->showState, 0);
    frames(30);
    EXPECT_FALSE(onScene(l));
    // The one click heard belongs to the close button. A second would mean that the closing dialog
    // had still taken the back key.
    int clicks = 0;
    for (const std::string& line : engine::logLines()) clicks += line == "play effect res/music/click.mp3";
    EXPECT_EQ(clicks, 1);
}

// The same dialog in front of the real player-account service and the desktop Java host, which has
// no account service to offer.
class PlayerDialogOnDesktopTest : public PlayerDialogTest {
protected:
    void SetUp() override {
        PlayerDialogTest::SetUp();
        MetaOutsideHandlers& h = metaOutsideHandlers();
        // Default handlers replace the scripted ones of the base class, so the dialog's calls
        // reach the real account service.
        h = MetaOutsideHandlers();
        // The tests type only a phone number, so a valid name has to come from here or the sign-in
        // would be refused before reaching the host.
        h.playerRandomName = [] { return std::string("Whiskers"); };
        *vvnPlayerHelper::getInst() = vvnPlayerHelper();
        host.install();
    }
    void TearDown() override {
        // The host goes first, then the account singleton is reset. The singleton outlives the
        // test, and its state would otherwise carry over into the next one.
        host.uninstall();
        *vvnPlayerHelper::getInst() = vvnPlayerHelper();
        PlayerDialogTest::TearDown();
    }
    // Confirms the form and checks that the dialog says the service is not there, then closes.
    void expectNotAvailableThenClosed(bwPlayerHelperLayer* l, const char* heard) {
        host.record();  // what the start sent
        tap(confirm(l));
        // Exactly one message since the last record(): the confirm press sends its own command and
        // nothing besides.
        EXPECT_EQ(host.record(), std::vector<std::string>{heard});
        auto* notice = dynamic_cast<engine::ui::Text*>(l->notice);
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->getString(), bwPlayerHelperLayer::kNotAvailableText);
        EXPECT_FALSE(confirm(l)->isVisible());
        // The notice is still up after 60 frames, one second, and the dialog has gone by itself
        // after 180, three seconds.
        frames(60);
        EXPECT_TRUE(onScene(l)) << "the notice is up long enough to be read";
        frames(120);
        EXPECT_FALSE(onScene(l));
    }
    bridge_test::DesktopJavaHost host;
};

TEST_F(PlayerDialogOnDesktopTest, ASignInReachesTheHostWhichHasNoServiceAndTheDialogSaysSo) {
    start();
    bwPlayerHelperLayer* l = open(PLAYER_UI_DENGLU);
    type(l->phoneField, "13912345678");
    expectNotAvailableThenClosed(l, "player 1");
    EXPECT_FALSE(vvnPlayerHelper::getInst()->isLogin());
}

TEST_F(PlayerDialogOnDesktopTest, APhoneChangeReachesTheHostAndTheDialogSaysThereIsNoService) {
    start();
    bwPlayerHelperLayer* l = open(PLAYER_UI_CHANGENAME);
    type(l->phoneField, "13700000000");
    expectNotAvailableThenClosed(l, "player 4");
}
