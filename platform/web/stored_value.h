// How a 32-bit value is kept in the browser's storage, where every value
// is text: the signed decimal of its 32 bits.
#pragma once

#include <cstdint>

constexpr int kStoredDwordText = 12;  // "-2147483648" and its terminator

void formatStoredDword(uint32_t value, char text[kStoredDwordText]);

// Reads a stored text: a decimal number, with a minus sign where negative,
// from -2^31 to 2^32 - 1 (the signed and the unsigned reading of 32 bits),
// and nothing else, no blank either. False for every other text.
bool parseStoredDword(const char* text, uint32_t* value);
