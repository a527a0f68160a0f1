// What Windows reads from a program file, for the tests of the setup
// program and the zip:
//
//   fileinfo version FILE   the version block: its fixed part's file and
//                           product version, its translation, and the
//                           strings of that translation, one NAME=VALUE a
//                           line in UTF-8
//   fileinfo string FILE ID  string ID of the file's string table
//   fileinfo icon ENTRY     loads the icon that an entry such as an
//                           uninstall entry's DisplayIcon names ("FILE" or
//                           "FILE,INDEX"; a negative index is a resource
//                           id): prints "icon WIDTHxHEIGHT"
//
// Exit status 0 when the file has what was asked for, 1 when not (the
// reason on standard error), 2 on a wrong command line.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

std::string dotted(DWORD ms, DWORD ls) {
  char text[64];
  std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(ms)),
                static_cast<unsigned long>(LOWORD(ms)), static_cast<unsigned long>(HIWORD(ls)),
                static_cast<unsigned long>(LOWORD(ls)));
  return text;
}

int printVersion(const wchar_t* file) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) {
    std::fprintf(stderr, "fileinfo: %s has no version block (error %lu)\n", utf8(file).c_str(), GetLastError());
    return 1;
  }
  std::string block(size, '\0');
  if (!GetFileVersionInfoW(file, 0, size, &block[0])) {
    std::fprintf(stderr, "fileinfo: cannot read the version block of %s\n", utf8(file).c_str());
    return 1;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed) {
    std::fprintf(stderr, "fileinfo: the version block of %s has no fixed part\n", utf8(file).c_str());
    return 1;
  }
  std::printf("fixed.FileVersion=%s\n", dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS).c_str());
  std::printf("fixed.ProductVersion=%s\n", dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS).c_str());

  struct Translation {
    WORD language, codePage;
  };
  Translation* translations = nullptr;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof *translations) {
    std::fprintf(stderr, "fileinfo: the version block of %s lists no translation\n", utf8(file).c_str());
    return 1;
  }
  // The name of a translation's string table: language and code page.
  const auto tableName = [](const Translation& translation) {
    wchar_t table[16];
    std::swprintf(table, 16, L"%04x%04x", translation.language, translation.codePage);
    return std::wstring(table);
  };
  for (UINT i = 0; i < length / sizeof *translations; ++i) {
    std::printf("translation=%s\n", utf8(tableName(translations[i]).c_str()).c_str());
  }
  static const wchar_t* const kNames[] = {L"CompanyName",    L"FileDescription",  L"FileVersion",
                                          L"InternalName",   L"LegalCopyright",   L"OriginalFilename",
                                          L"ProductName",    L"ProductVersion"};
  const std::wstring strings = L"\\StringFileInfo\\" + tableName(translations[0]) + L"\\";
  for (const wchar_t* name : kNames) {
    const std::wstring path = strings + name;
    wchar_t* value = nullptr;
    if (VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && value) {
      std::printf("string.%s=%s\n", utf8(name).c_str(), utf8(value).c_str());
    }
  }
  return 0;
}

int printString(const wchar_t* file, const wchar_t* id) {
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::fprintf(stderr, "fileinfo: cannot open %s (error %lu)\n", utf8(file).c_str(), GetLastError());
    return 1;
  }
  wchar_t text[1024];
  int length = LoadStringW(module, static_cast<UINT>(std::wcstoul(id, nullptr, 10)), text, 1024);
  FreeLibrary(module);
  if (length <= 0) {
    std::fprintf(stderr, "fileinfo: %s has no string %s\n", utf8(file).c_str(), utf8(id).c_str());
    return 1;
  }
  std::printf("%s\n", utf8(text).c_str());
  return 0;
}

int printIcon(const wchar_t* entry) {
  std::wstring file = entry;
  int index = 0;
  size_t comma = file.rfind(L',');
  if (comma != std::wstring::npos) {
    wchar_t* end = nullptr;
    long n = std::wcstol(file.c_str() + comma + 1, &end, 10);
    if (end != file.c_str() + comma + 1 && *end == L'\0') {
      index = static_cast<int>(n);
      file.resize(comma);
    }
  }
  HICON large = nullptr;
  UINT found = ExtractIconExW(file.c_str(), index, &large, nullptr, 1);
  if (found == 0 || found == UINT_MAX || !large) {
    std::fprintf(stderr, "fileinfo: no icon %d in %s\n", index, utf8(file.c_str()).c_str());
    return 1;
  }
  ICONINFO info = {};
  BITMAP bitmap = {};
  if (!GetIconInfo(large, &info) || !GetObjectW(info.hbmMask, sizeof bitmap, &bitmap)) {
    std::fprintf(stderr, "fileinfo: icon %d of %s cannot be read\n", index, utf8(file.c_str()).c_str());
    return 1;
  }
  long height = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;  // a monochrome mask holds both halves
  std::printf("icon %ldx%ld\n", static_cast<long>(bitmap.bmWidth), height);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(large);
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv && argc == 3 && std::wcscmp(argv[1], L"version") == 0) return printVersion(argv[2]);
  if (argv && argc == 4 && std::wcscmp(argv[1], L"string") == 0) return printString(argv[2], argv[3]);
  if (argv && argc == 3 && std::wcscmp(argv[1], L"icon") == 0) return printIcon(argv[2]);
  std::fprintf(stderr, "usage: fileinfo version FILE | fileinfo string FILE ID | fileinfo icon FILE[,INDEX]\n");
  return 2;
}
