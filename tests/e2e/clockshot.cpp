// clockshot: reads a screenshot of the block clock (binary PPM, P6) and
// prints the time it shows and where the group stands.
//
//   clockshot [options] SHOT.ppm
//
// Output on success (exit 0):  HH:MM:SS LEFT,BOTTOM
// LEFT is the x of the hours tens column's left edge, BOTTOM the y just below
// the lowest blocks, both relative to the decoded region. A picture that is
// not exactly one block clock (a stray or left-over block, a gap in a column,
// more than nine blocks, a digit no clock shows) is reported on stderr with
// exit 1; a usage or file error exits 2.
//
// --only-black also refuses a picture with pixels that are neither black nor
// the block colour, --full-blocks one whose blocks do not fill their cells
// (for rectangular blocks). With --count it only counts pixels and prints
// "inside N outside M other K": N and M block-colour pixels inside and
// outside the region, K pixels in the region that are neither black nor the
// block colour.
//
// The group's left edge is taken from the leftmost block pixel, so the hours
// tens digit must not be 0 unless --left gives the edge.
//
// Plain C++17 without platform headers: built for Windows with the saver and
// run under Wine by the end-to-end tests.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ppm.h"

namespace {

struct Layout {
    int xSize, ySize, xSpace, xSpace2, ySpace, ySpace5;
};

// The two sets of values the saver draws with: the settings record before
// anything is loaded, normalised (one-pixel blocks, no gaps, dark blue), and
// the stored defaults (25 x 20 blocks, purple).
struct SettingsPreset {
    const char* name;
    Layout layout;
    unsigned long colorRef;  // 0x00BBGGRR
};
const SettingsPreset kPresets[] = {
    {"initial", {1, 1, 0, 0, 0, 0}, 0x800000UL},
    {"default", {25, 20, 8, 30, 2, 15}, 0x800080UL},
};

const char* const kColumnNames[6] = {"hours tens",   "hours units",   "minutes tens",
                                     "minutes units", "seconds tens", "seconds units"};
const int kPositions = 10;  // positions 0 ... 8 hold blocks, 9 is only ever black

struct Options {
    Layout layout = kPresets[1].layout;
    int red = 128, green = 0, blue = 128;
    int tolerance = 8;
    bool haveRegion = false;
    int rx = 0, ry = 0, rw = 0, rh = 0;
    bool haveLeft = false;
    int left = 0;
    bool countOnly = false;
    bool fullBlocks = false;
    bool onlyBlack = false;
    bool afresh = false;
    const char* path = nullptr;
};

using Image = PpmImage;

[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "clockshot: %s\n", message.c_str());
    std::fprintf(
        stderr,
        "usage: clockshot [--settings=initial|default] [--geometry=XSIZE,YSIZE,XSPACE,XSPACE2,YSPACE,YSPACE5]\n"
        "                 [--color=0xBBGGRR] [--tolerance=N] [--region=X,Y,W,H] [--left=X]\n"
        "                 [--full-blocks] [--only-black] [--afresh] [--count] SHOT.ppm\n");
    std::exit(2);
}

// Parses exactly `count` comma-separated integers.
bool parseInts(const char* text, int* out, int count) {
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p, &end, 10);
        if (end == p || errno != 0 || v < -100000 || v > 100000) return false;
        out[i] = static_cast<int>(v);
        p = end;
        if (i + 1 < count) {
            if (*p != ',') return false;
            ++p;
        }
    }
    return *p == '\0';
}

void setColor(Options& o, unsigned long colorRef) {
    o.red = static_cast<int>(colorRef & 0xFF);
    o.green = static_cast<int>((colorRef >> 8) & 0xFF);
    o.blue = static_cast<int>((colorRef >> 16) & 0xFF);
}

const char* valueOf(const char* arg, const char* name) {
    std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) == 0 && arg[n] == '=') return arg + n + 1;
    return nullptr;
}

Options parseOptions(int argc, char** argv) {
    Options o;
    setColor(o, kPresets[1].colorRef);
    // The preset first, so that --geometry and --color refine it whatever
    // their order on the command line.
    for (int i = 1; i < argc; ++i) {
        if (const char* v = valueOf(argv[i], "--settings")) {
            bool found = false;
            for (const SettingsPreset& preset : kPresets) {
                if (std::strcmp(v, preset.name) == 0) {
                    o.layout = preset.layout;
                    setColor(o, preset.colorRef);
                    found = true;
                }
            }
            if (!found) usageError(std::string("unknown settings '") + v + "'");
        }
    }
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = nullptr;
        if (valueOf(a, "--settings")) {
            continue;
        } else if ((v = valueOf(a, "--geometry"))) {
            int g[6];
            if (!parseInts(v, g, 6)) usageError("--geometry needs six integers");
            o.layout = Layout{g[0], g[1], g[2], g[3], g[4], g[5]};
            if (g[0] < 1 || g[1] < 1 || g[0] + g[2] < 1 || g[1] + g[4] < 1 ||
                2 * g[0] + g[2] + g[3] < 1 || 5 * g[1] + 4 * g[4] + g[5] < 1)
                usageError("--geometry: blocks and pitches must be at least one pixel");
        } else if ((v = valueOf(a, "--color"))) {
            char* end = nullptr;
            unsigned long c = std::strtoul(v, &end, 0);
            if (end == v || *end != '\0' || c > 0xFFFFFFUL) usageError("--color needs a value 0x000000 ... 0xFFFFFF");
            setColor(o, c);
        } else if ((v = valueOf(a, "--tolerance"))) {
            if (!parseInts(v, &o.tolerance, 1) || o.tolerance < 0 || o.tolerance > 255)
                usageError("--tolerance needs a number 0 ... 255");
        } else if ((v = valueOf(a, "--region"))) {
            int r[4];
            if (!parseInts(v, r, 4) || r[2] < 1 || r[3] < 1) usageError("--region needs X,Y,W,H with W, H >= 1");
            o.haveRegion = true;
            o.rx = r[0];
            o.ry = r[1];
            o.rw = r[2];
            o.rh = r[3];
        } else if ((v = valueOf(a, "--left"))) {
            if (!parseInts(v, &o.left, 1)) usageError("--left needs a number");
            o.haveLeft = true;
        } else if (std::strcmp(a, "--count") == 0) {
            o.countOnly = true;
        } else if (std::strcmp(a, "--full-blocks") == 0) {
            o.fullBlocks = true;
        } else if (std::strcmp(a, "--only-black") == 0) {
            o.onlyBlack = true;
        } else if (std::strcmp(a, "--afresh") == 0) {
            o.afresh = true;
        } else if (a[0] == '-' && a[1] == '-') {
            usageError(std::string("unknown option ") + a);
        } else if (o.path) {
            usageError("only one screenshot, please");
        } else {
            o.path = a;
        }
    }
    if (!o.path) usageError("no screenshot given");
    return o;
}

Image readShot(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "clockshot: cannot open %s: %s\n", path, std::strerror(errno));
        std::exit(2);
    }
    std::fclose(f);
    Image img;
    if (!readPpm(path, img)) {
        std::fprintf(stderr, "clockshot: %s is not a complete binary PPM (P6, maxval 255)\n", path);
        std::exit(2);
    }
    return img;
}

// The block-colour mask of the picture.
class Mask {
public:
    Mask(const Image& img, const Options& o) : width_(img.width), height_(img.height), bits_(img.rgb.size() / 3) {
        for (std::size_t i = 0; i < bits_.size(); ++i) {
            const unsigned char* p = &img.rgb[3 * i];
            bits_[i] = std::abs(p[0] - o.red) <= o.tolerance && std::abs(p[1] - o.green) <= o.tolerance &&
                       std::abs(p[2] - o.blue) <= o.tolerance;
        }
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[static_cast<std::size_t>(y) * width_ + x];
    }

private:
    int width_, height_;
    std::vector<bool> bits_;
};

bool isBlack(const Image& img, int x, int y, int tolerance) {
    const unsigned char* p = &img.rgb[3 * (static_cast<std::size_t>(y) * img.width + x)];
    return p[0] <= tolerance && p[1] <= tolerance && p[2] <= tolerance;
}

struct Region {
    int x0, y0, x1, y1;  // x1, y1 exclusive
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Where the cells of the group lie, in picture coordinates.
struct Grid {
    Layout g;
    int left, bottom;
    int columnX(int c) const {
        return left + (c / 2) * (2 * g.xSize + g.xSpace + g.xSpace2) + (c % 2) * (g.xSize + g.xSpace);
    }
    int cellTop(int i) const {
        int lift = i >= 5 ? g.ySpace5 - g.ySpace : 0;
        return bottom - i * (g.ySize + g.ySpace) - lift - g.ySize;
    }
};

struct Decoded {
    bool ok = false;
    std::string error;
    int digits[6] = {0, 0, 0, 0, 0, 0};
};

std::string columnName(int c) { return std::string("column ") + std::to_string(c) + " (" + kColumnNames[c] + ")"; }

std::string timeText(const int d[6]) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d%d:%d%d:%d%d", d[0], d[1], d[2], d[3], d[4], d[5]);
    return buf;
}

struct Pixel {
    int x, y;
};

Decoded decodeAt(const Mask& m, const Region& r, const std::vector<Pixel>& blockPixels, const Grid& grid,
                 bool fullBlocks) {
    Decoded d;
    const Layout& g = grid.g;
    for (int c = 0; c < 6; ++c) {
        bool present[kPositions];
        for (int i = 0; i < kPositions; ++i) {
            int cx = grid.columnX(c) + g.xSize / 2;
            int cy = grid.cellTop(i) + g.ySize / 2;
            present[i] = r.contains(cx, cy) && m.at(cx, cy);
        }
        int count = 0;
        while (count < kPositions && present[count]) ++count;
        if (count == kPositions) {
            d.error = columnName(c) + " has more than 9 blocks";
            return d;
        }
        for (int i = count + 1; i < kPositions; ++i) {
            if (present[i]) {
                d.error = columnName(c) + " has a block at position " + std::to_string(i) +
                          " above the empty position " + std::to_string(count) + " (a missing block)";
                return d;
            }
        }
        d.digits[c] = count;
    }
    static const int kMaxDigit[6] = {2, 9, 5, 9, 5, 9};
    for (int c = 0; c < 6; ++c) {
        if (d.digits[c] > kMaxDigit[c]) {
            d.error = columnName(c) + " shows " + std::to_string(d.digits[c]) + ", more than " +
                      std::to_string(kMaxDigit[c]);
            return d;
        }
    }
    if (d.digits[0] * 10 + d.digits[1] > 23) {
        d.error = "the hours show " + std::to_string(d.digits[0] * 10 + d.digits[1]) + ", more than 23";
        return d;
    }

    // Every block pixel must belong to a block of this clock.
    auto inBlock = [&](int x, int y) {
        for (int c = 0; c < 6; ++c) {
            int x0 = grid.columnX(c);
            if (x < x0 || x >= x0 + g.xSize) continue;
            for (int i = 0; i < d.digits[c]; ++i) {
                int top = grid.cellTop(i);
                if (y >= top && y < top + g.ySize) return true;
            }
        }
        return false;
    };
    long stray = 0;
    int sx = 0, sy = 0;
    for (const Pixel& p : blockPixels) {
        if (!inBlock(p.x, p.y) && stray++ == 0) {
            sx = p.x;
            sy = p.y;
        }
    }
    if (stray > 0) {
        d.error = std::to_string(stray) + " block-colour pixel(s) outside the blocks of the clock " +
                  timeText(d.digits) + ", the first at (" + std::to_string(sx) + "," + std::to_string(sy) +
                  ") (a stray or left-over block)";
        return d;
    }
    if (fullBlocks) {
        for (int c = 0; c < 6; ++c) {
            for (int i = 0; i < d.digits[c]; ++i) {
                for (int y = grid.cellTop(i); y < grid.cellTop(i) + g.ySize; ++y) {
                    for (int x = grid.columnX(c); x < grid.columnX(c) + g.xSize; ++x) {
                        if (!(r.contains(x, y) && m.at(x, y))) {
                            d.error = columnName(c) + ": block " + std::to_string(i) + " is not whole at (" +
                                      std::to_string(x) + "," + std::to_string(y) + ")";
                            return d;
                        }
                    }
                }
            }
        }
    }
    d.ok = true;
    return d;
}

// The cells of the decoded clock's blocks, as x, y of their top-left corner.
std::vector<Pixel> blockCells(const Grid& grid, const int digits[6]) {
    std::vector<Pixel> cells;
    for (int c = 0; c < 6; ++c)
        for (int i = 0; i < digits[c]; ++i) cells.push_back(Pixel{grid.columnX(c), grid.cellTop(i)});
    return cells;
}

// The picture compared with the decoded time drawn afresh: "" when every
// pixel of the region is as drawn afresh, else what differs.
std::string compareAfresh(const Image& img, const Mask& m, const Region& r, const Grid& grid, const int digits[6],
                          int tolerance) {
    const Layout& g = grid.g;
    const std::vector<Pixel> cells = blockCells(grid, digits);
    auto overlaps = [&](const Pixel& a, const Pixel& b) {
        return a.x < b.x + g.xSize && b.x < a.x + g.xSize && a.y < b.y + g.ySize && b.y < a.y + g.ySize;
    };
    // The shape: a block that overlaps no other, whole inside the region.
    const Pixel* model = nullptr;
    for (const Pixel& cell : cells) {
        if (!r.contains(cell.x, cell.y) || !r.contains(cell.x + g.xSize - 1, cell.y + g.ySize - 1)) continue;
        bool alone = true;
        for (const Pixel& other : cells) alone = alone && (&other == &cell || !overlaps(cell, other));
        if (alone) {
            model = &cell;
            break;
        }
    }
    if (model == nullptr) return "no block stands alone to take the block's shape from";
    std::vector<bool> shape(static_cast<std::size_t>(g.xSize) * g.ySize);
    for (int y = 0; y < g.ySize; ++y)
        for (int x = 0; x < g.xSize; ++x)
            shape[static_cast<std::size_t>(y) * g.xSize + x] = m.at(model->x + x, model->y + y);

    const int w = r.x1 - r.x0;
    std::vector<bool> expected(static_cast<std::size_t>(w) * (r.y1 - r.y0));
    for (const Pixel& cell : cells)
        for (int y = 0; y < g.ySize; ++y)
            for (int x = 0; x < g.xSize; ++x)
                if (shape[static_cast<std::size_t>(y) * g.xSize + x] && r.contains(cell.x + x, cell.y + y))
                    expected[static_cast<std::size_t>(cell.y + y - r.y0) * w + (cell.x + x - r.x0)] = true;
    long wrong = 0;
    int fx = 0, fy = 0;
    bool fBlock = false;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const bool block = expected[static_cast<std::size_t>(y - r.y0) * w + (x - r.x0)];
            if ((block ? m.at(x, y) : isBlack(img, x, y, tolerance)) || wrong++ != 0) continue;
            fx = x;
            fy = y;
            fBlock = block;
        }
    if (wrong == 0) return "";
    return std::to_string(wrong) + " pixel(s) differ from the clock " + timeText(digits) +
           " drawn afresh, the first at (" + std::to_string(fx) + "," + std::to_string(fy) + "): " +
           (fBlock ? "a block's pixel is not the block colour" : "a pixel outside every block's shape is not black") +
           " (the block's shape taken from the block at " + std::to_string(model->x) + "," + std::to_string(model->y) +
           ")";
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parseOptions(argc, argv);
    Image img = readShot(o.path);
    Mask mask(img, o);

    Region r{0, 0, img.width, img.height};
    if (o.haveRegion) {
        r = Region{o.rx, o.ry, o.rx + o.rw, o.ry + o.rh};
        if (r.x0 < 0 || r.y0 < 0 || r.x1 > img.width || r.y1 > img.height) {
            std::fprintf(stderr, "clockshot: region %d,%d,%d,%d does not lie inside the %dx%d picture\n", o.rx,
                         o.ry, o.rw, o.rh, img.width, img.height);
            return 2;
        }
    }

    std::vector<Pixel> blockPixels;  // inside the region, in reading order
    long inside = 0, outside = 0, other = 0;
    int minX = 0, maxY = 0, ox = 0, oy = 0, px = 0, py = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (!mask.at(x, y)) {
                if (r.contains(x, y) && !isBlack(img, x, y, o.tolerance) && other++ == 0) {
                    px = x;
                    py = y;
                }
                continue;
            }
            if (r.contains(x, y)) {
                blockPixels.push_back(Pixel{x, y});
                if (inside++ == 0 || x < minX) minX = x;
                if (y > maxY) maxY = y;
            } else if (outside++ == 0) {
                ox = x;
                oy = y;
            }
        }
    }
    if (o.countOnly) {
        std::printf("inside %ld outside %ld other %ld\n", inside, outside, other);
        return 0;
    }
    if (outside > 0) {
        std::fprintf(stderr, "clockshot: %ld block-colour pixel(s) outside the region, the first at (%d,%d)\n",
                     outside, ox, oy);
        return 1;
    }
    if (o.onlyBlack && other > 0) {
        const unsigned char* p = &img.rgb[3 * (static_cast<std::size_t>(py) * img.width + px)];
        std::fprintf(stderr,
                     "clockshot: %ld pixel(s) neither black nor the block colour, the first at (%d,%d) with "
                     "colour %d,%d,%d\n",
                     other, px, py, p[0], p[1], p[2]);
        return 1;
    }
    if (inside == 0) {
        std::fprintf(stderr, "clockshot: no block-colour pixels: no clock in the picture\n");
        return 1;
    }

    // The block cells are found from the leftmost and the lowest block pixel;
    // where a block does not fill its cell (an elliptical block) the edges may
    // lie up to a block size further out, so nearby grids are tried too, the
    // nearest first.
    const Layout& g = o.layout;
    Decoded first;
    bool haveFirst = false;
    for (int dist = 0; dist < g.xSize + g.ySize; ++dist) {
        for (int dx = 0; dx <= dist; ++dx) {
            int dy = dist - dx;
            if (dx >= (o.haveLeft ? 1 : g.xSize) || dy >= g.ySize) continue;
            Grid grid{g, o.haveLeft ? r.x0 + o.left : minX - dx, maxY + 1 + dy};
            Decoded d = decodeAt(mask, r, blockPixels, grid, o.fullBlocks);
            if (d.ok && o.afresh) {
                d.error = compareAfresh(img, mask, r, grid, d.digits, o.tolerance);
                d.ok = d.error.empty();
            }
            if (d.ok) {
                std::printf("%s %d,%d\n", timeText(d.digits).c_str(), grid.left - r.x0, grid.bottom - r.y0);
                return 0;
            }
            // A grid that reads as a clock, but not as one drawn afresh,
            // tells more than one that does not read at all.
            const auto afreshError = [](const Decoded& e) { return e.error.find("drawn afresh") != std::string::npos; };
            if (!haveFirst || (afreshError(d) && !afreshError(first))) {
                first = d;
                haveFirst = true;
            }
        }
    }
    std::fprintf(stderr, "clockshot: %s\n", first.error.c_str());
    return 1;
}
