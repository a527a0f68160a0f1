/*
 * Turns a person's NAME=VALUE into a checked field value, and a field back into such text.
 * parseSettingChange splits the text, finds the field in kSettingFields and hands the value to
 * parseSettingValue, which picks a parser by the field's kind and narrows the result to 32 bits.
 * On failure both return false, leave the result parameter as it was and put the reason in error,
 * where the person's own text is repeated through echoedText. Drifts are read and written with
 * decimalSeparator as it stands at the call.
 */
#include "core/settings/settings_text.h"

#include <cstdio>

#include "core/ascii.h"
#include "core/ports/colour_names.h"
#include "core/settings/drift_text.h"

namespace {

// A decimal number with an optional sign, or 0x and hex digits; false
// when it is not one or lies outside low ... high.
bool parseInteger(const std::string& text, int64_t low, int64_t high, int64_t& out) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int base = 10;
    if (text.size() > pos + 1 && text[pos] == '0' && lowerAscii(text[pos + 1]) == 'x') {
        base = 16;
        pos += 2;
    }
    // Refuses an empty text, a lone sign and a bare 0x; a lone 0 is too short for the prefix test
    // and stays decimal.
    if (pos == text.size()) return false;
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int d = hexDigitValue(text[pos]);
        if (d < 0 || d >= base) return false;
        value = value * base + d;
        // 2^33 lies beyond every range asked for below, so a value past it would fail anyway, and
        // stopping here keeps the 64-bit sum from overflowing.
        if (value > (int64_t{1} << 33)) return false;
    }
    if (negative) value = -value;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// #RGB, #RRGGBB, #RRRGGGBBB or #RRRRGGGGBBBB as 0x00BBGGRR, read as X
// reads them: the digits of a channel are its highest bits, so #f80 is
// #f08000 and #ffff80800000 is #ff8000.
bool parseHexColour(const std::string& text, int64_t& out) {
    // Wraps round for an empty text, which the next line refuses before it looks at digits.
    const size_t digits = text.size() - 1;
    if (text.empty() || text[0] != '#' || digits % 3 != 0 || digits < 3 || digits > 12) return false;
    const size_t perChannel = digits / 3;
    uint32_t colour = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        uint32_t value = 0;
        for (size_t i = 0; i < perChannel; ++i) {
            const int d = hexDigitValue(text[1 + channel * perChannel + i]);
            if (d < 0) return false;
            value = value << 4 | static_cast<uint32_t>(d);
        }
        // The channel's highest 8 bits.
        value = perChannel >= 2 ? value >> (4 * (perChannel - 2)) : value << 4;
        // Red, the first channel, lands in the lowest byte: #ff8000 gives 0x0080ff.
        colour |= value << (8 * channel);
    }
    out = colour;
    return true;
}

// The same three separators that parseTune takes; the two have to agree, or parseDrift refuses the
// text at its end.
bool isSeparator(char c) { return c == decimalSeparator || c == ',' || c == '.'; }

// The text of formatTune: a sign, whole seconds, and up to two decimals
// after the separator.
bool parseDrift(const std::string& text, int32_t& out) {
    // parseTune finds a value in any text, so the form is checked here first, and at the end both
    // readings must match.
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int64_t hundredths = 0;
    size_t digits = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
        hundredths = hundredths * 10 + (text[pos] - '0');
        // Stops long before 64 bits overflow, with room left for the factor of 100 below.
        if (hundredths > (int64_t{1} << 40)) return false;
    }
    // Refuses .50 among others, since parseTune ignores a fraction whose separator opens the text.
    if (digits == 0) return false;
    hundredths *= 100;
    if (pos < text.size() && isSeparator(text[pos])) {
        ++pos;
        int64_t scale = 10;
        for (size_t n = 0; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++n) {
            // A third decimal is refused, not rounded: 1.5 gives 100 + 50 = 150 and 1.05 gives
            // 105, but 1.505 fails.
            if (n == 2) return false;
            hundredths += (text[pos] - '0') * scale;
            scale /= 10;
        }
    }
    if (pos != text.size()) return false;
    const int64_t value = negative ? -hundredths : hundredths;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    // The store's own reading of the text, which agrees for every text
    // that gets here.
    out = parseTune(text.c_str());
    return out == value;
}

}  // namespace

std::string echoedText(const std::string& text) {
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 on do not compare as less than 0x20 and turn into
        // question marks.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A byte within a UTF-8 sequence goes with the character it is part of.
        const bool continues = (c & 0xC0) == 0x80;
        // Counts a character at its first byte: the 81st ends the text with the ellipsis, whereas
        // exactly 80 pass without it.
        if (!continues && characters++ == kEchoedCharacters) return out + "\xE2\x80\xA6";  // "…"
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    return out;
}

bool parseSettingValue(const SettingField& f, const std::string& text, int32_t& out, std::string& error) {
    int64_t value = 0;
    bool ok = false;
    switch (f.kind) {
        case SettingKind::Number:
            ok = parseInteger(text, INT32_MIN, INT32_MAX, value);
            if (!ok) error = std::string(f.name) + " takes a whole number, not '" + echoedText(text) + "'";
            break;
        case SettingKind::Switch:
            ok = parseInteger(text, 0, 1, value);
            if (!ok) error = std::string(f.name) + " takes 0 or 1, not '" + echoedText(text) + "'";
            break;
        case SettingKind::Colour: {
            ok = parseHexColour(text, value) || parseInteger(text, 0, UINT32_MAX, value);
            ColourNameResult named = ColourNameResult::Unknown;
            // A name is looked up just when neither form fits and no # opens the text. Without a
            // lookup named stays Unknown, so a malformed #12 gets no remark about the database.
            if (!ok && !text.empty() && text[0] != '#') {
                uint32_t colour = 0;
                named = lookUpColourName(text.c_str(), &colour);
                ok = named == ColourNameResult::Found;
                value = colour;
            }
            if (!ok) {
                error = std::string(f.name) + " takes #RRGGBB, #RGB, a colour name or 0x00BBGGRR, not '" +
                        echoedText(text) + "'";
                if (named == ColourNameResult::NoDatabase)
                    error += " (no colour names are known here: there is no colour database)";
            }
            break;
        }
        case SettingKind::Drift: {
            int32_t drift = 0;
            ok = parseDrift(text, drift);
            value = drift;
            if (!ok)
                error = std::string(f.name) + " takes seconds per day with up to two decimals (1.50, -0.25), not '" +
                        echoedText(text) + "'";
            break;
        }
        case SettingKind::State:
            error = std::string(f.name) + " is kept by fine tuning and is not set by hand";
            break;
    }
    if (!ok) return false;
    // Keeps the low 32 bits: a colour of 0xFFFFFFFF becomes -1, which setSettingValue turns back
    // into the same colour.
    out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    return true;
}

bool parseSettingChange(const std::string& assignment, SettingChange& change, std::string& error) {
    // The first equals sign divides, so a further one belongs to the value.
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos) {
        error = "'" + echoedText(assignment) + "' is not NAME=VALUE";
        return false;
    }
    const std::string name = assignment.substr(0, eq);
    const SettingField* found = settingNamed(name.data(), name.size());
    if (found == nullptr) {
        error = "unknown setting '" + echoedText(name) + "'; the settings are";
        for (const SettingField& f : kSettingFields)
            if (f.kind != SettingKind::State) error += std::string(" ") + f.name;
        return false;
    }
    int32_t value = 0;
    if (!parseSettingValue(*found, assignment.substr(eq + 1), value, error)) return false;
    // found points into kSettingFields, so the difference is the index. The new object also sets
    // form back to Stored.
    change = SettingChange{static_cast<int>(found - kSettingFields), value};
    const std::string text = assignment.substr(eq + 1);
    // A number is the stored form; #RGB, #RRGGBB and a name are not.
    int64_t number = 0;
    // The value has been accepted, so a text that is no number is a # form or a name. 0x800080 and
    // 8388736 both stay Stored.
    if (found->kind == SettingKind::Colour && !parseInteger(text, 0, UINT32_MAX, number))
        change.form = ColourForm::Hash;
    return true;
}

const SettingField* settingOptionNamed(const std::string& name) {
    const SettingField* f = settingNamed(name.data(), name.size());
    return f != nullptr && f->drawn ? f : nullptr;
}

std::string settingText(const Settings& s, const SettingField& f, ColourForm form) {
    const int32_t v = settingValue(s, f);
    char text[32];
    if (f.kind == SettingKind::Colour && form == ColourForm::Hash) {
        const uint32_t c = static_cast<uint32_t>(v);
        std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    } else if (f.kind == SettingKind::Colour) {
        // Six digits at the least; a value above 0xffffff prints more.
        std::snprintf(text, sizeof text, "0x%06x", static_cast<unsigned>(v));
    } else if (f.kind == SettingKind::Drift) {
        // The temporary that formatTune returns lives until snprintf is done, so its text may be
        // passed directly.
        std::snprintf(text, sizeof text, "%s", formatTune(v).text);
    } else {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
    }
    return std::string(f.name) + "=" + text;
}
