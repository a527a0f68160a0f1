// Registry seam: keys opened for one load or save, 32-bit values.
#pragma once

#include <cstdint>

enum class RegistryRoot { CurrentUser, LocalMachine };

enum class RegistryAccess {
    Read,       // KEY_READ
    ReadWrite,  // KEY_READ | KEY_WRITE
};

using RegistryKey = struct OpaqueRegistryKey*;

// Value types and results, with the platform's numbers.
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;
constexpr uint32_t kRegQword = 11;
constexpr int32_t kRegSuccess = 0;
constexpr int32_t kRegMoreData = 234;

// Opens the key, creating it and any missing parents; 0 on success, else
// the platform's error code.
int32_t openRegistryKey(RegistryRoot root, const char* path, RegistryAccess access, RegistryKey* key);

// Queries a value into data, whose size is *length on entry; on return
// *type is its type and *length the length of its data. 0 on success,
// kRegMoreData when the data is longer than the buffer, another error code
// when the value is missing.
int32_t queryRegistryValue(RegistryKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length);

// Creates or replaces a REG_DWORD value; 0 on success.
int32_t setRegistryDword(RegistryKey key, const char* name, uint32_t value);

void closeRegistryKey(RegistryKey key);
