// Conversions between Win32 handles and the core's opaque handles.
#pragma once

#include <windows.h>

#include "core/ports/types.h"

// Each pair only reinterprets the handle's value, so it survives the round trip, null included.
// Nothing is created, duplicated or released, and ownership stays where it was.
inline HWND toHwnd(WindowHandle w) { return reinterpret_cast<HWND>(w); }
inline WindowHandle fromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }
inline HDC toHdc(DrawContext dc) { return reinterpret_cast<HDC>(dc); }
inline DrawContext fromHdc(HDC dc) { return reinterpret_cast<DrawContext>(dc); }
inline HBRUSH toHbrush(Brush b) { return reinterpret_cast<HBRUSH>(b); }
inline Brush fromHbrush(HBRUSH b) { return reinterpret_cast<Brush>(b); }
