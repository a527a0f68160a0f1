// The settings description that xscreensaver's settings tool reads
// (platform/x11/vexo32.xml): each control's option names a setting that
// shapes the picture, its limits and default are the core's, and every
// value it can pass changes what the saver draws on the fakes. That
// vexo32 itself takes each option is checked by the X11 tier's
// settings_description_test.sh.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/ports/draw.h"
#include "core/saver/geometry.h"
#include "core/saver/saver_window.h"
#include "core/settings/settings_text.h"
#include "core/settings/store.h"
#include "fakes/fake_platform.h"

#ifndef VEXO_SETTINGS_DESCRIPTION
#error "VEXO_SETTINGS_DESCRIPTION names the settings description"
#endif

namespace {

// One control of the description: its element and its attributes.
struct Control {
    std::string element;
    std::map<std::string, std::string> attributes;
};

// The attributes NAME="VALUE" of an element's text.
std::map<std::string, std::string> attributesOf(const std::string& text) {
    std::map<std::string, std::string> attributes;
    size_t at = 0;
    for (;;) {
        const size_t eq = text.find("=\"", at);
        if (eq == std::string::npos) return attributes;
        const size_t start = text.find_last_of(" \t\n", eq) + 1;
        const size_t end = text.find('"', eq + 2);
        if (end == std::string::npos) return attributes;
        attributes[text.substr(start, eq - start)] = text.substr(eq + 2, end - eq - 2);
        at = end + 1;
    }
}

std::vector<Control> readControls() {
    std::ifstream in(VEXO_SETTINGS_DESCRIPTION);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    std::vector<Control> controls;
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        const size_t nameEnd = xml.find_first_of(" \t\n/>", at + 1);
        const std::string element = xml.substr(at + 1, nameEnd - at - 1);
        if (element != "number" && element != "boolean" && element != "option" && element != "string" &&
            element != "file")
            continue;
        const size_t end = xml.find("/>", nameEnd);
        if (end == std::string::npos) break;
        controls.push_back(Control{element, attributesOf(xml.substr(nameEnd, end - nameEnd))});
    }
    return controls;
}

// "--speed %" with the value put in: the option's name without its dashes
// and its value.
struct Given {
    std::string name;
    std::string value;
};

Given optionOf(const std::string& arg, const std::string& value) {
    std::istringstream words(arg);
    Given g;
    words >> g.name >> g.value;
    g.name.erase(0, g.name.find_first_not_of('-'));
    if (g.value == "%") g.value = value;
    return g;
}

// What the saver draws on a 1920 x 1080 screen after a few seconds of
// ticks, from the default settings, with one setting given for the run
// (none when field is negative). The clocks start alike, so that the
// random start and the drift repeat.
std::vector<uint32_t> drawn(int field, int32_t value) {
    fake::reset();
    fake::state.screenWidth = 1920;
    fake::state.screenHeight = 1080;
    fake::state.calendar = 1766188800;
    fake::state.milliseconds = 5000000;
    fake::storeSettings(defaultSettings);
    if (field >= 0) overrideForThisRun(field, value);
    fake::Window window;
    window.resize(1920, 1080);
    TimeOfDay t = {};
    t.hour = 19;
    t.minute = 48;
    t.second = 27;
    fake::state.local = t;
    const WindowHandle handle = fake::handleOf(window);
    saverCreate(handle);
    DrawContext dc = getWindowContext(handle);
    saverErase(handle, dc);
    releaseWindowContext(handle, dc);
    for (int i = 0; i < 100; ++i) {
        fake::state.milliseconds += 30;
        if (i % 33 == 32) ++fake::state.local.second;
        saverTick(handle);
    }
    saverDestroy(handle);
    return window.pixels;
}

// xscreensaver's settings tool moves a number control in steps of one
// only where its range spans at most this much; over a wider one it snaps
// every value, a typed one or the default, to a coarser grid.
constexpr int32_t kUnitStepSpan = 500;

// The core's limits for the typical screen, cut to kUnitStepSpan above
// the low end where they span more.
TEST(SettingsDescription, EveryControlIsASettingWithTheCoresLimitsAndDefault) {
    const std::vector<Control> controls = readControls();
    ASSERT_FALSE(controls.empty()) << "no controls read from " << VEXO_SETTINGS_DESCRIPTION;
    std::vector<bool> offered(kSettingCount, false);
    for (const Control& c : controls) {
        const auto arg = c.attributes.find(c.element == "option" ? "arg-set" : "arg");
        if (arg == c.attributes.end()) continue;  // the option that keeps the stored shape
        SCOPED_TRACE(arg->second);
        const Given g = optionOf(arg->second, "0");
        const SettingField* f = settingOptionNamed(g.name);
        ASSERT_NE(f, nullptr) << "--" << g.name << " is not a setting of the picture";
        offered[f - kSettingFields] = true;
        if (c.element != "number") continue;
        SettingRange r = {};
        ASSERT_TRUE(settingRange(*f, defaultSettings, kTypicalScreenWidth, kTypicalScreenHeight, r));
        EXPECT_EQ(c.attributes.at("low"), std::to_string(r.low));
        EXPECT_EQ(c.attributes.at("high"),
                  std::to_string(r.high - r.low > kUnitStepSpan ? r.low + kUnitStepSpan : r.high));
        EXPECT_EQ(c.attributes.at("default"), std::to_string(settingValue(defaultSettings, *f)));
    }
    for (const SettingField& f : kSettingFields)
        EXPECT_EQ(offered[&f - kSettingFields], f.drawn) << f.name << ": every setting of the picture, nothing else";
}

TEST(SettingsDescription, EveryValueAControlPassesChangesWhatIsDrawn) {
    const std::vector<uint32_t> plain = drawn(-1, 0);
    for (const Control& c : readControls()) {
        const auto arg = c.attributes.find(c.element == "option" ? "arg-set" : "arg");
        if (arg == c.attributes.end()) continue;
        std::vector<std::string> values;
        if (c.element == "number") {
            values = {c.attributes.at("low"), c.attributes.at("high")};
        } else if (c.element == "string") {
            values = {"#ff8000"};  // the colour, as the description says to write it
        } else {
            values = {""};  // the option's own value
        }
        for (const std::string& v : values) {
            const Given g = optionOf(arg->second, v);
            SCOPED_TRACE("--" + g.name + " " + g.value);
            const SettingField* f = settingOptionNamed(g.name);
            ASSERT_NE(f, nullptr) << "--" << g.name << " is not a setting of the picture";
            int32_t value = 0;
            std::string error;
            ASSERT_TRUE(parseSettingValue(*f, g.value, value, error)) << error;
            EXPECT_NE(drawn(static_cast<int>(f - kSettingFields), value), plain) << "draws as without it";
        }
    }
}

}  // namespace
