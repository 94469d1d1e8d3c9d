/*
 * Decodes pictures one at a time on a worker thread that lives only while jobs are queued. A key
 * moves from waiting_ to done_, where its result, failed or not, stays until take() removes it.
 * One mutex guards this shared state and is released during decoding.
 */
#include "scene/image_loader.h"

namespace engine {

ImageLoader::~ImageLoader() { stop(); }

void ImageLoader::request(const std::string& key, const std::string& fullPath, int w, int h) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.count(key) || done_.count(key)) return;
    queue_.push_back({key, fullPath, w, h});
    waiting_.insert(key);
    if (working_) return;
    // The thread ends when the queue is empty; the next request starts another one.
    if (worker_.joinable()) worker_.join();
    working_ = true;
    worker_ = std::thread([this] { work(); });
}

void ImageLoader::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Result r;
        r.ok = decodeImageFile(job.path, job.width, job.height, r.image, &r.error);
        lock.lock();
        // Both sets change under one lock, so a waiting take() never finds the key in neither and
        // gives up.
        waiting_.erase(job.key);
        done_[job.key] = std::move(r);
        decoded_.notify_all();
    }
    // Cleared under the lock that saw the queue empty, so no request is stranded; work() never
    // locks again, so request() can join while holding the mutex.
    working_ = false;
    decoded_.notify_all();
    lock.unlock();
    endDecodingOnThisThread();
}

bool ImageLoader::isDone(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_.count(key) != 0;
}

bool ImageLoader::take(const std::string& key, Image& out, bool& ok, std::string& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!waiting_.count(key) && !done_.count(key)) return false;
    decoded_.wait(lock, [&] { return done_.count(key) != 0 || !waiting_.count(key); });
    auto it = done_.find(key);
    if (it == done_.end()) return false;  // dropped by stop()
    out = std::move(it->second.image);
    ok = it->second.ok;
    error = std::move(it->second.error);
    done_.erase(it);
    return true;
}

void ImageLoader::stop() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Job& j : queue_) waiting_.erase(j.key);
        queue_.clear();
        // Joined outside the lock, because work() needs the mutex to store its last result.
        worker = std::move(worker_);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> lock(mutex_);
    decoded_.notify_all();
}

} // namespace engine
