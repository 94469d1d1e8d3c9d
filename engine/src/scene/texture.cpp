/*
 * Turns picture files into textures and keeps them by key for sharing. addImage returns a stored
 * texture if there is one; otherwise it takes the pixels from the loader, or decodes them itself,
 * and stores the result with a reference of the cache's own. prefetch, isReady and addImage derive
 * their keys through sourceOf, so an SVG has to be requested with the same rounded design size
 * each time to be matched. The hooks report a newly stored texture and the id of a destroyed one.
 */
#include "engine/texture.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "scene/image_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
TextureReleaseHook g_releaseHook = nullptr;
TextureLoadHook g_loadHook = nullptr;
uint64_t g_nextId = 1;

// Only s is lowered, so suffix must be given in lower case: ".SVG" matches ".svg" but not the
// reverse.
bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) return false;
    return std::equal(s.end() - static_cast<long>(n), s.end(), suffix,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
} // namespace

void setTextureReleaseHook(TextureReleaseHook hook) { g_releaseHook = hook; }
void setTextureLoadHook(TextureLoadHook hook) { g_loadHook = hook; }

Texture* Texture::createWithImage(Image image, Size contentSize) {
    auto* t = new Texture();
    t->id_ = g_nextId++;
    if (contentSize.width <= 0 || contentSize.height <= 0)
        contentSize = Size(static_cast<float>(image.width), static_cast<float>(image.height));
    t->contentSize_ = contentSize;
    t->image_ = std::move(image);
    const std::vector<uint8_t>& px = t->image_.pixels;
    bool opaque = !px.empty();
    // Looks at every fourth byte from index 3, the alpha values, and stops at the first that is
    // not 255. An image without pixels counts as not opaque.
    for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
    t->opaque_ = opaque;
    t->autorelease();
    return t;
}

Texture::~Texture() {
    if (g_releaseHook) g_releaseHook(id_);
}

TextureCache::TextureCache() : loader_(std::make_unique<ImageLoader>()) {}
TextureCache::~TextureCache() = default;

TextureCache* TextureCache::getInstance() {
    // The instance is never deleted, so its destructor does not run at exit and the loader has to
    // be stopped by the handler.
    static TextureCache* cache = [] {
        auto* c = new TextureCache();
        // A picture still being decoded when the program ends must not outlive the libraries it uses.
        std::atexit([] { TextureCache::getInstance()->stopLoading(); });
        return c;
    }();
    return cache;
}

TextureCache::Source TextureCache::sourceOf(const std::string& path, Size designSize) const {
    // SVGs drawn at different sizes are different textures; a PNG is one picture whatever its size.
    Source s{path, endsWith(path, ".svg"), 0, 0};
    // With a content scale of 2, an SVG at 100 by 50 gets "@100x50" added to its key and is
    // rasterised at 200 by 100 pixels.
    if (s.svg && designSize.width > 0) {
        s.key += "@" + std::to_string(static_cast<int>(std::lround(designSize.width))) + "x" +
                 std::to_string(static_cast<int>(std::lround(designSize.height)));
        // Zero stands for no requested size, so a tiny picture is raised to at least one pixel.
        s.pixelWidth = std::max(1, static_cast<int>(std::lround(designSize.width * contentScale_)));
        s.pixelHeight = std::max(1, static_cast<int>(std::lround(designSize.height * contentScale_)));
    }
    return s;
}

void TextureCache::prefetch(const std::string& path, Size designSize) {
    Source src = sourceOf(path, designSize);
    if (textures_.count(src.key)) return;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return;  // addImage says so
    loader_->request(src.decodeKey(), full, src.pixelWidth, src.pixelHeight);
}

bool TextureCache::isReady(const std::string& path, Size designSize) const {
    Source src = sourceOf(path, designSize);
    return textures_.count(src.key) || loader_->isDone(src.decodeKey());
}

void TextureCache::stopLoading() { loader_->stop(); }

Texture* TextureCache::addImage(const std::string& path, Size designSize) {
    Source src = sourceOf(path, designSize);
    // A PNG's key leaves out the design size, so the content size from its first load holds for
    // later callers too.
    if (auto it = textures_.find(src.key); it != textures_.end()) return it->second;

    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("texture not found: %s", path.c_str());
        return nullptr;
    }
    Image img;
    bool ok = false;
    std::string why;
    // A prefetch is optional: when the loader has nothing to hand over, the picture is decoded
    // here before the call returns.
    if (loader_->take(src.decodeKey(), img, ok, why)) {
        if (!ok && !why.empty()) log("%s", why.c_str());
    } else {
        ok = decodeImageFile(full, src.pixelWidth, src.pixelHeight, img);
    }
    if (!ok || img.width <= 0 || img.height <= 0) {
        log("texture unreadable: %s", path.c_str());
        return nullptr;
    }
    Size content = designSize;
    if (content.width <= 0) {
        // Natural size: an SVG's own size is rasterised at the content scale, a PNG is one unit per pixel.
        content = src.svg ? Size(img.width / contentScale_, img.height / contentScale_)
                          : Size(static_cast<float>(img.width), static_cast<float>(img.height));
    }
    Texture* t = Texture::createWithImage(std::move(img), content);
    t->setPath(path);
    // createWithImage returns an autoreleased texture; this reference is the cache's own, and
    // removal gives it back.
    t->retain();
    textures_[src.key] = t;
    if (g_loadHook) g_loadHook(t);
    return t;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return;
    // Drops only the cache's reference: a frame that retained the texture keeps it alive, and the
    // release hook runs when the last reference goes.
    it->second->release();
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    for (auto& [k, t] : textures_) t->release();
    textures_.clear();
}

} // namespace engine
