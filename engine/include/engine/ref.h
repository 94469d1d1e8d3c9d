#pragma once
// Reference counting for engine objects, with an auto-release pool drained once per frame.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Base of every shared engine object. Starts with one reference owned by its creator.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Takes one more reference.
    void retain();
    // Drops one reference; the object deletes itself at zero.
    void release();
    // Hands the creator's reference to the current auto-release pool; returns this.
    Ref* autorelease();
    // Current number of references.
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

// Holds auto-released objects until the end of the frame.
class AutoreleasePool {
public:
    // The one pool of the game thread.
    static AutoreleasePool& instance();
    // Takes ownership of one reference of `obj` until the next drain.
    void add(Ref* obj);
    // Releases everything added since the last drain (called once per frame).
    void drain();
    // Objects waiting for the next drain.
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer for Ref objects: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

// Makes a new object with `new`, and auto-releases it; returns nullptr when init() fails.
// T must provide bool init(Args...).
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

} // namespace engine
