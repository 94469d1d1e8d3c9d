/*
 * Hands a fixed list of resource paths to the engine's file layer, each path serving as both the
 * alias and its target. LaunchHooks::onLaunch calls FileInfoInit before GameInit, so the names are
 * registered by the time the main control is created and initialised.
 */
#include "app/file_info_init.h"

#include "engine/file_utils.h"

namespace {
// The resources the game opens by name: configuration files, bitmap fonts, the loading picture,
// sprite sheets and animations. Each is registered under its own name.
const char* const kResourcePaths[] = {
    "res/config",
    "res/gameconfig",
    "res/jiangliconfig",
    "res/wujinconfig",
    "res/number.fnt",
    "res/ui/uiRes/common/no1_0.fnt",
    "res/fonts/ui_text.fnt",
    "res/loading_bg.png",
    "res/ditu_5.png",
    "res/yinxiaoui-7.png",
    "res/zhengba_shuoming.png",
    "res/sheets/bubbles.json",
    "res/sheets/ui.json",
    "res/sheets/effects.json",
    "res/sheets/map.json",
    "res/sheets/cats.json",
    "res/sheets/game.json",
    "res/anim/littlecat.ExportJson",
    "res/anim/NewAnimation.ExportJson",
    "res/keyfly.ExportJson",
    "res/anim/cat0.ExportJson",
    "res/anim/cat1.ExportJson",
    "res/anim/cat2.ExportJson",
    "res/anim/cat3.ExportJson",
    "res/anim/cat4.ExportJson",
    "res/starsflash.plist",
    "res/starFlash.plist",
    "res/mytest2.plist",
    "res/snowdown.plist",
    "res/ui/gameLayer.ExportJson",
    "res/ui/levelMapLayer.ExportJson",
    "res/ui/startLayer.ExportJson",
};
// Adding or removing a path stops the build until the count here is changed too, so the list
// cannot change size unnoticed.
static_assert(sizeof kResourcePaths / sizeof kResourcePaths[0] == 32, "the launch registers 32 paths");
} // namespace

void FileInfoInit() {
    auto* files = engine::FileUtils::getInstance();
    for (const char* path : kResourcePaths) files->addFilenameAlias(path, path);
}
