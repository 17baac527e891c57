// The program's source of uniform random numbers: seeded with --seed for
// repeatable headless runs, from the system's entropy otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace zvp {

class Random {
public:
    explicit Random(std::optional<uint64_t> seed = std::nullopt)
        : engine_(seed ? *seed : std::random_device{}()) {}
    // A uniform 32-bit number.
    uint32_t next32() { return static_cast<uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

}  // namespace zvp
