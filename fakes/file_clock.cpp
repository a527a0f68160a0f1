// The clock port of the commands' test build (vexo32_fakeclock): the
// machine's clock as a few files in the folder that VEXO32_TEST_CLOCK
// names, so that tests drive vexo32 --fine-tune through every path, from
// several processes at once, and no clock is ever set:
//
//   now     the calendar time in seconds; the UTC (and local) time of day
//           follow from it, 250 ms into that second
//   right   there: the right to set the clock is held
//   refuse  there: every step is refused
//   slow    there: a step takes half a second, so that runs overlap
//   user    there: the process runs as a user other than root
//   steps   each step, one line appended: "SECONDS HH:MM:SS", the offset
//           and the corrected time handed over
//
// Without the variable the time is 0 and no right is held. The
// millisecond clock is the system's monotonic one, in vexo_posix
// (platform/posix/clock_fields.cpp).
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ports/clock.h"
#include "platform/posix/clock.h"

namespace {

std::string clockFile(const char* name) {
    const char* folder = std::getenv("VEXO32_TEST_CLOCK");
    return folder != nullptr && folder[0] == '/' ? std::string(folder) + "/" + name : std::string();
}

bool present(const char* name) {
    const std::string path = clockFile(name);
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

int64_t fakeNow() {
    const std::string path = clockFile("now");
    if (path.empty()) return 0;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return 0;
    long long seconds = 0;
    if (std::fscanf(f, "%lld", &seconds) != 1) seconds = 0;
    std::fclose(f);
    return seconds;
}

TimeOfDay timeOfDayNow() {
    const time_t seconds = static_cast<time_t>(fakeNow());
    tm fields;
    gmtime_r(&seconds, &fields);
    return timeOfDayOf(fields, 250000000L);
}

}  // namespace

int64_t calendarSeconds() { return fakeNow(); }
TimeOfDay localTimeOfDay() { return timeOfDayNow(); }
TimeOfDay utcTimeOfDay() { return timeOfDayNow(); }

bool haveClockRight() { return present("right"); }

bool runsAsRoot() { return !present("user"); }

bool stepSystemClock(const TimeOfDay& utc, int64_t seconds) {
    if (!present("right") || present("refuse")) return false;
    if (present("slow")) usleep(500000);
    const std::string path = clockFile("steps");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    char line[64];
    const int n =
        std::snprintf(line, sizeof line, "%" PRId64 " %02u:%02u:%02u\n", seconds, utc.hour, utc.minute, utc.second);
    const bool written = n > 0 && write(fd, line, static_cast<size_t>(n)) == n;
    close(fd);
    return written;
}
