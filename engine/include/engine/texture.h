#pragma once
// Textures (decoded pictures) and the cache that loads them once by path.
#include "engine/math.h"
#include "engine/ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// RGBA pixels, rows top to bottom, 4 bytes a pixel (straight alpha).
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// A picture ready to draw. Its content size is in design units; its pixel size may be larger (crisp SVG).
class Texture : public Ref {
public:
    // A texture from decoded pixels drawn at `contentSize` design units (pixel size when zero).
    static Texture* createWithImage(Image image, Size contentSize = {});
    ~Texture() override;
    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    // Size in design units.
    const Size& getContentSize() const { return contentSize_; }
    const Image& getImage() const { return image_; }
    // Every pixel fully opaque: a renderer may copy it without blending.
    bool isOpaque() const { return opaque_; }
    // Unique id, so renderers can keep their own copy of the pixels.
    uint64_t getId() const { return id_; }
    // Path it was loaded from (empty for made ones).
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }

private:
    Texture() = default;
    Image image_;
    Size contentSize_;
    uint64_t id_ = 0;
    bool opaque_ = false;
    std::string path_;
};

// Called with a texture id when the texture dies (renderers drop their copies).
using TextureReleaseHook = void (*)(uint64_t id);
void setTextureReleaseHook(TextureReleaseHook hook);
// Called with each picture the cache loads from a file, so that a renderer makes its copy of the
// pixels then (a loading screen spreads that over its frames) rather than on the first drawing.
using TextureLoadHook = void (*)(const Texture* texture);
void setTextureLoadHook(TextureLoadHook hook);

// Decodes PNG and SVG files; SVG is rasterised at `pixelWidth` × `pixelHeight` (0 keeps the aspect).
// Why a file failed goes to `error` when given (any thread may decode), else to the log.
// Provided by the platform layer.
bool decodeImageFile(const std::string& fullPath, int pixelWidth, int pixelHeight, Image& out,
                     std::string* error = nullptr);
// Frees what decoding kept for the calling thread (its last error text); a decoding thread calls it
// before it ends. Provided by the platform layer.
void endDecodingOnThisThread();
// Writes RGBA pixels as a PNG file. Provided by the platform layer.
bool writePng(const std::string& path, const Image& image);

class ImageLoader;

// Loads each picture once. SVGs are rasterised for the current content scale.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    static TextureCache* getInstance();
    // The texture of a file (found through the search paths), drawn at `designSize` (its natural size when zero).
    // Null, with a log line, when the file is missing or unreadable.
    Texture* addImage(const std::string& path, Size designSize = {});
    // Starts decoding the picture addImage(path, designSize) needs on a loading thread, so that a
    // loading screen keeps drawing meanwhile; addImage then takes the decoded pixels (waiting for them
    // if they are still on their way) instead of decoding the file itself.
    void prefetch(const std::string& path, Size designSize = {});
    // True when addImage(path, designSize) would not decode: loaded, or decoded and waiting.
    bool isReady(const std::string& path, Size designSize = {}) const;
    // Stops the loading thread, dropping what it has not started (the program ends).
    void stopLoading();
    // A texture already loaded, or null.
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    // Window pixels per design unit: SVGs are rasterised at that density.
    void setContentScale(float s) { contentScale_ = s; }
    float getContentScale() const { return contentScale_; }

private:
    struct Source {
        std::string key;   // what the texture is kept under
        bool svg;
        int pixelWidth, pixelHeight;  // rasterising size (0: natural)
        // What the loading thread decodes: the picture at its pixel size.
        std::string decodeKey() const {
            return key + "|" + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight);
        }
    };
    Source sourceOf(const std::string& path, Size designSize) const;
    std::unordered_map<std::string, Texture*> textures_;  // retained
    float contentScale_ = 1;
    std::unique_ptr<ImageLoader> loader_;
};

} // namespace engine
