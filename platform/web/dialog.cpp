// The configuration dialog on the settings page. The page hands its
// controls to the module by id (Module.controls: elements with value,
// checked, disabled and focus) and the canvas of the sample blocks
// (Module.sampleCanvas); a control the page does not show (fine tuning's)
// keeps its text and state here, so that what the dialog put in reads
// back unchanged. The page paints its own controls; posted commands and
// repaints run from the page's event loop, after what is running now.
#include "platform/web/dialog.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "core/config/config_dialog.h"
#include "core/ports/dialog.h"
#include "platform/common/block_pixels.h"
#include "platform/web/stored_value.h"
#include "platform/web/web.h"
#include "res/resource_ids.h"

namespace {

// clang-format off
EM_JS(void, webControlSetText, (int id, const char* text), {
    var c = Module["controls"] && Module["controls"][id];
    var t = UTF8ToString(text);
    if (c) c.value = t; else (Module.vexoHidden || (Module.vexoHidden = {}))[id] = {value: t};
});

// The control's text into text (size bytes, cut to fit).
EM_JS(void, webControlGetText, (int id, char* text, int size), {
    var c = Module["controls"] && Module["controls"][id];
    var hidden = Module.vexoHidden && Module.vexoHidden[id];
    var t = c ? String(c.value) : (hidden && hidden.value !== undefined ? hidden.value : "");
    stringToUTF8(t, text, size);
});

EM_JS(void, webControlSetCheck, (int id, int checked), {
    var c = Module["controls"] && Module["controls"][id];
    if (c) c.checked = checked !== 0; else (Module.vexoHidden || (Module.vexoHidden = {}))[id] = {checked: checked !== 0};
});

EM_JS(int, webControlIsChecked, (int id), {
    var c = Module["controls"] && Module["controls"][id];
    var hidden = Module.vexoHidden && Module.vexoHidden[id];
    return (c ? c.checked : hidden && hidden.checked) ? 1 : 0;
});

EM_JS(void, webControlEnable, (int id, int enabled), {
    var c = Module["controls"] && Module["controls"][id];
    if (c) c.disabled = enabled === 0;
});

EM_JS(void, webControlFocus, (int id), {
    var c = Module["controls"] && Module["controls"][id];
    if (c && c.focus) c.focus();
});

EM_JS(void, webPostCommand, (int command, int argument), {
    setTimeout(function() { Module["_webDialogCommand"](command, argument); }, 0);
});

EM_JS(void, webPostPaint, (), {
    setTimeout(function() { Module["_webDialogPaint"](); }, 0);
});

// The message beside edit field id; an empty one clears it.
EM_JS(void, webFieldProblem, (int id, const char* text), {
    if (Module["fieldProblem"]) Module["fieldProblem"](id, UTF8ToString(text));
});

EM_JS(void, webEndDialog, (int result), {
    if (Module["dialogEnded"]) Module["dialogEnded"](result);
});

EM_JS(void, webSamplePixels, (const uint8_t* rgba, int x, int y, int width, int height), {
    var canvas = Module["sampleCanvas"];
    if (!canvas) return;
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)), width, height);
    canvas.getContext("2d").putImageData(pixels, x, y);
});

EM_JS(void, webSetCursor, (int crayon), {
    var canvas = Module["sampleCanvas"];
    if (canvas && canvas.style) canvas.style.cursor = crayon ? "crosshair" : "";
});

// The colour that the page's colour picker holds, 0x00BBGGRR; -1 when it
// holds none.
EM_JS(int, webPickedColour, (), {
    var c = Module["controls"] && Module["controls"][112];
    var m = c && /^#([0-9a-fA-F]{6})$/.exec(String(c.value));
    if (!m) return -1;
    var rgb = parseInt(m[1], 16);
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
});
// clang-format on

// The sample blocks of the dialog's picture, in dialog units from the
// picture's top left corner; the page draws a unit as two pixels.
struct SampleSpot {
    int id;
    int32_t x, y;
};
const SampleSpot kSampleSpots[] = {
    {501, 0, 92},                                                                              // 1
    {502, 24, 44}, {503, 24, 60}, {504, 24, 76}, {505, 24, 92},                                // 4
    {506, 56, 76}, {507, 56, 92},                                                              // 2
    {508, 80, 0},  {509, 80, 28}, {510, 80, 44}, {511, 80, 60}, {512, 80, 76}, {513, 80, 92},  // 6
};
constexpr int32_t kUnit = 2;
constexpr int32_t kSampleWidth = 16 * kUnit;
constexpr int32_t kSampleHeight = 12 * kUnit;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A text that controlTextNumber does not take: blanks alone, a whole
// number all the same (a minus sign where unsigned, beyond 32 bits), or
// no number.
FieldCheck uncheckedText(const char* text) {
    const char* p = text;
    while (isSpace(*p)) ++p;
    if (*p == '\0') return FieldCheck::Empty;
    if (*p == '-') ++p;
    if (!isDigit(*p)) return FieldCheck::NotANumber;
    while (isDigit(*p)) ++p;
    while (isSpace(*p)) ++p;
    return *p == '\0' ? FieldCheck::OutOfRange : FieldCheck::NotANumber;
}

}  // namespace

bool controlTextNumber(const char* text, bool isSigned, int32_t* value) {
    const char* begin = text;
    while (isSpace(*begin)) ++begin;
    const char* end = begin;
    while (*end != '\0') ++end;
    while (end > begin && isSpace(end[-1])) --end;
    const std::string number(begin, end);
    uint32_t bits = 0;
    if (!parseStoredDword(number.c_str(), &bits)) return false;
    const bool negative = number[0] == '-';
    if (isSigned ? !negative && bits > 0x7FFFFFFFu : negative) return false;
    *value = static_cast<int32_t>(bits);
    return true;
}

int32_t controlTextInt(const char* text, bool isSigned) {
    int32_t value = 0;
    return controlTextNumber(text, isSigned, &value) ? value : 0;
}

std::string fieldProblemText(FieldCheck check, const char* text, const SettingRange& range, int32_t fits) {
    // Where the bounds conflict the upper one wins, as normaliseGeometry
    // has it: the field then takes that one value.
    const int32_t low = range.low <= range.high ? range.low : range.high;
    const std::string limits = "from " + std::to_string(low) + " to " + std::to_string(range.high);
    std::string shown;
    size_t characters = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        // Counts characters, not bytes: the bytes that continue one
        // (10xxxxxx) go with it.
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80 && ++characters > kEchoLimit) {
            shown += "\u2026";
            break;
        }
        shown += *p;
    }
    switch (check) {
        case FieldCheck::Holds:
            return "";
        case FieldCheck::Empty:
            return "Type a whole number " + limits + ".";
        case FieldCheck::NotANumber:
            return "\u201C" + shown + "\u201D is not a whole number: type one " + limits + ".";
        case FieldCheck::OutOfRange:
            return shown + " is beyond the limits: type a whole number " + limits + ".";
        case FieldCheck::DoesNotFit:
            return "With the other values the clock is too large for the screen: it fits with " +
                   std::to_string(fits) + " here.";
    }
    return "";
}

bool checkEditFields(WindowHandle dialog, bool ranges, bool focusFirst) {
    Settings typed = settings;
    int first = 0;
    for (int id = IDC_EDIT_XSIZE; id <= IDC_EDIT_GRAVITY; ++id) {
        int32_t Settings::*member = nullptr;
        bool isSigned = false;
        SettingRange range = {};
        if (!editFieldShows(id, &member, &isSigned)) continue;
        char text[256];
        getControlText(dialog, id, text, sizeof text);
        int32_t value = 0;
        FieldCheck check = FieldCheck::Holds;
        if (!controlTextNumber(text, isSigned, &value)) check = uncheckedText(text);
        editFieldRange(id, typed, &range);
        if (check == FieldCheck::Holds) {
            const int32_t kept = value < range.low ? range.low : value;
            const int32_t within = kept > range.high ? range.high : kept;
            if (ranges && within != value) check = FieldCheck::OutOfRange;
            typed.*member = within;  // the bound of the fields after it
        }
        webFieldProblem(id, fieldProblemText(check, text, range).c_str());
        if (check != FieldCheck::Holds && first == 0) first = id;
    }
    if (first == 0 && ranges) {
        const Settings fitted = normalisedForSaving(typed);
        for (int id = IDC_EDIT_XSIZE; id <= IDC_EDIT_GRAVITY; ++id) {
            int32_t Settings::*member = nullptr;
            bool isSigned = false;
            if (!editFieldShows(id, &member, &isSigned) || fitted.*member == typed.*member) continue;
            webFieldProblem(id, fieldProblemText(FieldCheck::DoesNotFit, "", SettingRange{}, fitted.*member).c_str());
            if (first == 0) first = id;
        }
    }
    if (first != 0 && focusFirst) focusControl(dialog, first);
    return first == 0;
}

bool samplePlace(int id, SamplePlace* place) {
    for (const SampleSpot& s : kSampleSpots) {
        if (s.id != id) continue;
        *place = SamplePlace{s.x * kUnit, s.y * kUnit, kSampleWidth, kSampleHeight};
        return true;
    }
    return false;
}

void setControlInt(WindowHandle dialog, int id, int32_t value, bool isSigned) {
    const std::string text = isSigned ? std::to_string(value) : std::to_string(static_cast<uint32_t>(value));
    setControlText(dialog, id, text.c_str());
}

int32_t getControlInt(WindowHandle dialog, int id, bool isSigned) {
    char text[64];
    getControlText(dialog, id, text, sizeof text);
    return controlTextInt(text, isSigned);
}

void setControlText(WindowHandle, int id, const char* text) { webControlSetText(id, text); }

void getControlText(WindowHandle, int id, char* text, int size) {
    if (size <= 0) return;
    webControlGetText(id, text, size);
}

void setCheck(WindowHandle, int id, bool checked) { webControlSetCheck(id, checked ? 1 : 0); }
bool isChecked(WindowHandle, int id) { return webControlIsChecked(id) != 0; }
void enableControl(WindowHandle, int id, bool enabled) { webControlEnable(id, enabled ? 1 : 0); }
void focusControl(WindowHandle, int id) { webControlFocus(id); }

int postDialogCommand(WindowHandle, int command, intptr_t argument) {
    webPostCommand(command, static_cast<int>(argument));
    return 1;
}

void invalidateDialog(WindowHandle) { webPostPaint(); }

// The page paints its controls itself, before anything posted runs.
void updateDialog(WindowHandle) {}

void endDialog(WindowHandle, int result) { webEndDialog(result); }

// The page routes no mouse messages through the dialog: a click on a
// sample opens the page's colour picker itself.
int controlAt(WindowHandle, int, int) { return 0; }

void paintSampleBlock(WindowHandle, int id, Brush brush, bool rectangular) {
    SamplePlace place;
    if (!samplePlace(id, &place) || brush == nullptr) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(place.width) * static_cast<size_t>(place.height) * 4);
    blockPixels(rgba.data(), place.width, place.height, webBrushColour(brush), rectangular, false);
    webSamplePixels(rgba.data(), place.x, place.y, place.width, place.height);
}

void setDialogClassCursor(WindowHandle, bool crayon) { webSetCursor(crayon ? 1 : 0); }

// The browser's colour picker runs before the command reaches the dialog:
// a colour picked in it posts the colour chooser's command, which takes
// the colour the picker holds.
bool chooseColor(WindowHandle, uint32_t* color, const uint32_t[16]) {
    const int picked = webPickedColour();
    if (picked < 0) return false;
    *color = static_cast<uint32_t>(picked);
    return true;
}

// The settings page's help: what the page has, and how the clock page
// goes full screen; a page offers no fine tuning.
const char* dialogHelpText() {
    return "Vexo is a riddle, guess what it shows.\n"
           "If you find out, it may be useful.\n"
           "\n"
           "\n"
           "Use this page to adjust the layout, speed and colour of the blocks displayed: "
           "type a whole number into a field or use the arrows beside it, choose the shape, "
           "and click the sample blocks (or Colour) to choose the colour. "
           "OK saves and returns to the clock; Cancel (or Escape) returns without saving.\n"
           "\n"
           "On the clock, a click, Enter or Space makes it full screen; "
           "a key, a mouse button or a movement of the mouse leaves it.\n";
}

// A page cannot set the clock, so fine tuning is not offered: nothing to
// guard.
bool platformGuardsClock() { return false; }
