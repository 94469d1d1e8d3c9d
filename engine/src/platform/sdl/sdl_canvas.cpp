#include "platform/sdl/sdl_canvas.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::vector<SdlCanvas*>& canvases() {
    static std::vector<SdlCanvas*> v;
    return v;
}
void forgetEverywhere(uint64_t id) {
    for (SdlCanvas* c : canvases()) c->forget(id);
}
} // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SDL_Surface* ownedSurface) : renderer_(renderer), surface_(ownedSurface) {
    canvases().push_back(this);
    setTextureReleaseHook(&forgetEverywhere);
}

SdlCanvas::~SdlCanvas() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
    auto& v = canvases();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (surface_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

void SdlCanvas::forget(uint64_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

SDL_Texture* SdlCanvas::textureFor(const Texture* t) {
    auto it = textures_.find(t->getId());
    if (it != textures_.end()) return it->second;
    const Image& img = t->getImage();
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!tex) {
        log("texture upload failed (%dx%d): %s", img.width, img.height, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, img.pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    textures_[t->getId()] = tex;
    return tex;
}

bool SdlCanvas::tryPlainCopy(SDL_Texture* tex, const Texture* t, const Vertex* v, int n, const int* idx, int ni,
                             bool cover) {
    // A quad that is a rectangle in the window (turned by any angle, mirrored or not, but not skewed) is
    // drawn as one copy. The software renderer does that several times faster than triangles, and SDL's
    // own rectangle shortcut for triangles mishandles turned pictures, so only skewed quads go as triangles.
    if (n != 4 || ni != 6) return false;
    float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y;  // the picture's bottom edge
    float fx = v[3].x - v[0].x, fy = v[3].y - v[0].y;  // its left edge
    float w = std::sqrt(ex * ex + ey * ey), h = std::sqrt(fx * fx + fy * fy);
    if (w < 0.01f || h < 0.01f) return true;  // nothing to draw
    if (std::fabs(ex * fx + ey * fy) > 0.001f * w * h) return false;                      // not a right angle
    if (std::fabs(v[2].x - (v[1].x + fx)) > 0.05f || std::fabs(v[2].y - (v[1].y + fy)) > 0.05f) return false;
    // Window y points down, so a clockwise turn on screen is a positive angle, as SDL expects.
    float angle = std::atan2(ey, ex);
    float cs = std::cos(-angle), sn = std::sin(-angle);
    float cx = (v[0].x + v[2].x) / 2, cy = (v[0].y + v[2].y) / 2;
    // Undo the turn: the corners then form an upright rectangle centred on (cx, cy).
    float ux[4], uy[4];
    for (int i = 0; i < 4; ++i) {
        float dx = v[i].x - cx, dy = v[i].y - cy;
        ux[i] = cx + dx * cs - dy * sn;
        uy[i] = cy + dx * sn + dy * cs;
    }
    // Texture coordinates seen at the left/right and top/bottom edges decide the flips.
    bool zeroLeft = ux[0] <= ux[1], zeroBottom = uy[0] >= uy[3];
    float uLeft = zeroLeft ? v[0].u : v[1].u, uRight = zeroLeft ? v[1].u : v[0].u;
    float vTop = zeroBottom ? v[3].v : v[0].v, vBottom = zeroBottom ? v[0].v : v[3].v;
    int flip = SDL_FLIP_NONE;
    if (uLeft > uRight) flip |= SDL_FLIP_HORIZONTAL;
    if (vTop > vBottom) flip |= SDL_FLIP_VERTICAL;
    float umin = std::min(uLeft, uRight), umax = std::max(uLeft, uRight);
    float vmin = std::min(vTop, vBottom), vmax = std::max(vTop, vBottom);
    const Image& img = t->getImage();
    SDL_Rect src{static_cast<int>(std::lround(umin * img.width)), static_cast<int>(std::lround(vmin * img.height)),
                 static_cast<int>(std::lround((umax - umin) * img.width)),
                 static_cast<int>(std::lround((vmax - vmin) * img.height))};
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    SDL_SetTextureColorMod(tex, v[0].r, v[0].g, v[0].b);
    SDL_SetTextureAlphaMod(tex, v[0].a);
    double degrees = angle * 180.0 / 3.14159265358979;
    if (std::fabs(degrees) < 0.01) degrees = 0;
    // The renderer's turned copies mask their corners themselves, so a turned cover stays a copy too.
    if (cover) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

void SdlCanvas::drawTriangles(const Texture* texture, const Vertex* v, int n, const int* idx, int ni,
                              BlendMode blend) {
    // Nothing of it on the frame (a bubble row far above the screen, a falling bubble below it):
    // not handed to the renderer at all.
    if (n > 0 && width_ > 0) {
        float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, v[i].x);
            x1 = std::max(x1, v[i].x);
            y0 = std::min(y0, v[i].y);
            y1 = std::max(y1, v[i].y);
        }
        if (x1 < 0 || y1 < 0 || x0 > float(width_) || y0 > float(height_)) return;
    }
    SDL_Texture* tex = texture ? textureFor(texture) : nullptr;
    if (texture && !tex) return;
    ++drawCalls_;
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    bool sameColour = true;
    for (int i = 1; i < n; ++i)
        if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a) sameColour = false;
    // An opaque picture drawn at full opacity covers what is below: copied without blending, which the
    // software renderer does several times faster (a full-screen background is most of a frame).
    bool cover = tex && blend == BlendMode::Normal && texture->isOpaque() && sameColour && v[0].a == 255;
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
        if (sameColour && tryPlainCopy(tex, texture, v, n, idx, ni, cover)) return;
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    scratch_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        scratch_[static_cast<size_t>(i)] = {{v[i].x, v[i].y}, {v[i].r, v[i].g, v[i].b, v[i].a}, {v[i].u, v[i].v}};
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), n, idx, ni);
}

void SdlCanvas::applyClip() {
    if (clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    else SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SdlCanvas::pushClip(const Rect& r) {
    SDL_Rect c{static_cast<int>(std::floor(r.getMinX())), static_cast<int>(std::floor(r.getMinY())),
               static_cast<int>(std::ceil(r.size.width)), static_cast<int>(std::ceil(r.size.height))};
    if (!clips_.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&clips_.back(), &c, &both)) both = {0, 0, 0, 0};
        c = both;
    }
    clips_.push_back(c);
    applyClip();
}

void SdlCanvas::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlCanvas::clear(Color4B c) {
    drawCalls_ = 0;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlCanvas::present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

Size SdlCanvas::size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool SdlCanvas::readPixels(Image& out) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) == 0;
}

std::unique_ptr<Canvas> makeSoftwareCanvas(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("software canvas failed: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log("software renderer failed: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_unique<SdlCanvas>(r, s);
}

} // namespace engine
