#pragma once
// Engine-internal: decodes picture files on a loading thread, so that a loading screen keeps drawing
// while its big pictures are rasterised. The pixels are handed back on the game thread.
#include "engine/texture.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class ImageLoader {
public:
    ImageLoader() = default;
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;
    // Queues a file to decode at a pixel size (as decodeImageFile takes it) under `key`; nothing when
    // that key is queued, being decoded or decoded already.
    void request(const std::string& key, const std::string& fullPath, int pixelWidth, int pixelHeight);
    // True once the picture of `key` is decoded and waiting to be taken.
    bool isDone(const std::string& key) const;
    // Takes the decoded picture of `key`, waiting for it when it is still on its way. False when the key
    // was never requested; `ok` tells whether the file could be decoded, `error` why not.
    bool take(const std::string& key, Image& out, bool& ok, std::string& error);
    // Stops after the picture being decoded and drops what is queued (the program ends).
    void stop();

private:
    struct Job {
        std::string key, path;
        int width, height;
    };
    struct Result {
        Image image;
        bool ok;
        std::string error;
    };
    void work();
    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    std::deque<Job> queue_;
    std::unordered_set<std::string> waiting_;  // queued or being decoded
    std::unordered_map<std::string, Result> done_;
    std::thread worker_;
    bool working_ = false;
};

} // namespace engine
