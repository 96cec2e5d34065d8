#pragma once

namespace engine {
class Sprite;
}

// What the owner of an InfiniteScrollLayer hears of its band.
class InfiniteScrollProtocol {
public:
    virtual ~InfiniteScrollProtocol() = default;
    // The sprite has just been given the picture of file `index`.
    virtual void onInfiniteScrollPrepareFrame(int index, engine::Sprite* sprite) {}
    virtual void onInfiniteScrollStepEnd() {}
    virtual void onInfiniteScrollStepBegin() {}
    // The file list was used up and starts again; `cycle` is the pass that ended.
    virtual void onInfiniteScrollCycleEnd(int cycle) {}
};
