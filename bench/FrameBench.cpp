// One frame step of a 2,000-node tree with 200 running actions and 50 schedules: time per frame and
// heap allocations per steady frame (global operator new is counted in this binary).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/View.h"

namespace {
// Counts calls to the operator new forms replaced below. It is atomic because another thread may
// allocate at the same moment.
std::atomic<unsigned long> g_allocations{0};
}

// A request for 0 bytes asks malloc for 1, since malloc(0) may return null and that would be taken
// for exhausted memory and throw.
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, which does the counting, so one array allocation counts once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// The delete forms here end in free because the replaced new forms take their memory from malloc;
// the two sides must change together.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;

namespace {

// A long-running move, standing for any interval action.
class Drift : public IntervalAction {
public:
    static Drift* create(float d) {
        auto* a = new Drift();
        a->initWithDuration(d);
        a->autorelease();
        return a;
    }
    Drift* clone() const override { return create(getDuration()); }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        node_ = target;
        start_ = target->getPosition();
    }
    // Works from start_ instead of adding to the current position, so a step does not depend on
    // the steps before it.
    void update(float t) override { node_->setPosition(start_ + Vec2(100.f * t, 50.f * t)); }

private:
    Node* node_ = nullptr;
    Vec2 start_;
};

struct World {
    Scene* scene = nullptr;
    unsigned long timerCalls = 0;

    World() {
        Director* d = Director::getInstance();
        d->setView(View::create("bench", Size(750, 1334)));
        scene = Scene::create();
        d->runWithScene(scene);
        d->mainLoop(1.f / 60.f);
        // 20 rows of 99 children under the scene: 2,000 nodes with the rows and the scene.
        int made = 1, actions = 0, timers = 0;
        // made starts at 1 for the scene. Rows 0 to 18 add 100 nodes each, giving 1,901; the last
        // row node makes 1,902, so its child loop stops after 98 children, at 2,000.
        for (int r = 0; r < 20; ++r) {
            Node* row = Node::create();
            scene->addChild(row, r % 3);
            ++made;
            for (int c = 0; c < 99 && made < 2000; ++c, ++made) {
                Node* n = Node::create();
                n->setContentSize(Size(10, 10));
                n->setPosition(static_cast<float>(c * 7), static_cast<float>(r * 60));
                row->addChild(n, c % 4);
                // Columns 0, 9, ... 90 qualify, 11 in a row: rows 0 to 17 start 198 actions and
                // row 18 the last two.
                if (actions < 200 && (c % 9) == 0) {
                    n->runAction(Drift::create(1.0e6f));
                    ++actions;
                }
                // Columns 1, 36 and 71 qualify: 16 rows give 48 schedules and the next row the
                // last two. The lambda holds this World, which must therefore outlive the
                // schedules.
                if (timers < 50 && (c % 35) == 1) {
                    n->schedule([this](float) { ++timerCalls; }, (timers % 2) ? 0.f : 0.5f,
                                "t" + std::to_string(timers));
                    ++timers;
                }
            }
        }
        for (int i = 0; i < 120; ++i) d->mainLoop(1.f / 60.f);  // warm up: capacities settle
    }
    ~World() { Director::destroyInstance(); }
};

void BM_FrameStep(benchmark::State& state) {
    World world;
    Director* d = Director::getInstance();
    unsigned long frames = 0;
    // Read after World is built and warmed up, so the set-up allocations stay out of the figure.
    unsigned long before = g_allocations.load();
    for (auto _ : state) {
        d->mainLoop(1.f / 60.f);
        ++frames;
    }
    unsigned long allocs = g_allocations.load() - before;
    // 300 allocations over 1,000 frames give 0.3; the test on frames avoids a division by zero.
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["actions"] = static_cast<double>(d->getActionManager()->getNumberOfRunningActions());
    benchmark::DoNotOptimize(world.timerCalls);
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
