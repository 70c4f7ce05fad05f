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

// Reads a store file. A missing or torn file gives what could be read of
// it; lines that do not parse are skipped. A file that is not a store (its
// first line is not the header, or it is too large to be one) gives nothing
// and is renamed path + ".bad" (".bad.1", ... when that is taken), with a
// line on standard error, so that the next save keeps it.
RegStore LoadRegistryFile(const std::string& path);
// Writes the store to path + ".tmp", flushes it and renames it over path.
// Returns false (and leaves the old file as it was) on any failure, and
// when the file at path is not a store.
bool SaveRegistryFile(const std::string& path, const RegStore& store);

}  // namespace plat
