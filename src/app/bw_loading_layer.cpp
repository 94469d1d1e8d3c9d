#include "app/bw_loading_layer.h"

#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "config/bw_config.h"
#include "engine/bmfont.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/ui/layout_reader.h"

using namespace engine;

namespace {
// Milliseconds of each loading frame spent drawing the sheets' pictures ahead of their first use, so
// the loading screen keeps its frame rate and the screens after it never wait for a picture.
constexpr double kPictureBudgetMs = 6.0;
// Frames from the last sheet to the start scene: 1.5 s at 60 frames a second. Counted in frames, not
// in time, so that a run with the same seed and input always leaves the loading screen at the same
// frame, however fast the pictures decode.
constexpr int kFramesAfterSheets = 90;
// The frames before the last two that take over the pictures still left, an equal share each (the
// last two build the start scene and make its first drawing ready).
constexpr int kTakeFrames = 20;
constexpr int kFirstTakeFrame = kFramesAfterSheets - 2 - kTakeFrames;

// Bitmap fonts and pictures outside the sprite sheets that the start screen, the level map and every
// level show at once: decoded on the loading thread with the sheets, so that no screen decodes one in
// its first frame.
const char* const kFonts[] = {"res/number.fnt", "res/fonts/ui_text.fnt", "res/ui/uiRes/common/no1_0.fnt"};
const char* const kPictures[] = {"res/yinxiaoui-7.png", "res/particles/star.png",
                                 "res/particles/snowflake.png", "res/particles/spark.png", "res/ditu_5.png"};
// The level map's layout: built once while loading and dropped, so that the map's first visit finds
// its file parsed and what its widgets make on first use made.
constexpr const char* kMapLayout = "res/ui/levelMapLayer.ExportJson";
} // namespace

bwLoadingLayer* bwLoadingLayer::create() { return createAutoreleased<bwLoadingLayer>(); }

bwLoadingLayer::~bwLoadingLayer() {
    if (startScene_) startScene_->release();
}

bool bwLoadingLayer::init() {
    if (!Layer::init()) return false;
    sheetIndex = 0;
    frameCount = 0;
    return true;
}

bool bwLoadingLayer::start() {
    // The picture is larger than the design area: all of it shows, its sky and meadow rows going on to
    // a taller screen's edges, with the game's backdrop beside it in a wide window.
    Node* bg = bwAutoFitBgLayer::getFittedBgFile("res/loading_bg.png");
    if (!bg) return false;
    addChild(bg, -3);
    bwAutoFitBgLayer::setWindowBackdrop();
    Scene* scene = Scene::create();
    scene->addChild(this);
    Director::getInstance()->runWithScene(scene);
    bwMainControl::getInst()->initResourse();
    return true;
}

void bwLoadingLayer::onEnter() {
    Layer::onEnter();
    for (const char* font : kFonts) BMFont::prefetch(font);
    for (const char* picture : kPictures) TextureCache::getInstance()->prefetch(picture);
    scheduleUpdate();
    schedule([this](float) { loadPictures(); }, "loadPictures");
}

void bwLoadingLayer::loadPictures() {
    size_t left = SpriteFrameCache::getInstance()->loadFrames(kPictureBudgetMs);
    if (left == 0 && sheetsLoaded) unschedule("loadPictures");
}

void bwLoadingLayer::update(float dt) {
    if (sheetsLoaded) {
        ++framesAfterSheets;
        finishStep();
        if (framesAfterSheets == kFramesAfterSheets) enterMainScene(dt);
        return;
    }
    if (frameCount < 6) {
        ++frameCount;
        return;
    }
    bwConfig* config = bwMainControl::getInst()->getConfig();
    if (config && config->preLoadPlist(sheetIndex)) {
        ++sheetIndex;
    } else {
        sheetsLoaded = true;
        framesAfterSheets = 0;
    }
    frameCount = 0;
    ++frameCount;
}

void bwLoadingLayer::finishStep() {
    const int step = framesAfterSheets - kFirstTakeFrame;
    if (step < 0) return;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (step == 0) {
        // From here on each frame takes its share, waiting for the loading thread where it must.
        unschedule("loadPictures");
        for (const char* font : kFonts) BMFont::load(font);
        for (const char* picture : kPictures) TextureCache::getInstance()->addImage(picture);
    }
    if (step < kTakeFrames) {
        size_t framesLeft = static_cast<size_t>(kTakeFrames - step);
        frames->loadNextFrames((frames->framesToLoad() + framesLeft - 1) / framesLeft);
    } else if (step == kTakeFrames) {
        startScene_ = bwMainControl::getInst()->buildStartScene();
        if (startScene_) startScene_->retain();
        ui::LayoutReader::load(kMapLayout);  // auto-released: dropped at the end of this frame
    } else if (step == kTakeFrames + 1) {
        Director::getInstance()->prepareScene(startScene_);
    }
}

void bwLoadingLayer::enterMainScene(float) {
    // Whatever is still to load (frames added by the start scene) is loaded before the first screen needs it.
    SpriteFrameCache::getInstance()->loadAllFrames();
    retain();  // removing the scene's child may drop the last reference
    Scene* built = startScene_;
    startScene_ = nullptr;
    if (Node* p = getParent()) p->removeFromParent();
    if (built) {
        bwMainControl::getInst()->showStartScene(built);
        built->release();
    } else {
        bwMainControl::getInst()->toStartScene();
    }
    release();
}
