/*
 * Keeps the manual clock, the loopback server and the client in step, so transfers finish at
 * frames the test controls. SetUp installs the clock before it first fetches the client, and
 * TearDown removes the client before the clock.
 */
#include "tests/support/HttpFixture.h"

#include <cmath>

#include "engine/MainQueue.h"
#include "engine/Ref.h"

void HttpFixture::SetUp() {
    engine::Clock::setInstance(&clock_);
    ASSERT_GT(server_.port(), 0);
    client_ = engine::HttpClient::getInstance();
}

void HttpFixture::TearDown() {
    engine::HttpClient::destroyInstance();
    engine::MainQueue::clear();
    engine::ReleasePool::drain();
    engine::Clock::setInstance(nullptr);
}

void HttpFixture::stepFrame() {
    EXPECT_TRUE(server_.waitForClient(client_, 5.0)) << "a transfer neither finished nor was held";
    // Replies just let go can move again, so their transfers are waited for before the clock
    // advances.
    if (server_.pump() > 0) EXPECT_TRUE(server_.waitForClient(client_, 5.0));
    clock_.advance(1.0 / 60.0);
    engine::MainQueue::drain();
    engine::ReleasePool::drain();
}

bool HttpFixture::runUntil(const std::function<bool()>& done, double maxSeconds) {
    // 5.0 seconds give 300 frames.
    long frames = std::lround(maxSeconds * 60.0);
    for (long i = 0; i < frames; ++i) {
        if (done()) return true;
        stepFrame();
        if (::testing::Test::HasFailure()) return done();
    }
    return done();
}

void HttpFixture::settleHttp(double maxSeconds) {
    EXPECT_TRUE(client_->waitUntilQuiet(maxSeconds)) << "a held transfer outlived the client's time-out";
}
