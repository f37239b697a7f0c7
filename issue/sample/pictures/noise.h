#pragma once
// Deterministic value noise: the same picture on every build, with no random-number engine.
#include <cstdint>

namespace zq::pictures {

// A well-mixed 32-bit hash of integer coordinates and a seed.
std::uint32_t hash3(std::int32_t x, std::int32_t y, std::uint32_t seed);

// A hash mapped to 0 to 1.
float random01(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smooth value noise, 0 to 1, one feature per unit.
float value_noise(float x, float y, std::uint32_t seed);

// Fractal sum of octaves of value noise, 0 to 1.
float fbm(float x, float y, int octaves, std::uint32_t seed, float gain = 0.5f);

} // namespace zq::pictures
