#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/FixtureServer.h"
#include "engine/Clock.h"
#include "engine/HttpClient.h"

// A small fixture for tests that talk HTTP before the full harness exists: a manual clock, the
// loopback server and the real client, with frames stepped by hand.
class HttpFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: waits (bounded) until no transfer can move on, lets go of due delayed replies,
    // advances the clock by 1/60 s and delivers what has finished.
    void stepFrame();
    // Steps frames until `done` holds or `maxSeconds` of stepped time pass; returns whether it held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 5.0);
    // Waits for held transfers too, until the client's own time-out ends them.
    void settleHttp(double maxSeconds = 10.0);

    engine::ManualClock clock_{1583082000.0};  // 2020-03-01 12:00:00 EST
    FixtureServer server_;
    engine::HttpClient* client_ = nullptr;
};
