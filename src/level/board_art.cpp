/*
 * Turns a frame name into a sprite, drawing a plain picture in memory when the frame cache lacks
 * the name. That picture is cached under the same name, so later requests take the early return
 * and neither draw nor log again while it stays there. Bubble sprites and ensureFrame both go
 * through boardSprite, which also records each name it had to draw.
 */
#include "level/board_art.h"

#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

std::vector<std::string>& missingNames()
{
    static std::vector<std::string> names;
    return names;
}

// A plain colour for a stand-in bubble of this kind, from its number.
engine::Color3B standInColour(int kind)
{
    static const engine::Color3B colours[] = {{200, 200, 200}, {230, 60, 60}, {60, 170, 230}, {250, 210, 40},
                                              {120, 200, 60}, {190, 90, 220}, {250, 140, 40}, {240, 120, 170}};
    // Entry 0, the grey, serves kind 0 (names that are not bubbles) and numbers outside 1 to 8.
    if (kind >= 1 && kind <= 7) return colours[kind];
    if (kind == 8) return {255, 200, 0};
    return colours[0];
}

// A disc (round) or a square of one colour, `size` pixels wide, with a darker rim.
engine::Texture* makeStandIn(engine::Color3B c, int size, bool round)
{
    engine::Image img;
    img.width = img.height = size;
    img.pixels.assign(size_t(size) * size * 4, 0);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Distance from the centre to the pixel's middle; the larger axis gives a square. At
            // size 48, r is 24, so edge pixels at 23.5, 22.5 and 21.5 exceed 21 and form the rim.
            float d = round ? std::sqrt(dx * dx + dy * dy) : std::max(std::fabs(dx), std::fabs(dy));
            if (d > r) continue;
            bool rim = d > r - 3;
            uint8_t* p = &img.pixels[(size_t(y) * size + x) * 4];
            p[0] = rim ? c.r / 2 : c.r;
            p[1] = rim ? c.g / 2 : c.g;
            p[2] = rim ? c.b / 2 : c.b;
            p[3] = round ? 255 : 160;
        }
    return engine::Texture::createWithImage(std::move(img));
}

} // namespace

engine::Sprite* boardSprite(const std::string& name, float standInSize)
{
    auto* cache = engine::SpriteFrameCache::getInstance();
    if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) return engine::Sprite::createWithSpriteFrame(frame);

    // Missing frame: draw a stand-in once and keep it in the cache under the frame's name.
    int kind = 0;
    bool isBubble = std::sscanf(name.c_str(), "bubble_%d.png", &kind) == 1;
    // Sizes below 4, zero and negatives included, become 4 pixels.
    int px = std::max(4, int(standInSize));
    engine::Texture* tex = makeStandIn(standInColour(kind), px, isBubble);
    engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(tex);

    // Without a frame the caller still gets an empty sprite; the name is not recorded, so the next
    // request tries again.
    if (!frame) return engine::Sprite::create();
    cache->addSpriteFrame(frame, name);
    missingNames().push_back(name);
    engine::log("board: frame %s is missing, drawn as a stand-in", name.c_str());
    return engine::Sprite::createWithSpriteFrame(frame);
}

engine::Sprite* bubbleSprite(int kind)
{
    char name[32];
    std::snprintf(name, sizeof name, "bubble_%d.png", kind);
    return boardSprite(name, 48.0f);
}

const std::vector<std::string>& standInFrames() { return missingNames(); }

std::string ensureFrame(const std::string& name, float standInSize)
{
    if (!engine::SpriteFrameCache::getInstance()->hasSpriteFrame(name)) {
        engine::Sprite* s = boardSprite(name, standInSize);
        (void)s;  // auto-released; the stand-in frame stays in the cache
    }
    return name;
}
