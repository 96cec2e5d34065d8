#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// Intrusive reference count. A new object starts at 1; the release that reaches 0 deletes it.
// Objects made by `create` are autoreleased: whoever wants them past the frame retains them.
class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    // Hands one reference to the release pool, dropped at the end of the current frame step.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned refCount_ = 1;
};

// Two-phase construction: runs `init` on a freshly allocated object and autoreleases it. A null
// object or a failed init gives null, and the object is deleted. Used by every `create`.
template <typename T, typename Init>
T* finishCreate(T* object, Init&& init) {
    if (object && init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Called from ~Ref so the scheduler, action manager and dispatcher can forget a dying target.
// The director installs it; null while no director exists.
using RefDestroyedHook = void (*)(Ref*);
void setRefDestroyedHook(RefDestroyedHook hook);

// The release pool, drained once per frame step by the director (and by tests).
class ReleasePool {
public:
    static void add(Ref* ref);
    static void drain();
    static std::size_t size();
};

// Retains what it holds; for game code that keeps an engine object beyond the frame.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : ptr_(p) { if (ptr_) ptr_->retain(); }
    RefPtr(const RefPtr& o) : ptr_(o.ptr_) { if (ptr_) ptr_->retain(); }
    RefPtr(RefPtr&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
    ~RefPtr() { if (ptr_) ptr_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(ptr_, o.ptr_); return *this; }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(ptr_, o.ptr_); }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const RefPtr& o) const { return ptr_ == o.ptr_; }
    bool operator!=(const RefPtr& o) const { return ptr_ != o.ptr_; }

private:
    T* ptr_ = nullptr;
};

}  // namespace engine
