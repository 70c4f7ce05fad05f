// The registry's store in memory and its file; see registry.h.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/types.h"

namespace plat {

struct RegValue {
    std::u16string name;  // as first written
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegKey {
    std::u16string path;  // "HKEY_CURRENT_USER\Software\...", as first written
    std::map<std::u16string, RegValue> values;  // by lower-case name
};

// Keys by lower-case path.
typedef std::map<std::u16string, RegKey> RegStore;

std::u16string LowerCase(const std::u16string& text);

// Reads a store file. A missing, torn or garbage file gives what could be
// read of it (nothing when its header is wrong); lines that do not parse are
// skipped.
RegStore LoadRegistryFile(const std::string& path);
// Writes the store to path + ".tmp", flushes it and renames it over path.
// Returns false (and leaves the old file as it was) on any failure.
bool SaveRegistryFile(const std::string& path, const RegStore& store);

}  // namespace plat
