// Reading a screenshot as the end-to-end tests' tools take it: a binary
// PPM (P6) of 8 bits a channel. Plain C++17 without platform headers, for
// the tools built natively and for Windows alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct PpmImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // 3 bytes a pixel, row by row

    // The pixel at x, y as 0xRRGGBB.
    uint32_t pixel(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
};

// Reads a PPM header number, skipping white space and comments; exactly
// one white space character ends it.
inline bool readPpmHeaderNumber(std::FILE* f, int& value) {
    int c = std::fgetc(f);
    for (;;) {
        if (c == '#') {
            while (c != '\n' && c != EOF) c = std::fgetc(f);
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            c = std::fgetc(f);
        } else {
            break;
        }
    }
    if (c < '0' || c > '9') return false;
    long v = 0;
    while (c >= '0' && c <= '9') {
        v = v * 10 + (c - '0');
        if (v > 1000000) return false;
        c = std::fgetc(f);
    }
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    value = static_cast<int>(v);
    return true;
}

// The whole picture of the file; false when it cannot be opened or is no
// complete P6 with maxval 255 (errno tells which for the first).
inline bool readPpm(const char* path, PpmImage& img) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    int maxval = 0;
    bool ok = std::fgetc(f) == 'P' && std::fgetc(f) == '6' && readPpmHeaderNumber(f, img.width) &&
              readPpmHeaderNumber(f, img.height) && readPpmHeaderNumber(f, maxval) && img.width > 0 &&
              img.height > 0 && maxval == 255;
    if (ok) {
        img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
        ok = std::fread(img.rgb.data(), 1, img.rgb.size(), f) == img.rgb.size();
    }
    std::fclose(f);
    return ok;
}
