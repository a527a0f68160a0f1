// Scripts the next draws of the R250 generator: with the words 103 places
// ahead all zero, each of the next draws returns the word it replaces.
#pragma once

#include <cstring>
#include <initializer_list>

#include "core/saver/random.h"

inline void scriptDraws(std::initializer_list<uint16_t> draws) {
    std::memset(r250.r250Words, 0, sizeof r250.r250Words);
    r250.r250Index = 0;
    int i = 0;
    for (uint16_t d : draws) r250.r250Words[i++] = d;
}
