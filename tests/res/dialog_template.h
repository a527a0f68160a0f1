// Extended dialog templates (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items)
// read from their binary form, as a resource holds them. Portable: the
// resource tests read the template from the .scr file, and showdialog reads
// it from the loaded module to compare it with the windows Windows made.
#ifndef VEXO_TESTS_RES_DIALOG_TEMPLATE_H
#define VEXO_TESTS_RES_DIALOG_TEMPLATE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexo_res {

// A name or an ordinal (sz_Or_Ord): nothing, a number, or a text.
struct NameOrOrdinal {
  enum Kind { kNone, kOrdinal, kText } kind = kNone;
  uint16_t ordinal = 0;
  std::u16string text;
};

struct DialogItem {
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
  uint16_t extraCount = 0;  // bytes of creation data
};

struct DialogTemplate {
  uint16_t version = 0;
  uint16_t signature = 0;
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  uint16_t itemCount = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::u16string title;
  bool hasFont = false;  // DS_SETFONT or DS_SHELLFONT
  uint16_t pointSize = 0;
  uint16_t weight = 0;
  uint8_t italic = 0;
  uint8_t charset = 0;
  std::u16string typeface;
  std::vector<DialogItem> items;
  size_t length = 0;  // bytes the template takes, up to the end of its last item
};

// Reads an extended template; refuses the old DLGTEMPLATE form and data that
// ends inside the template.
bool parseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& dialog, std::string& error);

// For messages: UTF-16 text as UTF-8, and the same for a name or ordinal.
std::string utf8(const std::u16string& text);
std::string describe(const NameOrOrdinal& value);

}  // namespace vexo_res

#endif
