// Telling the user on a web page: the browser's modal alert, caption
// first, which returns when the user has closed it.
#include <emscripten.h>

#include "core/ports/tell_user.h"

namespace {

// clang-format off
EM_JS(void, webAlert, (const char* caption, const char* text), {
    alert(UTF8ToString(caption) + "\n\n" + UTF8ToString(text));
});
// clang-format on

}  // namespace

void tellUser(WindowHandle, const char* caption, const char* text, MessageIcon) { webAlert(caption, text); }
