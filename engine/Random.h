#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The one source of randomness (shuffles, tie-breaks, colours). Tests seed it or script the next values.
class Random {
public:
    static std::uint32_t nextU32();
    // 0 .. n-1 without modulo bias; 0 when n is 0.
    static std::uint32_t uniform(std::uint32_t n);
    static void seed(std::uint64_t s);
    // The next nextU32() calls return these, in order, before the generator resumes.
    static void scriptNext(const std::vector<std::uint32_t>& values);
};

}  // namespace engine
