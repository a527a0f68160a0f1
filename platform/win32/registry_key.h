// Opening a registry key the way the store and the locale open theirs:
// created, with its parents, where missing, with the access asked for.
#pragma once

#include <windows.h>

LONG createRegistryKey(HKEY root, const char* path, REGSAM access, HKEY* key);
