#include "engine/Ref.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
RefDestroyedHook g_destroyedHook = nullptr;
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

void setRefDestroyedHook(RefDestroyedHook hook) { g_destroyedHook = hook; }

Ref::~Ref() {
    if (g_destroyedHook) g_destroyedHook(this);
}

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::add(this);
    return this;
}

void ReleasePool::add(Ref* ref) { pool().push_back(ref); }

void ReleasePool::drain() {
    // A release may autorelease more objects; swap so those wait for the next drain.
    std::vector<Ref*> current;
    current.swap(pool());
    for (Ref* r : current) r->release();
    current.clear();
    if (pool().empty()) pool().swap(current);  // keep the capacity: a steady frame allocates nothing
}

std::size_t ReleasePool::size() { return pool().size(); }

}  // namespace engine
