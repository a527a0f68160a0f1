// Tell-the-user port: a message the user must see, and the caption it
// stands under.
//
// Contract, kept by every platform: the caption and the whole text reach
// the user, and the call returns once the user has had them. On a desktop
// that is a modal box owned by owner (by no window when owner is null)
// that returns when the user closes it; where nobody can be asked, as
// under a screen saver daemon, it is one line in the log that the user
// reads, caption first, and it returns at once.
#pragma once

#include "core/ports/types.h"

enum class MessageIcon {
    Question,     // errors
    Information,  // notices, help and the About box
};

// The caption of every message that the program itself shows, the About
// box excepted.
constexpr char kMessageCaption[] = "Vexo";

void tellUser(WindowHandle owner, const char* caption, const char* text, MessageIcon icon);
