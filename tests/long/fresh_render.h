// The picture the saver window should show: a time drawn from scratch at
// the group's position, on black, and a quick comparison with the window.
// Worked out from the layout rules on the normalised settings, not with
// the saver's own drawing helpers.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/ports/types.h"
#include "core/saver/geometry.h"
#include "fakes/fake_platform.h"

namespace longrun {

class FreshRender {
  public:
    // The number of pixels of the window that differ from the time drawn
    // from scratch; where some do, what the first of them is.
    int differences(const fake::Window& window, const TimeOfDay& t, std::string* first = nullptr) {
        render(window, t);
        if (same(window.pixels.data(), expected_.data(), expected_.size())) return 0;
        const size_t n = expected_.size();
        const uint32_t* a = window.pixels.data();
        const uint32_t* b = expected_.data();
        int count = 0;
        size_t firstAt = n;
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) {
                if (count++ == 0) firstAt = i;
            }
        }
        if (first != nullptr) {
            std::ostringstream out;
            out << count << " pixels differ, the first at (" << firstAt % window.width << ", "
                << firstAt / window.width << "): shows " << std::hex << a[firstAt] << ", expected " << b[firstAt];
            *first = out.str();
        }
        return count;
    }

  private:
    std::vector<uint32_t> expected_;
    fake::Image block_;

    // Whole blocks of pixels at a time, without an early exit, so that the
    // compiler can vectorise it in every build. It is the test's own inner
    // loop, over memory the test owns: the sanitizers watch the saver, not
    // this.
    __attribute__((no_sanitize("address", "undefined"))) static bool same(const uint32_t* a, const uint32_t* b, size_t n) {
        constexpr size_t kChunk = 256;
        size_t i = 0;
        for (; i + kChunk <= n; i += kChunk) {
            uint32_t diff = 0;
            for (size_t j = 0; j < kChunk; ++j) diff |= a[i + j] ^ b[i + j];
            if (diff != 0) return false;
        }
        for (; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    // Keeps the picture between calls and blackens only the blocks it drew
    // last time.
    void render(const fake::Window& window, const TimeOfDay& t) {
        const Settings& s = settings;
        if (expected_.size() != window.pixels.size() || width_ != window.width) {
            expected_.assign(window.pixels.size(), fake::kBlack);
            width_ = window.width;
            drawn_.clear();
        }
        if (block_.width != s.xSize || block_.height != s.ySize || block_.pixels.empty() ||
            colour_ != s.Color || rectangular_ != (s.doRect != 0)) {
            block_ = fake::renderBlockImage(s.xSize, s.ySize, s.Color, s.doRect != 0);
            colour_ = s.Color;
            rectangular_ = s.doRect != 0;
        }
        for (const Rect& r : drawn_) paint(window, r.left, r.top, nullptr);
        drawn_.clear();
        // Blackened first, then drawn: overlapping blocks keep both shapes.
        const int32_t pairPitch = 2 * s.xSize + s.xSpace + s.xSpace2;
        const int32_t digits[6] = {t.hour / 10,   t.hour % 10,   t.minute / 10,
                                   t.minute % 10, t.second / 10, t.second % 10};
        for (int c = 0; c < 6; ++c) {
            const int32_t x = displayPosition.left + (c / 2) * pairPitch + (c % 2) * (s.xSize + s.xSpace);
            // Blocks from the lowest up; the gap above the fifth is ySpace5.
            for (int32_t i = 0; i < digits[c]; ++i) {
                const int32_t lift = i >= 5 ? s.ySpace5 - s.ySpace : 0;
                const int32_t top = displayPosition.bottom - i * (s.ySize + s.ySpace) - lift - s.ySize;
                paint(window, x, top, &block_);
                drawn_.push_back(Rect{x, top, x + block_.width, top + block_.height});
            }
        }
    }

    // The block image at x, y, or black where image is null.
    void paint(const fake::Window& window, int32_t x, int32_t y, const fake::Image* image) {
        for (int32_t j = 0; j < block_.height; ++j) {
            if (y + j < 0 || y + j >= window.height) continue;
            for (int32_t i = 0; i < block_.width; ++i) {
                if (x + i < 0 || x + i >= window.width) continue;
                uint32_t& pixel = expected_[static_cast<size_t>(y + j) * window.width + (x + i)];
                // A block's shape over what is there, as blocks are drawn.
                pixel = image != nullptr ? pixel | image->pixels[static_cast<size_t>(j) * block_.width + i]
                                         : fake::kBlack;
            }
        }
    }

    std::vector<Rect> drawn_;
    int32_t width_ = 0;
    uint32_t colour_ = 0;
    bool rectangular_ = false;
};

}  // namespace longrun
