#include "platform/sdl/sdl_canvas.h"

#include "engine/log.h"
#include "platform/sdl/sdl_tinted_copy.h"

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
void uploadEverywhere(const Texture* t) {
    for (SdlCanvas* c : canvases()) c->upload(t);
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// What is left of `box` outside `cover`, as up to four bands (above, below, left and right of it);
// false when the cover does not reach into the box.
bool outside(const SDL_Rect& box, const SDL_Rect& cover, std::vector<SDL_Rect>& out) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&box, &cover, &in)) return false;
    int bx1 = box.x + box.w, by1 = box.y + box.h, ix1 = in.x + in.w, iy1 = in.y + in.h;
    if (in.y > box.y) out.push_back({box.x, box.y, box.w, in.y - box.y});
    if (iy1 < by1) out.push_back({box.x, iy1, box.w, by1 - iy1});
    if (in.x > box.x) out.push_back({box.x, in.y, in.x - box.x, in.h});
    if (ix1 < bx1) out.push_back({ix1, in.y, bx1 - ix1, in.h});
    return true;
}

// Opaque pictures hiding earlier drawings: a few are enough (the full-screen backgrounds).
constexpr size_t kMaxCovers = 8;
// Pixels a drawing may reach beyond its corners (edge smoothing of turned copies).
constexpr int kBoxMargin = 3;
// Copies from this size on are cut around the covers above them.
constexpr int kMinCutPixels = 64 * 64;
} // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SDL_Surface* ownedSurface) : renderer_(renderer), surface_(ownedSurface) {
    canvases().push_back(this);
    setTextureReleaseHook(&forgetEverywhere);
    setTextureLoadHook(&uploadEverywhere);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    setPlainDrawing(false);
}

SdlCanvas::~SdlCanvas() {
    scaled_.reset();
    veils_.reset();
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
    auto& v = canvases();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (surface_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

void SdlCanvas::setPlainDrawing(bool plain) {
    flush();
    plain_ = plain;
    // A graphics card scales for free and samples better from the picture itself.
    if (!plain && software_) {
        if (!scaled_) scaled_ = std::make_unique<ScaledPictures>(renderer_);
    } else {
        scaled_.reset();
    }
    if (!plain && software_ && surface_) {
        if (!veils_) veils_ = std::make_unique<Veils>();
    } else {
        veils_.reset();
    }
}

void SdlCanvas::forget(uint64_t id) {
    bool known = textures_.count(id) != 0;
    if (!known) return;
    // The frame's drawings may still name its copies.
    flush();
    if (scaled_) scaled_->forget(id);
    auto it = textures_.find(id);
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

bool SdlCanvas::plainCopy(Command& c, const Texture* t, const Vertex* v, int n, int ni) {
    // A quad that is a rectangle in the window (turned by any angle, mirrored or not, but not skewed) is
    // drawn as one copy. The software renderer does that several times faster than triangles, and SDL's
    // own rectangle shortcut for triangles mishandles turned pictures, so only skewed quads go as triangles.
    if (n != 4 || ni != 6) return false;
    float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y;  // the picture's bottom edge
    float fx = v[3].x - v[0].x, fy = v[3].y - v[0].y;  // its left edge
    float w = std::sqrt(ex * ex + ey * ey), h = std::sqrt(fx * fx + fy * fy);
    if (w < 0.01f || h < 0.01f) {  // nothing to draw
        c.copy = false;
        c.vertexCount = 0;
        return true;
    }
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
    c.copy = true;
    c.src = {static_cast<int>(std::lround(umin * img.width)), static_cast<int>(std::lround(vmin * img.height)),
             static_cast<int>(std::lround((umax - umin) * img.width)),
             static_cast<int>(std::lround((vmax - vmin) * img.height))};
    c.dst = {cx - w / 2, cy - h / 2, w, h};
    c.flip = flip;
    double degrees = angle * 180.0 / 3.14159265358979;
    if (std::fabs(degrees) < 0.01) degrees = 0;
    c.angle = degrees;
    return true;
}

bool SdlCanvas::veilRect(Command& c, const Vertex* v, int n, const int* idx, int ni) {
    // A plain colour quad drawn as the scene's quads are (two triangles 0-1-2 and 0-2-3) whose sides run
    // along the pixel grid: it covers exactly the pixels whose centres lie inside it, so it can be laid
    // on the pixels directly. Sides off the whole pixel are left to the renderer.
    static const int quadOrder[6] = {0, 1, 2, 0, 2, 3};
    if (n != 4 || ni != 6 || !idx || !std::equal(idx, idx + 6, quadOrder)) return false;
    float x0 = std::min({v[0].x, v[1].x, v[2].x, v[3].x}), x1 = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
    float y0 = std::min({v[0].y, v[1].y, v[2].y, v[3].y}), y1 = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
    constexpr float kSlack = 0.01f;  // a corner this near a side is on it
    uint8_t corners = 0;
    for (int i = 0; i < 4; ++i) {
        bool left = std::fabs(v[i].x - x0) <= kSlack, right = std::fabs(v[i].x - x1) <= kSlack;
        bool top = std::fabs(v[i].y - y0) <= kSlack, bottom = std::fabs(v[i].y - y1) <= kSlack;
        if (left == right || top == bottom) return false;  // not a rectangle along the grid
        corners = static_cast<uint8_t>(corners | (right ? 1 : 0) << (2 * i) | (bottom ? 2 : 0) << (2 * i));
    }
    // A side inside the frame must lie on a pixel border; one outside it is cut to the frame anyway.
    auto side = [](float at, int frameEnd, int& out) {
        constexpr float kOnBorder = 0.05f;
        if (at <= 0) out = 0;
        else if (at >= static_cast<float>(frameEnd)) out = frameEnd;
        else if (std::fabs(at - std::round(at)) <= kOnBorder) out = static_cast<int>(std::lround(at));
        else return false;
        return true;
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!side(x0, width_, left) || !side(x1, width_, right) || !side(y0, height_, top) || !side(y1, height_, bottom))
        return false;
    SDL_Rect area{left, top, right - left, bottom - top};
    if (c.clip >= 0) {
        SDL_Rect in = area;
        if (!SDL_IntersectRect(&in, &clipRects_[static_cast<size_t>(c.clip)], &area)) area = {0, 0, 0, 0};
    }
    c.veil = true;
    c.corners = corners;
    c.box = area;
    c.r = v[0].r;
    c.g = v[0].g;
    c.b = v[0].b;
    c.a = v[0].a;
    return true;
}

void SdlCanvas::useScaledPicture(Command& c, const Texture* t) {
    // An upright copy at another size than its piece of the picture: the renderer would stretch it
    // again every frame (into a scratch picture, then blend that). The stretched piece is kept instead
    // and copied as it is, which gives the same pixels. A copy cut by a clip inside the frame is left
    // to the renderer: it stretches only the part that shows, which rounds differently.
    if (!scaled_ || c.angle != 0 || c.flip != SDL_FLIP_NONE) return;
    SDL_Rect whole{0, 0, t->getPixelsWide(), t->getPixelsHigh()};
    if (!contains(whole, c.src) || c.src.w <= 0 || c.src.h <= 0) return;
    // Where the renderer puts the copy: its corner and size cut to whole pixels.
    SDL_Rect final{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                   static_cast<int>(c.dst.h)};
    if (final.w <= 0 || final.h <= 0 || (final.w == c.src.w && final.h == c.src.h)) return;
    bool inFrame = contains(SDL_Rect{0, 0, width_, height_}, final);
    if (inFrame && c.clip >= 0 && !contains(clipRects_[static_cast<size_t>(c.clip)], final)) return;
    // A tinted copy without blending (the window backdrop) keeps its tint in the stretched picture too,
    // so that it is a straight copy.
    SDL_Color tint{255, 255, 255, 255};
    if (c.blend == SDL_BLENDMODE_NONE && c.a == 255) tint = {c.r, c.g, c.b, 255};
    SDL_Texture* stretched = scaled_->find(t, c.src, final.w, final.h, tint, frame_);
    if (!stretched) return;
    if (tint.r != 255 || tint.g != 255 || tint.b != 255) c.r = c.g = c.b = 255;
    c.tex = stretched;
    c.kept = true;
    c.src = {0, 0, final.w, final.h};
    c.dst.w = static_cast<float>(final.w);
    c.dst.h = static_cast<float>(final.h);
}

void SdlCanvas::drawTriangles(const Texture* texture, const Vertex* v, int n, const int* idx, int ni,
                              BlendMode blend) {
    if (n <= 0) return;
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    // Nothing of it on the frame (a bubble row far above the screen, a falling bubble below it):
    // not handed to the renderer at all.
    if (width_ > 0 && (x1 < 0 || y1 < 0 || x0 > float(width_) || y0 > float(height_))) return;
    Command c{};
    c.clip = clipStack_.empty() ? -1 : clipStack_.back();
    // The pixels it may touch: its corners' box, a little wider, inside the frame.
    int bx0 = static_cast<int>(std::floor(x0)) - kBoxMargin, by0 = static_cast<int>(std::floor(y0)) - kBoxMargin;
    int bx1 = static_cast<int>(std::ceil(x1)) + kBoxMargin, by1 = static_cast<int>(std::ceil(y1)) + kBoxMargin;
    if (width_ > 0) {
        bx0 = std::max(bx0, 0);
        by0 = std::max(by0, 0);
        bx1 = std::min(bx1, width_);
        by1 = std::min(by1, height_);
    }
    c.box = {bx0, by0, bx1 - bx0, by1 - by0};
    if (c.clip >= 0) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&clipRects_[static_cast<size_t>(c.clip)], &c.box, &both)) return;  // clipped away
    }
    SDL_Texture* tex = texture ? textureFor(texture) : nullptr;
    if (texture && !tex) return;
    if (!preparing_) ++drawCalls_;
    c.tex = tex;
    c.blend = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    bool sameColour = true;
    for (int i = 1; i < n; ++i)
        if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a) sameColour = false;
    if (tex && sameColour && plainCopy(c, texture, v, n, ni)) {
        if (!c.copy) return;  // too thin to show
        c.r = v[0].r;
        c.g = v[0].g;
        c.b = v[0].b;
        c.a = v[0].a;
        // An opaque picture drawn at full opacity covers what is below: copied without blending, which
        // the software renderer does several times faster (a full-screen background is most of a frame).
        // The renderer's turned copies mask their corners themselves, so a turned cover stays a copy too.
        if (blend == BlendMode::Normal && texture->isOpaque() && v[0].a == 255) {
            c.blend = SDL_BLENDMODE_NONE;
            c.cover = c.angle == 0 && c.flip == SDL_FLIP_NONE;
        }
        c.source = texture;
        useScaledPicture(c, texture);
        if (!preparing_) commands_.push_back(c);
        return;
    }
    if (preparing_) return;  // its picture is uploaded: that is all triangles need ahead
    c.copy = false;
    if (!tex && veils_ && blend == BlendMode::Normal && sameColour && width_ > 0 && veilRect(c, v, n, idx, ni)) {
        if (c.box.w > 0 && c.box.h > 0) commands_.push_back(c);
        return;
    }
    c.r = c.g = c.b = c.a = 255;
    c.firstVertex = static_cast<int>(vertices_.size());
    c.vertexCount = n;
    for (int i = 0; i < n; ++i)
        vertices_.push_back({{v[i].x, v[i].y}, {v[i].r, v[i].g, v[i].b, v[i].a}, {v[i].u, v[i].v}});
    c.firstIndex = idx ? static_cast<int>(indices_.size()) : -1;
    c.indexCount = ni;
    if (idx) indices_.insert(indices_.end(), idx, idx + ni);
    commands_.push_back(c);
}

SDL_Rect SdlCanvas::coverRect(const Command& c) const {
    // The pixels the copy writes: the renderer cuts its corner and size to whole pixels.
    SDL_Rect r{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
               static_cast<int>(c.dst.h)};
    SDL_Rect frame{0, 0, width_, height_}, out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &frame, &out)) return {0, 0, 0, 0};
    if (c.clip >= 0) {
        SDL_Rect in = out;
        if (!SDL_IntersectRect(&in, &clipRects_[static_cast<size_t>(c.clip)], &out)) return {0, 0, 0, 0};
    }
    return out;
}

bool SdlCanvas::blendDirectly(const Command& c) {
    // A tinted or faded upright copy at its own size, in a frame whose pixels the canvas holds.
    if (!surface_ || plain_ || !software_ || !c.source || c.blend != SDL_BLENDMODE_BLEND || c.angle != 0 ||
        c.flip != SDL_FLIP_NONE)
        return false;
    if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) return false;  // the renderer's plain copy is quick
    if (static_cast<int>(c.dst.w) != c.src.w || static_cast<int>(c.dst.h) != c.src.h) return false;
    // Where the renderer puts it: its corner cut to whole pixels, inside the frame and the clip.
    SDL_Rect placed{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), c.src.w, c.src.h}, visible = coverRect(c);
    if (visible.w <= 0 || visible.h <= 0) return true;
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    if (c.kept) {
        // The store's stretched copies are the renderer's own pictures, which it lets us read.
        void* p = nullptr;
        if (SDL_LockTexture(c.tex, nullptr, &p, &pitch) != 0) return false;
        SDL_UnlockTexture(c.tex);
        pixels = static_cast<const uint8_t*>(p);
    } else {
        const Image& img = c.source->getImage();
        SDL_Rect whole{0, 0, img.width, img.height};
        if (!contains(whole, c.src) || img.pixels.size() < static_cast<size_t>(img.width) * img.height * 4) return false;
        pitch = img.width * 4;
        pixels = img.pixels.data() + static_cast<size_t>(c.src.y) * pitch + static_cast<size_t>(c.src.x) * 4;
    }
    // Whatever the renderer still holds goes to the pixels first.
    SDL_RenderFlush(renderer_);
    blendTintedCopy(pixels, pitch, {placed.x, placed.y}, surface_, visible, {c.r, c.g, c.b, c.a});
    return true;
}

void SdlCanvas::run(const Command& c, int& clip, bool whole) {
    if (whole && c.copy && blendDirectly(c)) return;
    if (c.clip != clip) {
        clip = c.clip;
        SDL_RenderSetClipRect(renderer_, clip < 0 ? nullptr : &clipRects_[static_cast<size_t>(clip)]);
    }
    const int* idx = c.firstIndex < 0 ? nullptr : indices_.data() + c.firstIndex;
    if (c.copy) {
        SDL_SetTextureBlendMode(c.tex, c.blend);
        SDL_SetTextureColorMod(c.tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.tex, c.a);
        SDL_RenderCopyExF(renderer_, c.tex, &c.src, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
    } else if (c.tex) {
        SDL_SetTextureBlendMode(c.tex, c.blend);
        SDL_SetTextureColorMod(c.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.tex, 255);
        SDL_RenderGeometry(renderer_, c.tex, vertices_.data() + c.firstVertex, c.vertexCount, idx, c.indexCount);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, c.blend);
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data() + c.firstVertex, c.vertexCount, idx, c.indexCount);
    }
}

size_t SdlCanvas::runVeils(size_t first) {
    // Veils drawn one after the other over the same pixels (a dialog's darkening over another's) are laid
    // in one pass. Returns the last drawing taken.
    const SDL_Rect& area = commands_[first].box;
    layers_.clear();
    size_t last = first;
    for (size_t i = first; i < commands_.size(); ++i) {
        if (skip_[i]) continue;
        const Command& c = commands_[i];
        if (!c.veil || !SDL_RectEquals(&c.box, &area)) break;
        layers_.push_back({{c.r, c.g, c.b, c.a}, c.corners});
        last = i;
    }
    // Whatever the renderer still holds goes to the pixels first.
    SDL_RenderFlush(renderer_);
    if (veils_->apply(surface_, area, layers_.data(), static_cast<int>(layers_.size()))) return last;
    // No table: the renderer draws them as the quads they are.
    for (size_t i = first; i <= last; ++i) {
        if (skip_[i]) continue;
        const Command& c = commands_[i];
        SDL_Vertex q[4];
        for (int k = 0; k < 4; ++k) {
            bool right = (c.corners >> (2 * k)) & 1, bottom = (c.corners >> (2 * k + 1)) & 1;
            q[k] = {{static_cast<float>(right ? c.box.x + c.box.w : c.box.x), static_cast<float>(bottom ? c.box.y + c.box.h : c.box.y)},
                    {c.r, c.g, c.b, c.a},
                    {0, 0}};
        }
        static const int order[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, q, 4, order, 6);
    }
    return last;
}

void SdlCanvas::flush() {
    if (!cleared_ && commands_.empty()) return;
    // Walking back from the last drawing, whatever lies wholly under an opaque copy drawn after it
    // would be painted over: it is left out.
    size_t n = commands_.size();
    skip_.assign(n, 0);
    trims_.assign(n, {0, -1});
    pieces_.clear();
    covers_.clear();
    for (size_t i = plain_ ? 0 : n; i-- > 0;) {
        const Command& c = commands_[i];
        bool hidden = std::any_of(covers_.begin(), covers_.end(), [&](const SDL_Rect& r) { return contains(r, c.box); });
        if (hidden) {
            skip_[i] = 1;
            ++hidden_;
            continue;
        }
        // A large copy at its own size that covers partly hide is drawn only around the one hiding most
        // of it (the backdrop around a design area that leaves bands): cutting a plain copy keeps its pixels.
        bool ownSize = c.copy && c.angle == 0 && c.flip == SDL_FLIP_NONE && static_cast<int>(c.dst.w) == c.src.w &&
                       static_cast<int>(c.dst.h) == c.src.h && c.box.w * c.box.h >= kMinCutPixels;
        const SDL_Rect* best = nullptr;
        long bestArea = 0;
        for (const SDL_Rect& r : covers_) {
            SDL_Rect in;
            if (!ownSize || !SDL_IntersectRect(&c.box, &r, &in)) continue;
            long area = static_cast<long>(in.w) * in.h;
            if (area > bestArea) {
                best = &r;
                bestArea = area;
            }
        }
        size_t first = pieces_.size();
        if (best && outside(c.box, *best, pieces_))
            trims_[i] = {static_cast<int>(first), static_cast<int>(pieces_.size() - first)};
        if (c.cover && covers_.size() < kMaxCovers) {
            SDL_Rect r = coverRect(c);
            if (r.w > 0 && r.h > 0) covers_.push_back(r);
        }
    }
    if (cleared_) {
        SDL_Rect frame{0, 0, width_, height_};
        bool hidden = std::any_of(covers_.begin(), covers_.end(), [&](const SDL_Rect& r) { return contains(r, frame); });
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (!hidden) {
            SDL_SetRenderDrawColor(renderer_, clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a);
            SDL_RenderClear(renderer_);
        }
        cleared_ = false;
    }
    int clip = -1;
    for (size_t i = 0; i < n; ++i) {
        if (skip_[i]) continue;
        const Command& c = commands_[i];
        if (c.veil) {
            i = runVeils(i);
            clip = -2;
            continue;
        }
        if (trims_[i].second < 0) {
            run(c, clip);
            continue;
        }
        for (int k = 0; k < trims_[i].second; ++k) {
            SDL_Rect piece = pieces_[static_cast<size_t>(trims_[i].first + k)], cut = piece;
            if (c.clip >= 0 && !SDL_IntersectRect(&piece, &clipRects_[static_cast<size_t>(c.clip)], &cut)) continue;
            SDL_RenderSetClipRect(renderer_, &cut);
            int own = c.clip;  // already cut to the piece
            run(c, own, false);
        }
        clip = -2;  // the next drawing sets its own clip again
    }
    if (clip != -1) SDL_RenderSetClipRect(renderer_, nullptr);
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void SdlCanvas::pushClip(const Rect& r) {
    // Every pixel the rectangle touches: from its floored corner to its ceiled far edge (a ceiled width
    // from a floored corner would drop the last column when the corner is not on a whole pixel).
    const int left = static_cast<int>(std::floor(r.getMinX())), top = static_cast<int>(std::floor(r.getMinY()));
    SDL_Rect c{left, top, static_cast<int>(std::ceil(r.getMaxX())) - left,
               static_cast<int>(std::ceil(r.getMaxY())) - top};
    if (!clipStack_.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&clipRects_[static_cast<size_t>(clipStack_.back())], &c, &both)) both = {0, 0, 0, 0};
        c = both;
    }
    clipStack_.push_back(static_cast<int>(clipRects_.size()));
    clipRects_.push_back(c);
}

void SdlCanvas::popClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void SdlCanvas::clear(Color4B c) {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    clipRects_.clear();
    clipStack_.clear();
    drawCalls_ = 0;
    hidden_ = 0;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    clearColour_ = c;
    cleared_ = true;
    ++frame_;
    if (scaled_) scaled_->age(frame_);
}

void SdlCanvas::present() {
    flush();
    if (!surface_) SDL_RenderPresent(renderer_);
}

Size SdlCanvas::size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool SdlCanvas::readPixels(Image& out) {
    flush();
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
