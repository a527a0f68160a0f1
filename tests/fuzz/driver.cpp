// A small stand-in for libFuzzer, so that every fuzz target runs in the
// ordinary build and its test command: it replays the committed corpus,
// then tries inputs of its own, random and mutated from the corpus, for a
// bounded number of runs and time. Same seed, same inputs.
//
//   fuzz_TARGET [--runs N] [--seconds S] [--seed N] [--max-len N] CORPUS-DIR|FILE...
//
// When an input fails (an invariant aborts, or a sanitizer stops the
// process), its bytes are written to fuzz-failure-TARGET.bin in the
// working directory and shown in hex; running the program on that file
// alone repeats the failure.
#include <dirent.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Runs one fuzz target over a corpus and then over generated inputs, all in one process. main
// reads the options, installs the failure hooks, collects the corpus and replays it, then
// alternates mutate and run until the run count or the time is used up. run records each input in
// a global before it calls the target, because the hooks that write out a failing input are given
// no argument to find it by. A failure ends the process, so reaching the last line of main means
// that no input failed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const char* gTarget = "target";
std::vector<uint8_t> gCurrent;

void keepFailure() {
    // An abort handler and a sanitizer's death callback both lead here, and one process may pass
    // through both; only the first call reports.
    static bool done = false;
    if (done) return;
    done = true;
    const std::string name = std::string("fuzz-failure-") + gTarget + ".bin";
    if (FILE* f = std::fopen(name.c_str(), "wb")) {
        if (!gCurrent.empty()) std::fwrite(gCurrent.data(), 1, gCurrent.size(), f);
        std::fclose(f);
    }
    std::fprintf(stderr, "\nfailing input (%zu bytes, kept in %s):", gCurrent.size(), name.c_str());
    for (size_t i = 0; i < gCurrent.size(); ++i) std::fprintf(stderr, "%s%02x", i % 32 == 0 ? "\n  " : " ", gCurrent[i]);
    std::fprintf(stderr, "\n");
}

void onAbort(int) {
    keepFailure();
    // With the default action back in place, the raise ends the process by SIGABRT, so whoever
    // started it sees the abort. With this handler still installed, the raise would lead back
    // here.
    signal(SIGABRT, SIG_DFL);
    raise(SIGABRT);
}

void run(const std::vector<uint8_t>& input) {
    gCurrent = input;
    // A copy of exactly the input's size, so that a read past its end is
    // caught.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(input.size() + (input.empty() ? 1 : 0)));
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    // The block above has one byte in that case, as malloc(0) may return null too.
    if (!input.empty()) std::memcpy(copy, input.data(), input.size());
    LLVMFuzzerTestOneInput(copy, input.size());
    std::free(copy);
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Takes a file as one entry and walks a folder recursively. A path that does not exist ends the
// program with status 2, so a mistyped corpus name does not pass as an empty corpus.
void collect(const std::string& path, std::vector<std::vector<uint8_t>>& corpus) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "%s: no such file or folder\n", path.c_str());
        std::exit(2);
    }
    if (!S_ISDIR(st.st_mode)) {
        std::vector<uint8_t> bytes;
        if (readFile(path, bytes)) corpus.push_back(std::move(bytes));
        return;
    }
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(dir);
    }
    // readdir gives names in no fixed order, and mutate picks entries by index, so without the
    // sort the same seed could give different inputs on another machine.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) collect(path + "/" + n, corpus);
}

// Values that tend to sit on boundaries.
const uint8_t kInteresting[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0x81, 0xFE, 0xFF, '0', '9', '-', '+', '.', ',', ' ', '/'};

std::vector<uint8_t> mutate(std::mt19937& rng, const std::vector<std::vector<uint8_t>>& corpus, size_t maxLen) {
    // A number from 0 to n - 1, and 0 for n = 0, where the remainder would divide by zero.
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    std::vector<uint8_t> out;
    // An empty corpus always takes this branch, so the edits below can rely on having an entry to
    // start from. Otherwise about one input in eight is purely random.
    if (corpus.empty() || rng() % 8 == 0) {
        // The + 1 makes maxLen itself a possible length: 512 gives 0 to 512 bytes.
        out.resize(pick(maxLen + 1));
        for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
        return out;
    }
    out = corpus[pick(corpus.size())];
    // One to eight edits, each working on what the one before left. An edit that does not fit,
    // such as a bit flip on an empty input, does nothing but still counts.
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 7) {
            case 0:  // flip a bit
                if (!out.empty()) out[pick(out.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 1:  // set a byte
                if (!out.empty()) out[pick(out.size())] = static_cast<uint8_t>(rng());
                break;
            case 2:  // a boundary value
                if (!out.empty()) out[pick(out.size())] = kInteresting[pick(sizeof kInteresting)];
                break;
            case 3:  // insert bytes
                if (out.size() < maxLen) {
                    // The + 1 allows a position after the last byte, so bytes can be appended and
                    // an empty input can grow.
                    const size_t at = pick(out.size() + 1);
                    const size_t n = 1 + pick(8);
                    for (size_t i = 0; i < n; ++i) out.insert(out.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
                }
                break;
            case 4:  // erase bytes
                if (!out.empty()) {
                    const size_t at = pick(out.size());
                    // Limited to what is left after the start: at position 5 of 7 bytes, one or
                    // two are erased.
                    const size_t n = 1 + pick(std::min<size_t>(8, out.size() - at));
                    out.erase(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(std::min(out.size(), at + n)));
                }
                break;
            case 5: {  // splice in part of another entry
                const std::vector<uint8_t>& other = corpus[pick(corpus.size())];
                if (!other.empty()) {
                    const size_t from = pick(other.size());
                    const size_t n = 1 + pick(other.size() - from);
                    // The bytes come from the corpus, not from out, so growing out cannot
                    // invalidate the range being copied.
                    out.insert(out.begin() + static_cast<long>(pick(out.size() + 1)), other.begin() + static_cast<long>(from),
                               other.begin() + static_cast<long>(from + n));
                }
                break;
            }
            default:  // a 32-bit boundary at a random place
                if (out.size() >= 4) {
                    const uint32_t values[] = {0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x7FFF, 0x8000, 0xFFFF};
                    const uint32_t v = values[pick(std::size(values))];
                    // The last start that leaves room for four bytes is size - 4; with exactly
                    // four bytes, pick(1) gives 0.
                    const size_t at = pick(out.size() - 3);
                    // Lowest byte first: 0x8000 is written as 00 80 00 00.
                    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
                }
                break;
        }
    }
    // Inserts and splices may overshoot while editing, so the limit is applied once here: 511
    // bytes with 8 inserted make 519, cut back to 512. Corpus entries longer than maxLen are cut
    // here too, though their replay in main is at full length.
    if (out.size() > maxLen) out.resize(maxLen);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 10000;
    double seconds = 10;
    unsigned long seed = 1;
    size_t maxLen = 512;
    std::vector<std::string> paths;
    const char* slash = std::strrchr(argv[0], '/');
    gTarget = slash != nullptr ? slash + 1 : argv[0];
    // The name without folder and prefix goes into the failure file's name: build/fuzz_abc becomes
    // abc. gTarget points into argv[0], which lasts as long as the process.
    if (std::strncmp(gTarget, "fuzz_", 5) == 0) gTarget += 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value fails this test and ends up at the usage message,
        // as it starts with a dash.
        if (a == "--runs" && i + 1 < argc) {
            runs = std::atol(argv[++i]);
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            // Base 0 also takes hexadecimal: 0x10 is 16.
            seed = std::strtoul(argv[++i], nullptr, 0);
        } else if (a == "--max-len" && i + 1 < argc) {
            maxLen = static_cast<size_t>(std::atol(argv[++i]));
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "usage: %s [--runs N] [--seconds S] [--seed N] [--max-len N] CORPUS-DIR|FILE...\n", argv[0]);
            return 2;
        } else {
            paths.push_back(a);
        }
    }
    // Both hooks go in before the first input runs, so failures during the corpus replay are kept
    // as well. The signal covers abort(), the callback a sanitizer that ends the process itself.
    signal(SIGABRT, onAbort);
    __sanitizer_set_death_callback(keepFailure);

    std::vector<std::vector<uint8_t>> corpus;
    for (const std::string& p : paths) collect(p, corpus);
    // The replay has no limit of runs or time; --runs 0 does this part alone.
    for (const std::vector<uint8_t>& input : corpus) run(input);

    // One generator serves the whole run, so each input depends on the draws before it. A seed
    // repeats the sequence from its start, while the time limit may end it sooner or later.
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; done < runs; ++done) {
        // The clock is read once in 64 runs to keep its cost low, so a run may go past the limit
        // by the rest of a batch.
        if (done % 64 == 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            break;
        run(mutate(rng, corpus, maxLen));
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu corpus inputs, then %ld generated inputs in %.1f s (seed %lu): no failure\n", gTarget,
                corpus.size(), done, took, seed);
    return 0;
}
