// The test instrument behind the ports: a framebuffer window with
// the scroll semantics the saver relies on, settable clocks, a settable
// screen size, and counts of every handle given out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <set>

#include "core/ports/screen.h"
#include "core/ports/settings_store.h"
#include "core/ports/tell_user.h"
#include "core/ports/types.h"

struct Settings;

namespace fake {

constexpr uint32_t kBlack = 0;

// A window's client area: one 0x00BBGGRR value per pixel.
struct Window {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    void resize(int32_t w, int32_t h);
    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The block image: pixels as the real one would hold them.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// The types a stored value can have in a store that keeps more than
// 32-bit values (the registry, a settings file): only a kDwordValue of 4
// bytes is a 32-bit value.
constexpr uint32_t kDwordValue = 1;
constexpr uint32_t kTextValue = 2;
constexpr uint32_t kBinaryValue = 3;
constexpr uint32_t kQwordValue = 4;

// A stored value: its type and its bytes.
struct StoredValue {
    uint32_t type;
    std::vector<uint8_t> data;
    bool operator==(const StoredValue& o) const { return type == o.type && data == o.data; }
};

// Keys by their full name, "HKCU\\..." or "HKLM\\...".
using StoredKeys = std::map<std::string, std::map<std::string, StoredValue>>;

struct MessageBoxShown {
    WindowHandle owner;
    std::string text;
    std::string caption;
    MessageIcon icon;
};

// A control of the fake dialog.
struct Control {
    std::string text;
    bool checked = false;
    bool enabled = true;
    Rect rect = {};  // in the dialog's client coordinates, for hit tests
};

// A sample block as last painted over its control; cleared when the
// dialog repaints its controls.
struct SamplePaint {
    uint32_t color;
    bool rectangular;
};

struct State {
    // The screen in its own pixels (the windows' framebuffers are in
    // these) and its DPI; screenWidth() reports it in 96-DPI pixels.
    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    int32_t screenDpi = kBaseDpi;
    uint32_t milliseconds = 0;
    int64_t calendar = 0;
    TimeOfDay local = {};
    TimeOfDay utc = {};

    // Refuses the right to set the clock, and so every step.
    bool refuseClockSet = false;
    // Grants the right but refuses every step, as Wine does (it sets the
    // clock only to within half a second of its own time).
    bool refuseClockSteps = false;
    int clockProbes = 0;  // haveClockRight's questions
    // Every step of the clock, in order: the corrected time and the
    // seconds it moves by.
    std::vector<TimeOfDay> clockSets;
    std::vector<int64_t> clockSteps;
    // Whether the saver window runs the check itself (Win32's way).
    bool saverRunsFineTuning = true;

    bool refuseContext = false;
    bool refuseImage = false;
    bool refuseTimer = false;

    // Handles given out and not yet given back.
    int openContexts = 0;
    int liveImages = 0;
    int liveBrushes = 0;
    int runningTimers = 0;
    std::list<Image> images;
    std::list<uint32_t> brushes;

    // Calls, for tests that look at the order of work.
    int scrolls = 0;
    Rect lastScroll = {};
    int blockCopies = 0;
    int blackenings = 0;  // of rectangles, the client area's excepted
    int millisecondReads = 0;
    int calendarReads = 0;

    // Window handle values that windowExists reports as existing.
    std::vector<uint32_t> existingWindows;

    StoredKeys store;
    // Keys that cannot be opened, values of these names that cannot be
    // written.
    bool refuseUserKey = false;
    bool refuseMachineKey = false;
    StoreScope fineScope = StoreScope::User;  // where Fine is kept, as on Win32
    std::set<std::string> refuseWrite;
    int openKeys = 0;
    // Every call of the store, in order: "open HKCU\\...", "query xSize",
    // "set Tune", "close HKLM\\...".
    std::vector<std::string> storeLog;

    // The user's decimal separator as the regional settings hold it.
    bool haveLocaleSeparator = false;
    std::string localeSeparator;
    int localeReads = 0;

    // The colour database: names, as they are looked up, and their colours
    // (0x00BBGGRR); without a database no name is known.
    bool haveColourDatabase = true;
    std::map<std::string, uint32_t> colourNames = {{"red", 0x0000FF}, {"dark slate gray", 0x4F4F2F}};

    std::vector<MessageBoxShown> messageBoxes;
    // Runs while a message box is open, as its modal loop would dispatch.
    std::function<void()> duringMessageBox;

    // The configuration dialog.
    std::map<int, Control> controls;
    int focus = 0;
    std::vector<std::pair<int, intptr_t>> posted;  // command, argument
    bool refusePost = false;
    bool invalid = false;  // a repaint is due
    int updates = 0;
    int dialogResult = -1;  // -1 while the dialog runs
    std::map<int, SamplePaint> samples;
    bool crayonCursor = false;
    int cursorChanges = 0;
    bool clockGuarded = true;  // as on Windows NT
    // What the colour chooser answers: a colour, or cancel when unset.
    bool colorChosen = false;
    uint32_t colorAnswer = 0;
    int colorChooserRuns = 0;
    bool crayonWhileChoosing = false;
    uint32_t offeredCustom[16] = {};
    uint32_t offeredInitial = 0;
};

extern State state;

// Back to a fresh process: platform state and every core record.
void reset();

WindowHandle handleOf(Window& window);

// Store helpers for tests.
std::string keyName(StoreScope scope);
std::string userKey();
std::string machineKey();
void putDword(const std::string& key, const std::string& name, uint32_t value);
void putValue(const std::string& key, const std::string& name, uint32_t type, std::vector<uint8_t> data);
// The stored REG_DWORD, or fails the test when there is none.
int32_t storedDword(const std::string& key, const std::string& name);
// All fifteen values of the record, as a save would write them.
void storeSettings(const Settings& s);

// Dialog helpers: a dialog with every control of template 2003 that the
// behaviour touches, and its message loop.
WindowHandle dialogHandle();
void makeDialog();
// Dispatches the posted commands in order, and a repaint when the queue
// is empty and one is due, until nothing is left.
void runDialogQueue();

// The block image as the fake makes it, for fresh renders.
Image renderBlockImage(int32_t width, int32_t height, uint32_t color, bool rectangular);

}  // namespace fake
