// contactsheet: review pictures drawn by the engine's software canvas.
//
//   contactsheet sheet <repo-root> <out.png>
//       every frame of the sprite sheets listed in res/gameconfig "plists", each in a cell with its name
//       under it (res/fonts/ui_text.fnt), on one PNG.
//   contactsheet shot <repo-root> <layout.ExportJson> <out.png> <width> <height> [bg=<frame>] [show=<a,b>]
//       the layout, loaded by the engine's layout reader, on a screen of width x height pixels with the
//       480 x 800 design area fitted as the game's menus do (whole and centred). bg= puts a sprite frame
//       stretched over the screen behind it (the scene's background); show= makes the named widgets
//       visible (views the game shows later, such as a continue panel or one board of a dialog).
//       hide=<a,b> hides widgets the same way.
//       fit=width: the design space is 480 wide and as tall as the screen (the level map and the level);
//       pin=<a,b> then puts those widgets at the top of that space, as the game does with its top bars.
//       map=<panel> lays the level map's 13 background pieces into that panel; scroll=<y> moves it down by y.
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"
#include "platform/canvas.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

const char* const kFont = "res/fonts/ui_text.fnt";

// The sheet files named by res/gameconfig "plists" (the file allows comments).
std::vector<std::string> sheetList(const std::string& root) {
    std::ifstream in(root + "/res/gameconfig");
    std::stringstream text;
    text << in.rdbuf();
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    Json::Value doc;
    std::string err;
    std::string s = text.str();
    std::vector<std::string> out;
    if (!r->parse(s.data(), s.data() + s.size(), &doc, &err) || !doc["plists"].isArray()) {
        std::fprintf(stderr, "contactsheet: res/gameconfig has no \"plists\" list: %s\n", err.c_str());
        return out;
    }
    for (const Json::Value& v : doc["plists"])
        if (v.isString()) out.push_back(v.asString());
    return out;
}

// Frame names of one sheet file, in file order.
std::vector<std::string> framesOf(const std::string& root, const std::string& sheet) {
    std::ifstream in(root + "/" + sheet);
    Json::Value doc;
    std::vector<std::string> out;
    Json::CharReaderBuilder b;
    std::string err;
    if (!Json::parseFromStream(b, in, &doc, &err) || !doc["frames"].isObject()) return out;
    for (const std::string& name : doc["frames"].getMemberNames()) out.push_back(name);
    return out;
}

void startDirector(int width, int height, float designW, float designH) {
    Director* d = Director::getInstance();
    d->reset();
    auto view = std::make_unique<View>("contactsheet");
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view->setDesignResolutionSize(designW, designH, ResolutionPolicy::NO_BORDER);
    d->setView(std::move(view));
}

bool drawTo(Scene* scene, int width, int height, const std::string& out, Color4B background) {
    Director* d = Director::getInstance();
    d->runWithScene(scene);
    d->mainLoop(0);  // the scene takes effect
    auto canvas = makeSoftwareCanvas(width, height);
    if (!canvas) {
        std::fprintf(stderr, "contactsheet: no software canvas\n");
        return false;
    }
    canvas->clear(background);
    d->drawScene(*canvas);
    Image img;
    if (!canvas->readPixels(img) || !writePng(out, img)) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", out.c_str());
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), width, height);
    return true;
}

// Every frame in a cell of kCell x kCell design units, scaled down to fit, its name below.
int sheetMode(const std::string& root, const std::string& out) {
    constexpr float kCell = 150, kPicture = 112, kColumns = 12;
    std::vector<std::pair<std::string, std::string>> frames;  // sheet, frame
    for (const std::string& sheet : sheetList(root)) {
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
            std::fprintf(stderr, "contactsheet: sheet %s does not load\n", sheet.c_str());
            continue;
        }
        for (const std::string& f : framesOf(root, sheet)) frames.emplace_back(sheet, f);
    }
    int rows = static_cast<int>(std::ceil(frames.size() / kColumns));
    float w = kCell * kColumns, h = kCell * rows;
    startDirector(static_cast<int>(w), static_cast<int>(h), w, h);
    Scene* scene = Scene::create();
    int missing = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        float cx = kCell * (i % static_cast<int>(kColumns)) + kCell / 2;
        float top = h - kCell * (i / static_cast<int>(kColumns));
        // A checker cell so that white and transparent pictures show.
        auto* cell = ColorLayer::create(((i / 12 + i) % 2) ? Color4B{70, 74, 84, 255} : Color4B{58, 62, 72, 255},
                                        kCell, kCell);
        cell->setPosition(cx - kCell / 2, top - kCell);
        scene->addChild(cell);
        if (Sprite* s = Sprite::createWithSpriteFrameName(frames[i].second)) {
            Size sz = s->getContentSize();
            float scale = std::min(1.0f, kPicture / std::max(1.0f, std::max(sz.width, sz.height)));
            s->setScale(scale);
            s->setPosition(cx, top - 8 - kPicture / 2);
            scene->addChild(s);
        } else {
            ++missing;
        }
        std::string caption = frames[i].second;
        if (Label* l = Label::createWithBMFont(kFont, caption, TextHAlignment::CENTER, kCell * 2.4f)) {
            l->setScale(0.42f);
            l->setPosition(cx, top - kCell + 16);
            scene->addChild(l);
        }
    }
    std::printf("%zu frames from %zu sheets, %d not drawable\n", frames.size(), sheetList(root).size(), missing);
    return drawTo(scene, static_cast<int>(w), static_cast<int>(h), out, {40, 40, 48, 255}) && missing == 0 ? 0 : 1;
}

// One layout on a width x height screen, the 480 x 800 design area kept whole and centred.
// Splits "a,b,c".
std::vector<std::string> splitNames(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) if (!part.empty()) out.push_back(part);
    return out;
}

int shotMode(const std::string& root, const std::string& layout, const std::string& out, int width, int height,
             const std::string& background, const std::vector<std::string>& show, bool fixedWidth,
             const std::vector<std::string>& pinned, const std::vector<std::string>& hide,
             const std::string& mapPanel, float scrollY) {
    const float W = 480, H = 800;
    float sx = width / W, sy = height / H;
    float designW, designH, ox = 0, oy = 0;
    if (fixedWidth) {
        // The map and the level: the design space is 480 wide and as tall as the screen's shape allows.
        designW = W;
        designH = height * W / width;
    } else {
        // The menus: the design area enlarged to the screen's shape, the 480 x 800 area whole in its middle.
        float scale = sx > sy ? sx / sy : sy / sx;
        designW = W * scale;
        designH = H * scale;
        if (sx > sy) ox = W * (scale - 1) / 2, oy = (H * scale - H) / 2;
        else ox = (W * scale - W) / 2, oy = H * (scale - 1) / 2;
    }
    TextureCache::getInstance()->setContentScale(std::min(sx, sy));
    for (const std::string& sheet : sheetList(root)) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    startDirector(width, height, designW, designH);
    Scene* scene = Scene::create();
    ui::Widget* w = ui::LayoutReader::load(layout);
    if (!w) {
        std::fprintf(stderr, "contactsheet: layout %s does not load\n", layout.c_str());
        return 1;
    }
    if (!background.empty()) {
        if (Sprite* bg = Sprite::createWithSpriteFrameName(background)) {
            Size b = bg->getContentSize();
            bg->setScale(designW / b.width, designH / b.height);
            bg->setPosition(designW / 2, designH / 2);
            scene->addChild(bg);
        } else {
            std::fprintf(stderr, "contactsheet: no frame %s\n", background.c_str());
        }
    }
    int rc = 0;
    for (const std::string& name : show) {
        ui::Widget* v = ui::findWidget(w, name);
        if (!v) {
            std::fprintf(stderr, "contactsheet: no widget %s to show\n", name.c_str());
            rc = 1;
            continue;
        }
        v->setVisible(true);
    }
    for (const std::string& name : hide) {
        if (ui::Widget* v = ui::findWidget(w, name)) v->setVisible(false);
        else std::fprintf(stderr, "contactsheet: no widget %s to hide\n", name.c_str()), rc = 1;
    }
    for (const std::string& name : pinned) {  // placed at the top of the screen, as the game does
        if (ui::Widget* v = ui::findWidget(w, name)) v->setPositionY(designH);
        else std::fprintf(stderr, "contactsheet: no widget %s to pin\n", name.c_str()), rc = 1;
    }
    if (!mapPanel.empty()) {
        // The level map's backgrounds, as the map lays them: 13 pieces of 800 bottom up, piece i showing
        // "ditu_<i mod 5 + 1>.png" except every fifth, which is the picture file res/ditu_5.png.
        ui::Widget* page = ui::findWidget(w, mapPanel);
        if (!page) {
            std::fprintf(stderr, "contactsheet: no widget %s for the map\n", mapPanel.c_str());
            return 1;
        }
        for (int i = 0; i < 13; ++i) {
            Sprite* piece = i % 5 == 4 ? Sprite::create("res/ditu_5.png")
                                       : Sprite::createWithSpriteFrameName("ditu_" + std::to_string(i % 5 + 1) + ".png");
            if (!piece) continue;
            piece->setAnchorPoint(Vec2(0, 0));
            piece->setPosition(0, 800.0f * i);
            page->addChild(piece, i % 5 == 4 ? 1 : 0);
        }
        page->setPositionY(page->getPositionY() - scrollY);
    }
    w->setPosition(w->getPosition().x + ox, w->getPosition().y + oy);
    scene->addChild(w);
    if (rc) return rc;
    return drawTo(scene, width, height, out, {24, 28, 40, 255}) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (!(mode == "sheet" && argc == 4) && !(mode == "shot" && argc >= 7)) {
        std::fprintf(stderr,
                     "usage: contactsheet sheet <repo-root> <out.png>\n"
                     "       contactsheet shot <repo-root> <layout.ExportJson> <out.png> <width> <height> [bg=<frame>] "
                     "[show=<a,b>] [hide=<a,b>] [fit=width] [pin=<a,b>] [map=<panel>] [scroll=<y>]\n");
        return 2;
    }
    std::string root = argv[2];
    FileUtils::getInstance()->setSearchPaths({root});
    setLogEcho(std::getenv("CONTACTSHEET_VERBOSE") != nullptr);
    std::string background;
    std::vector<std::string> show, pinned, hide;
    bool fixedWidth = false;
    std::string mapPanel;
    float scrollY = 0;
    for (int i = 7; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("bg=", 0) == 0) background = a.substr(3);
        else if (a.rfind("show=", 0) == 0) show = splitNames(a.substr(5));
        else if (a.rfind("hide=", 0) == 0) hide = splitNames(a.substr(5));
        else if (a.rfind("pin=", 0) == 0) pinned = splitNames(a.substr(4));
        else if (a == "fit=width") fixedWidth = true;
        else if (a.rfind("map=", 0) == 0) mapPanel = a.substr(4);
        else if (a.rfind("scroll=", 0) == 0) scrollY = std::strtof(a.c_str() + 7, nullptr);
        else std::fprintf(stderr, "contactsheet: unknown option %s\n", a.c_str());
    }
    int rc = mode == "sheet" ? sheetMode(root, argv[3])
                             : shotMode(root, argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]), background, show,
                                        fixedWidth, pinned, hide, mapPanel, scrollY);
    for (const std::string& line : logLines()) std::fprintf(stderr, "log: %s\n", line.c_str());
    Director::getInstance()->reset();
    return rc;
}
