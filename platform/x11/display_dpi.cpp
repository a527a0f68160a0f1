#include "platform/x11/display_dpi.h"

#include <X11/Xresource.h>

#include <cstring>
#include <string>

namespace {

// A whole number or one with a fraction ("192", "144.0", "144."), blanks
// after it allowed, rounded; -1 for anything else. The digits stop
// counting past the largest DPI, so that no length of them overflows.
int32_t roundedNumber(const std::string& text) {
    size_t i = 0;
    int32_t whole = 0;
    const size_t firstDigit = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (whole <= kLargestDpi) whole = whole * 10 + (text[i] - '0');
        ++i;
    }
    if (i == firstDigit) return -1;
    bool roundUp = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && text[i] >= '0' && text[i] <= '9') roundUp = text[i] >= '5';
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i != text.size()) return -1;
    return roundUp ? whole + 1 : whole;
}

}  // namespace

int32_t dpiOfResources(const char* resources) {
    if (resources == nullptr) return kBaseDpi;
    XrmInitialize();
    const XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) return kBaseDpi;
    char* type = nullptr;
    XrmValue value = {0, nullptr};
    std::string text;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
        text.assign(value.addr, strnlen(value.addr, value.size));
    XrmDestroyDatabase(database);
    const int32_t dpi = roundedNumber(text);
    return dpi >= kBaseDpi && dpi <= kLargestDpi ? dpi : kBaseDpi;
}

int32_t displayDpi(Display* display) { return dpiOfResources(XResourceManagerString(display)); }
