/*
 * Fills a ring of 250 words from a small congruential generator, then yields one 16-bit word a
 * call by combining two of its slots. r250Seed must run before the first r250Next, since the
 * register starts all zero and zeros combine only to zeros.
 */
#include "core/saver/random.h"

#include "core/ports/clock.h"

R250State r250 = {};

void seedSeedingGenerator(SeedingGenerator& gen, uint32_t seed) { gen.state = seed; }

uint32_t drawSeedingGenerator(SeedingGenerator& gen) {
    gen.state = gen.state * 214013u + 2531011u;
    return (gen.state >> 16) & 0x7FFFu;
}

void r250Seed() {
    const uint32_t calendar = static_cast<uint32_t>(calendarSeconds());
    const uint32_t t = calendar ^ millisecondClock();
    SeedingGenerator gen;
    seedSeedingGenerator(gen, ((t >> 16) ^ t) & 0xFFFFu);
    r250.r250Index = 0;
    for (int j = 0; j < 250; ++j) {
        const uint32_t c = millisecondClock();
        const uint32_t r = drawSeedingGenerator(gen);
        r250.r250Words[j] = static_cast<uint16_t>(((c >> 6) % 17) ^ r);
    }
    for (int j = 0; j < 250; ++j) {
        if (drawSeedingGenerator(gen) >= 16384) r250.r250Words[j] |= 0x8000u;
    }
    // Words 3, 14, 25 ... 168 get staggered leading ones, which makes these sixteen words linearly
    // independent.
    for (int j = 0; j < 16; ++j) {
        const int k = 3 + 11 * j;
        r250.r250Words[k] = static_cast<uint16_t>((r250.r250Words[k] & (0xFFFFu >> j)) | (0x8000u >> j));
    }
}

uint16_t r250Next() {
    const int i = r250.r250Index;
    // In the ring, 147 back is 103 ahead.
    const int j = i >= 147 ? i - 147 : i + 103;
    r250.r250Words[i] ^= r250.r250Words[j];
    r250.r250Index = static_cast<uint16_t>(i >= 249 ? 0 : i + 1);
    return r250.r250Words[i];
}
