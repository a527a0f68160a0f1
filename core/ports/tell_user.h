// Message box seam: a modal box that returns when the user closes it.
#pragma once

#include "core/ports/types.h"

enum class MessageIcon { Question, Information };

// owner may be null: a box owned by no window.
void showMessageBox(WindowHandle owner, const char* text, const char* caption, MessageIcon icon);
