// The layout reader builds the widget tree a layout file describes (names, nesting, positions, kinds),
// lookups find widgets anywhere below a node, clones are deep and independent, and broken files or
// fields are logged and skipped without a crash.
#include "engine/event.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_bmfont.h"
#include "engine/ui/text_field.h"
#include "support/engine_fixture.h"

#include <fstream>

using namespace engine;
using namespace engine::ui;

namespace {
const char* kFixture = PAWPOP_SOURCE_DIR "/tests/engine/fixtures/ui/all_widgets.ExportJson";

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}
} // namespace

class UiLayoutReaderTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/sheets/ui.json");
        clearLog();
        Size design;
        root = LayoutReader::load(kFixture, &design);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(design, Size(480, 800));
        scene->addChild(root);
    }
    Widget* root = nullptr;
};

TEST_F(UiLayoutReaderTest, FixtureBuildsTheDescribedTree) {
    EXPECT_EQ(root->getName(), "root");
    EXPECT_NE(dynamic_cast<Layout*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), Size(480, 800));
    // Every kind comes out as its own class.
    EXPECT_NE(findWidgetAs<Button>(root, "okBtn"), nullptr);
    EXPECT_NE(findWidgetAs<ImageView>(root, "board"), nullptr);
    EXPECT_NE(findWidgetAs<Text>(root, "title"), nullptr);
    EXPECT_NE(findWidgetAs<TextBMFont>(root, "score"), nullptr);
    EXPECT_NE(findWidgetAs<LoadingBar>(root, "energyBar"), nullptr);
    EXPECT_NE(findWidgetAs<ListView>(root, "proplist"), nullptr);
    EXPECT_NE(findWidgetAs<PageView>(root, "catPages"), nullptr);
    EXPECT_NE(findWidgetAs<TextField>(root, "name"), nullptr);
    Widget* marker = findWidget(root, "phone");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getDescription(), "Widget");
    EXPECT_EQ(marker->getTag(), 10);

    // Fields land where they belong.
    auto* ok = findWidgetAs<Button>(root, "okBtn");
    EXPECT_EQ(ok->getActionTag(), 7);
    EXPECT_EQ(ok->getContentSize(), Size(180, 64));  // the normal picture's size
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_FALSE(findWidget(root, "offBtn")->isEnabled());
    EXPECT_EQ(findWidgetAs<Text>(root, "title")->getString(), "Every widget");
    EXPECT_EQ(findWidgetAs<TextBMFont>(root, "score")->getString(), "12345");
    EXPECT_FLOAT_EQ(findWidgetAs<LoadingBar>(root, "energyBar")->getPercent(), 60.f);
    auto* field = findWidgetAs<TextField>(root, "name");
    EXPECT_EQ(field->getMaxLength(), 15);
    EXPECT_EQ(field->getPlaceholder(), "Your name");
    EXPECT_EQ(field->getContentSize(), Size(320, 36));
    EXPECT_EQ(findWidget(root, "denglu")->getLocalZOrder(), 2);

    // Nesting and positions: the bar sits in its track, whose centre is at (240, 525).
    Widget* bar = findWidget(root, "energyBar");
    EXPECT_EQ(bar->getParent(), findWidget(root, "barBack"));
    expectNear(bar->getPosition(), {120, 14});
    expectNear(bar->getWorldPosition(), {240, 525});
    // The page view inside "catboard": its lower-left corner at (60 + 30, 205 + 5).
    expectNear(findWidget(root, "catPages")->convertToWorldSpace({0, 0}), {90, 210});
    // Scale reaches the widget.
    EXPECT_FLOAT_EQ(findWidget(root, "leftBtn")->getScale(), 0.8f);

    // Lists and pages hold their children as items and pages, in file order.
    auto* list = findWidgetAs<ListView>(root, "proplist");
    ASSERT_EQ(list->getItems().size(), 5u);
    EXPECT_EQ(list->getDirection(), ListDirection::HORIZONTAL);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(list->getItem(i)->getName(), "item" + std::to_string(i));
    // Horizontal items run from the left, 80 wide with 10 between.
    EXPECT_FLOAT_EQ(list->getItem(1)->getBoundingBox().getMinX(), 90.f);
    auto* pages = findWidgetAs<PageView>(root, "catPages");
    ASSERT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getPage(1)->getName(), "page1");
    // The fixture is clean: nothing was logged about it.
    EXPECT_FALSE(logContains("ui layout"));
}

TEST_F(UiLayoutReaderTest, LookupFindsWidgetsAnywhereBelowANode) {
    // Depth first: the first "icon" is the one of the first item.
    Widget* icon = findWidget(root, "icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getParent()->getName(), "item0");
    // From a given node only its own subtree is searched.
    Widget* item3 = findWidget(root, "item3");
    EXPECT_EQ(findWidget(item3, "icon")->getParent(), item3);
    EXPECT_EQ(findWidget(item3, "lock"), nullptr);
    EXPECT_NE(findWidget(findWidget(root, "item4"), "lock"), nullptr);
    // The node itself counts; missing names and wrong kinds give null.
    EXPECT_EQ(findWidget(item3, "item3"), item3);
    EXPECT_EQ(findWidget(root, "nothing"), nullptr);
    EXPECT_EQ(findWidgetAs<Button>(root, "board"), nullptr);
    // Paths follow names down, skipping levels; each step searches below the previous widget only.
    EXPECT_EQ(findWidgetByPath(root, "item3/icon"), findWidget(item3, "icon"));
    EXPECT_EQ(findWidgetByPath(root, "root/catboard/page1/star")->getParent()->getName(), "page1");
    EXPECT_EQ(findWidgetByPath(root, "barBack/energyBar"), findWidget(root, "energyBar"));
    EXPECT_EQ(findWidgetByPath(root, "item3/lock"), nullptr);
    EXPECT_EQ(findWidgetByPath(root, "item3/item3"), nullptr);
    EXPECT_EQ(findWidgetByPath(root, "item3//icon"), nullptr);
    EXPECT_EQ(findWidgetByPath(root, ""), nullptr);
    // A plain node with the name is not a widget; the search goes on past it.
    Node* plain = Node::create();
    plain->setName("okBtn");
    scene->addChild(plain);
    EXPECT_EQ(findWidget(scene, "okBtn"), findWidget(root, "okBtn"));
    // Widgets inside plain nodes are found too.
    Widget* deep = Widget::create();
    deep->setName("deep");
    plain->addChild(deep);
    EXPECT_EQ(findWidget(scene, "deep"), deep);
}

TEST_F(UiLayoutReaderTest, CloneIsDeepAndIndependent) {
    Widget* item = findWidget(root, "item0");
    int taps = 0;
    item->setTouchCallback([&taps](Widget*, TouchEventType t) {
        if (t == TouchEventType::ENDED) ++taps;
    });
    Widget* copy = item->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, item);
    EXPECT_EQ(copy->getName(), "item0");
    EXPECT_EQ(copy->getContentSize(), item->getContentSize());
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_TRUE(copy->hasTouchCallback());
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    auto* number = findWidgetAs<Text>(copy, "propnumber");
    ASSERT_NE(number, nullptr);
    EXPECT_NE(number, findWidget(item, "propnumber"));
    EXPECT_EQ(number->getString(), "3");
    expectNear(number->getPosition(), findWidget(item, "propnumber")->getPosition());
    auto* copyIcon = findWidgetAs<ImageView>(copy, "icon");
    ASSERT_NE(copyIcon, nullptr);
    EXPECT_EQ(copyIcon->getSpriteFrame(), findWidgetAs<ImageView>(item, "icon")->getSpriteFrame());
    // Changing the copy leaves the original alone.
    number->setString("9");
    copyIcon->loadTexture("prop_saoba.png");
    EXPECT_EQ(findWidgetAs<Text>(item, "propnumber")->getString(), "3");
    EXPECT_EQ(findWidgetAs<ImageView>(item, "icon")->getImage().name, "prop_caihong.png");

    // The copied callback works for the copy once it is on the stage.
    copy->setPosition(200, 700);
    scene->addChild(copy, 50);
    auto* events = Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(TouchPhase::Began, 0, {240, 745});
    events->dispatchTouch(TouchPhase::Ended, 0, {240, 745});
    EXPECT_EQ(taps, 1);

    // A list clones with its own items.
    auto* list = findWidgetAs<ListView>(root, "proplist");
    auto* listCopy = dynamic_cast<ListView*>(list->clone());
    ASSERT_NE(listCopy, nullptr);
    ASSERT_EQ(listCopy->getItems().size(), 5u);
    EXPECT_NE(listCopy->getItem(0), list->getItem(0));
    EXPECT_EQ(listCopy->getDirection(), ListDirection::HORIZONTAL);
    EXPECT_FLOAT_EQ(listCopy->getItem(1)->getBoundingBox().getMinX(), 90.f);
    listCopy->removeAllItems();
    EXPECT_EQ(list->getItems().size(), 5u);
    // A page view clones with its pages.
    auto* pagesCopy = dynamic_cast<PageView*>(findWidget(root, "catPages")->clone());
    ASSERT_NE(pagesCopy, nullptr);
    EXPECT_EQ(pagesCopy->getPageCount(), 2u);
}

class UiLayoutReaderBadInputTest : public enginetest::EngineTest {};

TEST_F(UiLayoutReaderBadInputTest, BrokenFilesGiveNullWithAClearLogLine) {
    struct Case {
        const char* json;
        const char* logged;
    };
    const Case cases[] = {
        {"{ \"root\": { \"type\": \"Layout\" ", "not valid JSON"},
        {"[1, 2]", "no \"root\" widget object"},
        {"{ \"designSize\": [480, 800] }", "no \"root\" widget object"},
        {"{ \"root\": { \"name\": \"r\", \"type\": \"Spinner\" } }", "unknown type 'Spinner'"},
        {"{ \"root\": { \"name\": \"r\" } }", "no \"type\""},
        {"{ \"root\": \"Layout\" }", "no \"root\" widget object"},
    };
    for (const Case& c : cases) {
        clearLog();
        EXPECT_EQ(LayoutReader::loadFromString(c.json, "bad.ExportJson"), nullptr) << c.json;
        EXPECT_TRUE(logContains(c.logged)) << c.json;
        EXPECT_TRUE(logContains("bad.ExportJson")) << c.json;
    }
    clearLog();
    EXPECT_EQ(LayoutReader::load("res/ui/no_such_layout.ExportJson"), nullptr);
    EXPECT_TRUE(logContains("ui layout not found: res/ui/no_such_layout.ExportJson"));
}

TEST_F(UiLayoutReaderBadInputTest, BadWidgetsAndFieldsAreSkippedTheRestLoads) {
    const char* json = R"({
      "root": { "name": "r", "type": "Layout", "size": [100, 100], "children": [
        { "name": "ghost", "type": "Slider" },
        { "type": 5 },
        7,
        { "name": "pos", "type": "Widget", "position": "middle", "scale": [1, 2, 3], "tag": 1.5, "visible": 0,
          "opacity": 300, "color": [255, 0], "size": [-5, 4], "flavour": "mint" },
        { "name": "img", "type": "ImageView", "image": "no_such_frame.png" },
        { "name": "btn", "type": "Button", "image": { "frame": "x", "file": "y" }, "title": 12 },
        { "name": "list", "type": "ListView", "direction": "diagonal", "children": { "name": "x" } },
        { "name": "bar", "type": "LoadingBar", "percent": "full", "direction": "up" },
        { "name": "ok", "type": "Widget", "position": [10, 20] }
      ] } })";
    clearLog();
    Widget* root = LayoutReader::loadFromString(json, "mixed.ExportJson");
    ASSERT_NE(root, nullptr);
    // The unknown kind and the widgets without a usable type are gone; everything else is there.
    EXPECT_EQ(findWidget(root, "ghost"), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 6u);
    Widget* pos = findWidget(root, "pos");
    ASSERT_NE(pos, nullptr);
    // Bad fields keep their defaults.
    expectNear(pos->getPosition(), {0, 0});
    EXPECT_FLOAT_EQ(pos->getScaleY(), 1.f);
    EXPECT_EQ(pos->getTag(), -1);
    EXPECT_TRUE(pos->isVisible());
    EXPECT_EQ(pos->getOpacity(), 255);
    EXPECT_EQ(pos->getColor(), Color3B::WHITE);
    EXPECT_EQ(pos->getContentSize(), Size());
    EXPECT_NE(findWidgetAs<ImageView>(root, "img"), nullptr);
    EXPECT_EQ(findWidgetAs<ImageView>(root, "img")->getSpriteFrame(), nullptr);
    EXPECT_EQ(findWidgetAs<ListView>(root, "list")->getDirection(), ListDirection::VERTICAL);
    EXPECT_FLOAT_EQ(findWidgetAs<LoadingBar>(root, "bar")->getPercent(), 100.f);
    expectNear(findWidget(root, "ok")->getPosition(), {10, 20});
    // Each problem is named in the log.
    for (const char* s : {"unknown type 'Slider'", "field 'position' should be", "field 'scale' should be",
                          "field 'tag' should be", "field 'visible' should be", "field 'opacity' should be 0..255",
                          "field 'color' should be", "field 'size' should be", "unknown field 'flavour'",
                          "sprite frame not found: no_such_frame.png", "field 'image' should be",
                          "field 'title' should be", "field 'direction' should be", "field 'children' should be",
                          "field 'percent' should be", "a widget must be an object"})
        EXPECT_TRUE(logContains(s)) << s;
}

TEST_F(UiLayoutReaderBadInputTest, DeepNestingIsCutOffNotFollowed) {
    std::string json = "{ \"root\": ";
    const int depth = 200;
    for (int i = 0; i < depth; ++i) json += "{ \"name\": \"n" + std::to_string(i) + "\", \"type\": \"Widget\", \"children\": [";
    for (int i = 0; i < depth; ++i) json += "] }";
    json += " }";
    clearLog();
    Widget* root = LayoutReader::loadFromString(json, "deep.ExportJson");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(findWidget(root, "n64"), nullptr);
    EXPECT_EQ(findWidget(root, "n65"), nullptr);
    EXPECT_TRUE(logContains("nested too deep"));
}

// Layout files are parsed once and kept: every load still builds a tree of its own, and a file whose
// text changed is read anew.
TEST_F(UiLayoutReaderBadInputTest, ALayoutReadAgainBuildsItsOwnTreeAndAChangedFileIsReadAnew) {
    std::string path = std::string(PAWPOP_BINARY_DIR) + "/layout_again.ExportJson";
    auto write = [&](const char* name) {
        std::ofstream(path) << R"({ "root": { "name": "r", "type": "Layout", "size": [100, 100], "children": [
            { "name": ")" << name << R"(", "type": "Widget", "position": [10, 20] } ] } })";
    };
    write("first");
    Widget* a = LayoutReader::load(path);
    Widget* b = LayoutReader::load(path);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    ASSERT_NE(findWidget(a, "first"), nullptr);
    ASSERT_NE(findWidget(b, "first"), nullptr);
    EXPECT_NE(findWidget(a, "first"), findWidget(b, "first"));
    findWidget(a, "first")->setPosition(Vec2(50, 60));
    expectNear(findWidget(b, "first")->getPosition(), Vec2(10, 20));
    write("second");
    Widget* c = LayoutReader::load(path);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(findWidget(c, "first"), nullptr);
    EXPECT_NE(findWidget(c, "second"), nullptr);
}
