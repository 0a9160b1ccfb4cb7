// Seedable random numbers: the same seed gives the same sequence, so that tests are
// deterministic. Empty ranges give their lower end.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    int range(int minInclusive, int maxExclusive);    // an empty range gives minInclusive
    float range(float minInclusive, float maxInclusive);
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace eng
