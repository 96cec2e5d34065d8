/*
 * Checks deferred release through the pool and the order of posted work, both of which take effect
 * only when the test drains them by hand.
 */
#include <gtest/gtest.h>

#include "engine/MainQueue.h"
#include "engine/Ref.h"

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

TEST(ReleasePool, FreesAnUnownedObjectAtTheDrainAndKeepsARetainedOne) {
    int deaths = 0;
    auto* loose = new Probe(&deaths);
    loose->autorelease();
    auto* kept = new Probe(&deaths);
    kept->autorelease();
    // The holder takes its reference before the drain; that one keeps kept alive when the pool
    // gives up its own.
    engine::RefPtr<Probe> holder(kept);

    EXPECT_EQ(deaths, 0);
    engine::ReleasePool::drain();
    EXPECT_EQ(deaths, 1);
    holder.reset();
    EXPECT_EQ(deaths, 2);
}

TEST(MainQueue, RunsInPostOrderAndDefersWhatARunPosts) {
    std::vector<int> order;
    engine::MainQueue::post([&] {
        order.push_back(1);
        // Posted while the first drain is running, so 3 has to wait for the second.
        engine::MainQueue::post([&] { order.push_back(3); });
    });
    engine::MainQueue::post([&] { order.push_back(2); });
    engine::MainQueue::drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    engine::MainQueue::drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
