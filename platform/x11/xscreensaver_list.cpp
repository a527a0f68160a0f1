#include "platform/x11/xscreensaver_list.h"

#include <cstddef>
#include <vector>

namespace xscreensaver {

namespace {

// A line of the text: where it starts, how long it is without its end,
// and its end ("\n", "\r\n", or nothing for a last line without one).
struct Line {
    size_t start = 0;
    size_t length = 0;
    std::string end;
};

// A resource: its first and last line (a backslash at a line's end goes
// on to the next one), its name and its value, the line breaks of the
// continuation taken out.
struct Resource {
    size_t first = 0;
    size_t last = 0;
    std::string name;
    std::string value;
};

std::vector<Line> linesOf(const std::string& text) {
    std::vector<Line> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t newline = text.find('\n', at);
        Line line;
        line.start = at;
        if (newline == std::string::npos) {
            line.length = text.size() - at;
            at = text.size();
        } else {
            line.length = newline - at;
            line.end = "\n";
            if (line.length > 0 && text[newline - 1] == '\r') {
                --line.length;
                line.end = "\r\n";
            }
            at = newline + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& s) {
    size_t from = 0, to = s.size();
    while (from < to && isBlank(s[from])) ++from;
    while (to > from && isBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

// An odd number of backslashes at the end: the last one carries the line
// on (an even number are escaped backslashes).
bool goesOn(const std::string& s) {
    size_t n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == '\\') ++n;
    return n % 2 == 1;
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '*' || c == '?';
}

// programs, as the user's file names it, or as the app defaults do
// (*programs, XScreenSaver.programs).
bool isProgramsName(std::string name) {
    const std::string klass = "XScreenSaver";
    if (name.compare(0, klass.size(), klass) == 0) {
        name.erase(0, klass.size());
        if (name.empty() || (name[0] != '.' && name[0] != '*')) return false;
    }
    if (!name.empty() && (name[0] == '.' || name[0] == '*')) name.erase(0, 1);
    return name == "programs";
}

bool parse(const std::string& text, std::vector<Line>& lines, std::vector<Resource>& resources,
           std::string& reason) {
    if (text.find('\0') != std::string::npos) {
        reason = "it holds a NUL byte, which no text file does";
        return false;
    }
    lines = linesOf(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = text.substr(lines[i].start, lines[i].length);
        const std::string body = trimmed(line);
        if (body.empty() || body[0] == '!' || body[0] == '#') continue;
        const size_t colon = line.find(':');
        const std::string name = colon == std::string::npos ? std::string() : trimmed(line.substr(0, colon));
        bool named = !name.empty();
        for (const char c : name) named = named && isNameChar(c);
        if (!named) {
            reason = "line " + std::to_string(i + 1) + " is neither NAME: VALUE nor a comment (! or #)";
            return false;
        }
        Resource r;
        r.first = i;
        r.name = name;
        std::string part = line.substr(colon + 1);
        while (goesOn(part)) {
            r.value += part.substr(0, part.size() - 1);
            if (++i == lines.size()) {
                reason = "its last line ends in a backslash: the value of " + name + " runs off the end of the file";
                return false;
            }
            part = text.substr(lines[i].start, lines[i].length);
        }
        r.value += part;
        r.last = i;
        resources.push_back(r);
    }
    return true;
}

// The entries of a programs value: its lines, parted by \n, with the
// escapes of resource text resolved (\\ a backslash, \n a line break).
std::vector<std::string> entriesOf(const std::string& value) {
    std::vector<std::string> entries(1);
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            if (next == 'n') {
                entries.emplace_back();
            } else {
                entries.back() += next;
            }
        } else {
            entries.back() += value[i];
        }
    }
    return entries;
}

// Whether the entry runs this saver: its program, past the dash, the
// visual and the quoted name, is vexo32 (by any path).
bool runsThisSaver(const std::string& entry) {
    std::string rest = trimmed(entry);
    if (!rest.empty() && rest[0] == '-') rest = trimmed(rest.substr(1));
    size_t word = 0;
    while (word < rest.size() && !isBlank(rest[word])) ++word;
    if (word > 1 && rest[word - 1] == ':' && rest.find_first_of("\"/") >= word) rest = trimmed(rest.substr(word));
    if (!rest.empty() && rest[0] == '"') {
        const size_t close = rest.find('"', 1);
        rest = close == std::string::npos ? std::string() : trimmed(rest.substr(close + 1));
    }
    word = 0;
    while (word < rest.size() && !isBlank(rest[word])) ++word;
    const std::string program = rest.substr(0, word);
    const size_t slash = program.rfind('/');
    return (slash == std::string::npos ? program : program.substr(slash + 1)) == kProgram;
}

bool listsThisSaver(const Resource& programs) {
    for (const std::string& entry : entriesOf(programs.value))
        if (runsThisSaver(entry)) return true;
    return false;
}

// The last line of a list, content and end, with the backslash that takes
// it on to the new entry's line (and the \n before it that ends its own
// entry where it has none), followed by that line.
std::string appendedEntry(const std::string& lastLine, const std::string& end, const Resource& programs) {
    const std::vector<std::string> entries = entriesOf(programs.value);
    const bool entryEnded = trimmed(entries.back()).empty();
    std::string out = lastLine + (entryEnded ? "" : " \\n") + "\\" + (end.empty() ? "\n" : end);
    out += std::string("\t\t\t\t") + kEntry + "\t\t    \\n" + end;
    return out;
}

// Finds the one programs resource; false with the reason when there are
// several, which leaves it unclear which one counts.
bool findPrograms(const std::vector<Resource>& resources, const Resource*& programs, std::string& reason) {
    programs = nullptr;
    size_t count = 0;
    for (const Resource& r : resources) {
        if (!isProgramsName(r.name)) continue;
        ++count;
        programs = &r;
    }
    if (count > 1) {
        reason = "it holds " + std::to_string(count) + " programs: lists, and which one counts is not clear";
        return false;
    }
    return true;
}

// The programs list of the app defaults, named as in a user's file, with
// the saver added; AlreadyListed where the defaults list it.
Edit defaultList(const std::string& defaults, std::string& block, std::string& reason) {
    std::vector<Line> lines;
    std::vector<Resource> resources;
    const Resource* programs = nullptr;
    if (!parse(defaults, lines, resources, reason) || !findPrograms(resources, programs, reason)) {
        reason = "the app defaults cannot be read: " + reason;
        return Edit::Refused;
    }
    if (programs == nullptr) {
        reason = "the app defaults hold no programs: list";
        return Edit::Refused;
    }
    if (listsThisSaver(*programs)) return Edit::AlreadyListed;
    const Line& first = lines[programs->first];
    const std::string firstLine = defaults.substr(first.start, first.length);
    block = "programs" + firstLine.substr(firstLine.find(':'));
    if (programs->last == programs->first) {
        block = appendedEntry(block, first.end, *programs);
        return Edit::Added;
    }
    block += first.end;
    const Line& last = lines[programs->last];
    block += defaults.substr(lines[programs->first + 1].start, last.start - lines[programs->first + 1].start);
    block += appendedEntry(defaults.substr(last.start, last.length), last.end, *programs);
    return Edit::Added;
}

}  // namespace

Edit addToList(const std::string& text, const std::string& defaults, std::string& out, std::string& reason) {
    std::vector<Line> lines;
    std::vector<Resource> resources;
    const Resource* programs = nullptr;
    if (!parse(text, lines, resources, reason) || !findPrograms(resources, programs, reason)) return Edit::Refused;
    if (programs == nullptr) {
        if (defaults.empty()) return Edit::NoList;
        std::string block;
        const Edit edit = defaultList(defaults, block, reason);
        if (edit != Edit::Added) return edit;
        out = text;
        if (!out.empty() && out.back() != '\n') out += '\n';
        if (!out.empty()) out += '\n';
        out += block;
        return Edit::Added;
    }
    if (listsThisSaver(*programs)) return Edit::AlreadyListed;
    const Line& last = lines[programs->last];
    out = text.substr(0, last.start);
    out += appendedEntry(text.substr(last.start, last.length), last.end, *programs);
    out += text.substr(last.start + last.length + last.end.size());
    return Edit::Added;
}

Edit newList(const std::string& defaults, const std::string& defaultsPath, std::string& out, std::string& reason) {
    std::string block;
    const Edit edit = defaultList(defaults, block, reason);
    if (edit != Edit::Added) return edit;
    out = std::string("# XScreenSaver Preferences File\n") +
          "# Made by vexo32 --add-to-xscreensaver: the list of savers of\n" + "# " + defaultsPath + ", with " +
          kSaverName + " added. Every other setting\n" +
          "# takes its default until xscreensaver-settings saves it here.\n\n" + block;
    return Edit::Added;
}

}  // namespace xscreensaver
