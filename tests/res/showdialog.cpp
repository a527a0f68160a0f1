// Shows dialog 2003 of a module as Windows builds it from the template, with
// a plain dialog procedure and the module as the dialog's instance, so that
// the icon statics find their icons. For looking at the dialog, and for
// comparing the windows made of the template with the template itself.
//
//   showdialog MODULE [--report FILE] [--stop FILE]
//
// --report FILE  once the dialog has painted, writes one line per check to
//                FILE ("ok ...", "FAIL ...", "info ..."), then the line
//                "window LEFT TOP WIDTH HEIGHT client WIDTH HEIGHT" and last
//                "done N failures".
// --stop FILE    ends the dialog when FILE appears.
//
// The exit status is the number of failed checks, or 100 and more when the
// module or its dialog cannot be loaded.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/res/dialog_template.h"

namespace {

constexpr int kTemplateId = 2003;
constexpr int kCursorId = 117;
constexpr int kCursorColourImage = 1;  // the first RT_CURSOR image of its group
constexpr UINT kCheckMessage = WM_APP + 1;
constexpr UINT_PTR kStopTimer = 1;

std::string gReportPath;
std::string gStopPath;
HMODULE gModule = nullptr;
int gFailures = 0;
FILE* gReport = nullptr;

void line(const char* format, ...) {
  if (gReport == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(gReport, format, args);
  va_end(args);
  std::fputc('\n', gReport);
}

void check(bool ok, const std::string& what) {
  if (!ok) ++gFailures;
  line("%s %s", ok ? "ok" : "FAIL", what.c_str());
}

std::string text(const std::u16string& s) { return vexo_res::utf8(s); }

std::u16string windowText(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return std::u16string(buffer, buffer + lstrlenW(buffer));
}

std::string hex(DWORD v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08lX", static_cast<unsigned long>(v));
  return b;
}

const char* className(uint16_t ordinal) {
  switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
  }
  return "?";
}

// Where the dialog manager puts an item: position and size each converted
// from dialog units on their own, as it does.
RECT itemRect(HWND dialog, const vexo_res::DialogItem& item) {
  RECT units = {item.x, item.y, item.cx, item.cy};
  MapDialogRect(dialog, &units);
  return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
}

std::string rectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

bool templateOf(HMODULE module, vexo_res::DialogTemplate& dialog, std::string& error) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kTemplateId), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) {
    error = "no dialog 2003 in the module";
    return false;
  }
  return vexo_res::parseDialogTemplate(static_cast<const uint8_t*>(data), SizeofResource(module, found), dialog,
                                       error);
}

// Cursor 117 as the system takes it: from the group directory it chooses
// the colour image for the screen, and the loaded cursor has that image's
// hotspot. (Which image serves a black-and-white screen is not checked here:
// Wine chooses cursor images by their size alone.)
void checkCursor() {
  HRSRC found = FindResourceW(gModule, MAKEINTRESOURCEW(kCursorId), reinterpret_cast<LPCWSTR>(RT_GROUP_CURSOR));
  HGLOBAL loaded = found != nullptr ? LoadResource(gModule, found) : nullptr;
  PBYTE group = loaded != nullptr ? static_cast<PBYTE>(LockResource(loaded)) : nullptr;
  check(group != nullptr, "cursor 117: its group directory");
  if (group == nullptr) return;
  const int colour = LookupIconIdFromDirectoryEx(group, FALSE, 32, 32, LR_DEFAULTCOLOR);
  check(colour == kCursorColourImage, "cursor 117: image " + std::to_string(colour) + " chosen for the screen");

  HCURSOR cursor = LoadCursorW(gModule, MAKEINTRESOURCEW(kCursorId));
  ICONINFO info = {};
  const bool ok = cursor != nullptr && GetIconInfo(cursor, &info);
  check(ok && !info.fIcon && info.xHotspot == 4 && info.yHotspot == 7 && info.hbmColor != nullptr,
        "cursor 117 loads in colour with its hotspot at " + std::to_string(info.xHotspot) + ", " +
            std::to_string(info.yHotspot));
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
}

// Compares the dialog and its child windows with the template.
void checkDialog(HWND dialog) {
  vexo_res::DialogTemplate t;
  std::string error;
  if (!templateOf(gModule, t, error)) {
    check(false, "template: " + error);
    return;
  }
  check(windowText(dialog) == t.title, "caption \"" + text(windowText(dialog)) + "\"");
  RECT client;
  GetClientRect(dialog, &client);
  RECT size = {0, 0, t.cx, t.cy};
  MapDialogRect(dialog, &size);
  check(client.right == size.right && client.bottom == size.bottom,
        "client area " + rectText(client) + ", template " + rectText(size));
  const DWORD dialogStyle = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
  const DWORD windowBits = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
  check((dialogStyle & windowBits) == (t.style & windowBits), "dialog style " + hex(dialogStyle));
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW logFont = {};
  if (font != nullptr && GetObjectW(font, sizeof logFont, &logFont) != 0) {
    std::u16string face(logFont.lfFaceName, logFont.lfFaceName + lstrlenW(logFont.lfFaceName));
    line("info font \"%s\", height %ld, for \"%s\" %d pt", text(face).c_str(), static_cast<long>(logFont.lfHeight),
         text(t.typeface).c_str(), t.pointSize);
  } else {
    check(false, "the dialog has no font");
  }

  std::vector<HWND> children;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  check(children.size() == t.items.size(), "child windows: " + std::to_string(children.size()) + ", items: " +
                                               std::to_string(t.items.size()));

  for (size_t k = 0; k < children.size() && k < t.items.size(); ++k) {
    HWND c = children[k];
    const vexo_res::DialogItem& item = t.items[k];
    const std::string name = "item " + std::to_string(k + 1) + " (id " +
                             std::to_string(static_cast<int32_t>(item.id)) + "): ";
    const uint32_t id = static_cast<uint32_t>(GetDlgCtrlID(c));
    check(id == item.id, name + "id " + std::to_string(static_cast<int32_t>(id)));

    wchar_t cls[64] = {};
    GetClassNameW(c, cls, 64);
    const std::string got(cls, cls + lstrlenW(cls));
    const char* want = item.windowClass.kind == vexo_res::NameOrOrdinal::kOrdinal ? className(item.windowClass.ordinal)
                                                                                  : "?";
    check(lstrcmpiA(got.c_str(), want) == 0, name + "class " + got);

    // The styles are the template's, but for two changes the system makes:
    // the dialog manager adds WS_EX_NOPARENTNOTIFY to every control, and an
    // edit control draws a border as a sunken client edge.
    DWORD wantStyle = item.style;
    DWORD wantExStyle = item.exStyle;
    if (lstrcmpiA(got.c_str(), "Edit") == 0 && (wantStyle & WS_BORDER) != 0) {
      wantStyle &= ~static_cast<DWORD>(WS_BORDER);
      wantExStyle |= WS_EX_CLIENTEDGE;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(c, GWL_EXSTYLE)) & ~static_cast<DWORD>(WS_EX_NOPARENTNOTIFY);
    check(style == wantStyle, name + "style " + hex(style) + ", from the template " + hex(wantStyle));
    check(exStyle == wantExStyle, name + "extended style " + hex(exStyle) + ", from the template " + hex(wantExStyle));
    check(IsWindowVisible(c) && IsWindowEnabled(c), name + "visible and enabled");

    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    RECT expected = itemRect(dialog, item);
    const bool icon = (item.style & SS_TYPEMASK) == SS_ICON && lstrcmpiA(got.c_str(), "Static") == 0;
    if (icon) {
      // An icon static takes its icon's own size at the template's place.
      HICON shown = reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0));
      ICONINFO info = {};
      BITMAP bits = {};
      bool sized = shown != nullptr && GetIconInfo(shown, &info) &&
                   GetObjectW(info.hbmMask, sizeof bits, &bits) != 0;
      if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
      if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
      check(sized, name + "shows icon " + vexo_res::describe(item.title));
      const int w = sized ? bits.bmWidth : 0;
      const int h = sized ? (info.hbmColor != nullptr ? bits.bmHeight : bits.bmHeight / 2) : 0;
      check(w == 32 && h == 32, name + "icon of " + std::to_string(w) + "x" + std::to_string(h));
      expected.right = expected.left + 32;
      expected.bottom = expected.top + 32;
    } else {
      const std::u16string shown = windowText(c);
      check(item.title.kind != vexo_res::NameOrOrdinal::kOrdinal && shown == item.title.text,
            name + "text \"" + text(shown) + "\"");
    }
    check(EqualRect(&r, &expected) != 0, name + "at " + rectText(r) + ", template " + rectText(expected));
  }
}

std::string windowsPath(std::string path) {
  // A Unix path, as the tests give it, lies on Wine's drive Z:.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& ch : path)
    if (ch == '/') ch = '\\';
  return path;
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      if (!gStopPath.empty()) SetTimer(dialog, kStopTimer, 100, nullptr);
      if (!gReportPath.empty()) PostMessageW(dialog, kCheckMessage, 0, 0);
      return TRUE;
    case kCheckMessage: {
      // The dialog is on the screen by now; paint it and its controls first.
      RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      gReport = std::fopen(gReportPath.c_str(), "wb");  // lines end in \n alone
      if (gReport == nullptr) {
        ++gFailures;
        return TRUE;
      }
      checkDialog(dialog);
      checkCursor();
      RECT w;
      GetWindowRect(dialog, &w);
      RECT c;
      GetClientRect(dialog, &c);
      line("window %ld %ld %ld %ld client %ld %ld", static_cast<long>(w.left), static_cast<long>(w.top),
           static_cast<long>(w.right - w.left), static_cast<long>(w.bottom - w.top), static_cast<long>(c.right),
           static_cast<long>(c.bottom));
      line("done %d failures", gFailures);
      std::fclose(gReport);
      gReport = nullptr;
      return TRUE;
    }
    case WM_TIMER:
      if (wParam == kStopTimer && GetFileAttributesA(gStopPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
        KillTimer(dialog, kStopTimer);
        EndDialog(dialog, 0);
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: showdialog MODULE [--report FILE] [--stop FILE]\n");
    return 100;
  }
  for (int k = 2; k + 1 < argc; k += 2) {
    const std::string option = argv[k];
    if (option == "--report") {
      gReportPath = argv[k + 1];
    } else if (option == "--stop") {
      gStopPath = argv[k + 1];
    } else {
      std::fprintf(stderr, "showdialog: unknown option %s\n", argv[k]);
      return 100;
    }
  }
  const std::string module = windowsPath(argv[1]);
  gModule = LoadLibraryA(module.c_str());
  if (gModule == nullptr) {
    std::fprintf(stderr, "showdialog: cannot load %s (error %lu)\n", module.c_str(), GetLastError());
    return 101;
  }
  INT_PTR result = DialogBoxParamW(gModule, MAKEINTRESOURCEW(kTemplateId), nullptr, dialogProc, 0);
  if (result == -1) {
    std::fprintf(stderr, "showdialog: cannot make dialog 2003 (error %lu)\n", GetLastError());
    return 102;
  }
  FreeLibrary(gModule);
  return gFailures;
}
