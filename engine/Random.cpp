/*
 * Hands out random numbers from one process-wide generator. Values queued by scriptNext are
 * returned first, in order, and only then does the generator run.
 */
#include "engine/Random.h"

#include <deque>
#include <random>

namespace engine {

namespace {
struct State {
    std::mt19937 gen{std::random_device{}()};
    std::deque<std::uint32_t> scripted;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

std::uint32_t Random::nextU32() {
    State& s = state();
    if (!s.scripted.empty()) {
        std::uint32_t v = s.scripted.front();
        s.scripted.pop_front();
        return v;
    }
    return static_cast<std::uint32_t>(s.gen());
}

std::uint32_t Random::uniform(std::uint32_t n) {
    if (n == 0) return 0;
    // Reject the top partial block so every result is equally likely.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % n + 1) % n;
    for (;;) {
        std::uint32_t v = nextU32();
        // Rejected scripted values are used up too.
        if (v <= limit) return v % n;
    }
}

void Random::seed(std::uint64_t s) {
    State& st = state();
    st.gen.seed(static_cast<std::mt19937::result_type>(s ^ (s >> 32)));
    // Leftover scripted values would otherwise come before the seeded sequence.
    st.scripted.clear();
}

void Random::scriptNext(const std::vector<std::uint32_t>& values) {
    state().scripted.insert(state().scripted.end(), values.begin(), values.end());
}

}  // namespace engine
