// The R250 shift-register generator and its seeding.
#pragma once

#include <cstdint>

struct R250State {
    uint16_t r250Words[250];
    uint16_t r250Index;
};

extern R250State r250;

// The linear congruential generator that seeds the register.
struct SeedingGenerator {
    uint32_t state;
};
void seedSeedingGenerator(SeedingGenerator& gen, uint32_t seed);
uint32_t drawSeedingGenerator(SeedingGenerator& gen);  // 0 ... 32767

// Fills the register from the calendar time and the millisecond clock.
void r250Seed();

// x(n) = x(n - 250) XOR x(n - 147) on 16-bit words.
uint16_t r250Next();
