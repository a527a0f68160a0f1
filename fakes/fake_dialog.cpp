// The configuration dialog's controls behind the dialog port, for tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config/config_dialog.h"
#include "core/ports/dialog.h"
#include "fakes/fake_platform.h"
#include "res/resource_ids.h"

namespace fake {

WindowHandle dialogHandle() { return reinterpret_cast<WindowHandle>(0xD1A1); }

// Indexing the map is what creates each control, with its default state. The control() lookup
// aborts on an id that is not created here, so a test must call this before it touches the dialog.
// The posted queue and the other dialog state are left as they are.
void makeDialog() {
    state.controls.clear();
    for (int id = IDC_EDIT_XSIZE; id <= IDC_EDIT_TUNE; ++id) state.controls[id];
    for (int id = IDC_SPIN_FIRST; id <= IDC_SPIN_TUNE; ++id) state.controls[id];
    for (int id : {IDC_ELLIPSES, IDC_RECTANGLES, IDC_FINE_TUNING, IDC_OK, IDC_CANCEL}) state.controls[id];
    // The sample blocks, 16 x 12 each, somewhere in the dialog.
    for (int id = IDC_SAMPLE_FIRST; id <= IDC_SAMPLE_LAST; ++id) {
        const int32_t x = 20 + (id - IDC_SAMPLE_FIRST) * 30;
        // A step of 30 with a width of 24 leaves gaps: the first block spans 20 to 44 and the next
        // starts at 50, so a hit test at x = 46 finds no block.
        state.controls[id].rect = Rect{x, 200, x + 24, 218};
    }
    state.controls[IDC_OK].rect = Rect{300, 10, 400, 30};
}

void runDialogQueue() {
    // Commands and repaints share this limit, so handlers that keep posting or invalidating end in
    // a test failure and not in an endless loop.
    for (int guard = 0; guard < 1000; ++guard) {
        if (!state.posted.empty()) {
            const auto message = state.posted.front();
            // The message is copied and removed before its handler runs, because configCommand may
            // post again and so change the vector.
            state.posted.erase(state.posted.begin());
            configCommand(dialogHandle(), message.first, message.second);
            continue;
        }
        // A repaint waits until the queue is empty, so several invalidations during the commands
        // lead to one paint.
        if (!state.invalid) return;
        // The controls paint over the samples, then the dialog's own
        // paint message reaches its procedure.
        state.invalid = false;
        state.samples.clear();
        configPaint(dialogHandle());
    }
    ADD_FAILURE_AT(__FILE__, __LINE__);
}

}  // namespace fake

namespace {

fake::Control& control(int id) {
    auto it = fake::state.controls.find(id);
    // A lookup with find, since indexing would silently create the missing control and hide a
    // wrong id.
    if (it == fake::state.controls.end()) {
        std::fprintf(stderr, "no control %d in the fake dialog\n", id);
        std::abort();
    }
    return it->second;
}

}  // namespace

void setControlInt(WindowHandle, int id, int32_t value, bool isSigned) {
    // The longest text, -2147483648, takes 11 characters and the terminator.
    char text[16];
    if (isSigned) {
        std::snprintf(text, sizeof text, "%" PRId32, value);
    } else {
        std::snprintf(text, sizeof text, "%" PRIu32, static_cast<uint32_t>(value));
    }
    control(id).text = text;
}

int32_t getControlInt(WindowHandle, int id, bool isSigned) {
    // As the platform reads an edit field: blanks, an optional minus sign
    // where signed, digits, blanks; anything else, or too large, is 0.
    const std::string& t = control(id).text;
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    if (isSigned && i < t.size() && t[i] == '-') {
        negative = true;
        ++i;
    }
    const size_t digits = i;
    int64_t v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        v = v * 10 + (t[i] - '0');
        // Checked after each digit, so v never exceeds 42949672959 and a long row of digits cannot
        // overflow it.
        if (v > 0xFFFFFFFFll) return 0;
    }
    if (i == digits) return 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i != t.size()) return 0;
    if (negative) v = -v;
    // 4294967295 passes the loop's limit but is refused here when signed, while -2147483648 is
    // still accepted.
    if (isSigned && (v > INT32_MAX || v < INT32_MIN)) return 0;
    // An unsigned 4294967295 comes back as -1, the value that setControlInt writes as that text.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

void setControlText(WindowHandle, int id, const char* text) { control(id).text = text; }

void getControlText(WindowHandle, int id, char* text, int size) {
    const std::string& t = control(id).text;
    // One byte is kept for the terminator, so size must be at least 1; with size 4, "12345" is cut
    // to "123".
    const size_t n = std::min(t.size(), static_cast<size_t>(size - 1));
    std::memcpy(text, t.data(), n);
    text[n] = '\0';
}

void setCheck(WindowHandle, int id, bool checked) { control(id).checked = checked; }
bool isChecked(WindowHandle, int id) { return control(id).checked; }
void enableControl(WindowHandle, int id, bool enabled) { control(id).enabled = enabled; }
void focusControl(WindowHandle, int id) { fake::state.focus = id; }

// Only queues the command: its handler runs later, from runDialogQueue. A refused post returns 0
// and leaves the queue unchanged.
int postDialogCommand(WindowHandle, int command, intptr_t argument) {
    if (fake::state.refusePost) return 0;
    fake::state.posted.emplace_back(command, argument);
    return 1;
}

void invalidateDialog(WindowHandle) { fake::state.invalid = true; }

void updateDialog(WindowHandle dialog) {
    ++fake::state.updates;
    if (!fake::state.invalid) return;
    // Cleared before painting, so that an invalidation made during configPaint stays due.
    fake::state.invalid = false;
    fake::state.samples.clear();
    configPaint(dialog);
}

void endDialog(WindowHandle, int result) { fake::state.dialogResult = result; }

// The map is searched in ascending id order, so the lowest id wins where controls overlap.
// Controls without a rectangle hold no point and are never found.
int controlAt(WindowHandle, int x, int y) {
    for (const auto& c : fake::state.controls) {
        const Rect& r = c.second.rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return c.first;
    }
    return 0;
}

void paintSampleBlock(WindowHandle, int id, Brush brush, bool rectangular) {
    // Called only for its check: an unknown id aborts here.
    control(id);
    // A brush points at its colour. A null brush is recorded as 0xFFFFFFFF, which no 0x00BBGGRR
    // colour equals.
    const uint32_t color = brush != nullptr ? *reinterpret_cast<uint32_t*>(brush) : 0xFFFFFFFFu;
    fake::state.samples[id] = fake::SamplePaint{color, rectangular};
}

void setDialogClassCursor(WindowHandle, bool crayon) {
    fake::state.crayonCursor = crayon;
    ++fake::state.cursorChanges;
}

// Records what was offered before it answers, so a cancelled run can be examined too; on cancel
// the caller's colour is unchanged.
bool chooseColor(WindowHandle, uint32_t* color, const uint32_t customColors[16]) {
    ++fake::state.colorChooserRuns;
    fake::state.crayonWhileChoosing = fake::state.crayonCursor;
    fake::state.offeredInitial = *color;
    std::copy(customColors, customColors + 16, fake::state.offeredCustom);
    if (!fake::state.colorChosen) return false;
    *color = fake::state.colorAnswer;
    return true;
}

const char* dialogHelpText() { return kSetupDialogHelp; }

bool platformGuardsClock() { return fake::state.clockGuarded; }
