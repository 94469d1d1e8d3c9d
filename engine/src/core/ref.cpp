/*
 * Counts references: release deletes the object when the count reaches zero, and autorelease
 * leaves one release to the pool's next drain.
 */
#include "engine/ref.h"

#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() { ++refCount_; }

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* obj) { objects_.push_back(obj); }

void AutoreleasePool::drain() {
    // Releasing may auto-release more objects (destructors creating things): loop until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Taken out first, because a release may call add, and growing objects_ would break a loop
        // running over it.
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
    }
}

} // namespace engine
