// The registry: a file-backed store of keys and typed values.
//
// Keys and value names are compared without regard to case. A backslash in
// a value name is part of the name ("SND\MUTE" is one flat value, not a
// sub-key); in a key path it separates keys, and a leading backslash changes
// nothing ("\Software\X" and "Software\X" are one key). Values keep their
// type and bytes.
//
// Every change of a value is written to a temporary file beside the store,
// flushed to the disk and renamed over the store, so a crash never leaves a
// torn store. A file that is not a store reads as empty and is kept beside
// it as FILE.bad, never replaced. Creating a key alone writes nothing: it is stored with
// the next change of a value, so a first start that only reads its settings
// leaves no file behind.
#pragma once

#include <string>

#include "platform/types.h"

#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)

#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4

#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2


// Opens the key, creating it (and the keys above it) when missing. Class,
// options, access mask and security are accepted and ignored.
LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                     DWORD access, void* security, HKEY* result, DWORD* disposition);
// Reads a value: its type into *type, its bytes into data, their number into
// *size. With data null only the size is reported. ERROR_MORE_DATA (type and
// needed size reported, data untouched) when the buffer is too small,
// ERROR_FILE_NOT_FOUND when the value is missing.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegCloseKey(HKEY key);

// Narrow forms for the desktop launcher; narrow text is UTF-8.
// Opens an existing key (ERROR_FILE_NOT_FOUND when missing).
LONG RegOpenKeyA(HKEY root, LPCSTR subKey, HKEY* result);
// Reads the unnamed default value of the key (or of its sub-key) as a
// narrow string; *size is the buffer's size in bytes, and receives the bytes
// of the text with its terminator. A key without a default value gives "".
LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* size);

namespace plat {

// Uses another store file (--registry FILE). The store is read again from
// it at the next registry call; handles already open keep naming their keys.
void SetRegistryFile(const std::string& path);
// The store file in use: the override, or $XDG_CONFIG_HOME/tarvex/registry,
// or ~/.config/tarvex/registry.
std::string RegistryFilePath();

}  // namespace plat
