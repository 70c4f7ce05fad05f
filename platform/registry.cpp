// The registry calls over the file-backed store; see registry.h.
#include "platform/registry.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/registryfile.h"
#include "platform/utf8.h"

namespace {

// Serves the registry calls from an in-memory copy of one store file. A call that works on a key
// turns its handle into a path with KeyPath, joins any sub-key to it, and looks up the lower-case
// form in the store that Store reads on first use. Handles hold only paths, never pointers into
// the store, so they survive the store being replaced or read again. RegSetValueExW is the one
// call that writes the file; RegCreateKeyExW changes memory only. All of them share the single
// RegistryState.
struct RegistryState {
    std::string overridePath;
    bool loaded = false;
    plat::RegStore store;
    // Open keys: handle number -> the key's path as first given.
    std::map<uintptr_t, std::u16string> handles;
    uintptr_t nextHandle = 0x1000;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

// The flag is set whatever the load gave, so a missing or unreadable file is tried once and then
// counts as an empty store. SetRegistryFile clears the flag to force a new read.
plat::RegStore& Store() {
    RegistryState& s = State();
    if (!s.loaded) {
        s.store = plat::LoadRegistryFile(plat::RegistryFilePath());
        s.loaded = true;
    }
    return s.store;
}

// The path of an open key or a root; empty for a dead handle.
std::u16string KeyPath(HKEY key) {
    // The roots are fixed numbers that never enter the handle table, so they must be answered
    // before the lookup.
    if (key == HKEY_CURRENT_USER) return u"HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE) return u"HKEY_LOCAL_MACHINE";
    auto it = State().handles.find(reinterpret_cast<uintptr_t>(key));
    return it == State().handles.end() ? std::u16string() : it->second;
}

// The key paths from the first sub-key down to the full path, built from a
// parent path and a sub-key path ("\A\\B" and "A\B" give the same keys).
std::vector<std::u16string> SubKeyPaths(const std::u16string& parent, const std::u16string& subKey) {
    std::vector<std::u16string> paths;
    std::u16string path = parent;
    std::u16string part;
    // The loop runs one step past the end so that the last part is flushed like the others. With
    // parent P and "A\B", the backslash at index 1 adds P\A and the end at index 3 adds P\A\B.
    for (size_t i = 0; i <= subKey.size(); ++i) {
        if (i == subKey.size() || subKey[i] == u'\\') {
            // Leading, doubled and trailing backslashes leave an empty part, which adds no key.
            if (!part.empty()) {
                path += u'\\';
                path += part;
                paths.push_back(path);
            }
            part.clear();
        } else {
            part += subKey[i];
        }
    }
    return paths;
}

// A sub-key that is empty or only backslashes names the parent itself.
std::u16string FullPath(const std::u16string& parent, const std::u16string& subKey) {
    std::vector<std::u16string> paths = SubKeyPaths(parent, subKey);
    return paths.empty() ? parent : paths.back();
}

// The roots exist even when the store has no entry for them, as with an empty store.
bool KeyExists(const std::u16string& path) {
    if (path == u"HKEY_CURRENT_USER" || path == u"HKEY_LOCAL_MACHINE") return true;
    return Store().count(plat::LowerCase(path)) != 0;
}

// Numbers only count up and are not reused, so a closed handle stays dead instead of naming a key
// opened later.
HKEY NewHandle(const std::u16string& path) {
    RegistryState& s = State();
    uintptr_t number = s.nextHandle++;
    s.handles[number] = path;
    return reinterpret_cast<HKEY>(number);
}

// The result points into the store and is good only until the store is cleared or replaced, as
// RegSetValueExW does on success. Null means that either the key or the value is missing.
const plat::RegValue* FindValue(const std::u16string& keyPath, const std::u16string& name) {
    auto key = Store().find(plat::LowerCase(keyPath));
    if (key == Store().end()) return nullptr;
    auto value = key->second.values.find(plat::LowerCase(name));
    return value == key->second.values.end() ? nullptr : &value->second;
}

}  // namespace

namespace plat {

// Dropping the store also drops keys that were created but not yet saved with a value. The handle
// table is left alone.
void SetRegistryFile(const std::string& path) {
    RegistryState& s = State();
    s.overridePath = path;
    s.loaded = false;
    s.store.clear();
}

std::string RegistryFilePath() {
    const std::string& overridePath = State().overridePath;
    if (!overridePath.empty()) return overridePath;
    const char* config = getenv("XDG_CONFIG_HOME");
    // Only an absolute path is accepted here; a relative or empty setting falls through to the
    // home folder.
    if (config && config[0] == '/') return std::string(config) + "/tarvex/registry";
    const char* home = getenv("HOME");
    // An unset or empty HOME falls back to the user's passwd entry, and to /tmp when there is
    // none.
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config/tarvex/registry";
}

}  // namespace plat

LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD, LPWSTR, DWORD, DWORD, void*, HKEY* result,
                     DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::u16string parent = KeyPath(root);
    if (parent.empty()) return ERROR_INVALID_HANDLE;
    std::u16string full = FullPath(parent, subKey ? subKey : u"");
    // This must be asked before the loop below, which creates the key and would make every answer
    // "existed".
    const bool existed = KeyExists(full);
    // Created keys live in memory until the next change of a value writes the
    // store; keys above the new one are created with it.
    for (const std::u16string& path : SubKeyPaths(parent, subKey ? subKey : u"")) {
        plat::RegKey& key = Store()[plat::LowerCase(path)];
        // An empty path marks an entry that operator[] has just made. A key that was already there
        // keeps its first spelling and its values.
        if (key.path.empty()) key.path = path;
    }
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = NewHandle(full);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    std::u16string path = KeyPath(key);
    if (path.empty()) return ERROR_INVALID_HANDLE;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    const plat::RegValue* value = FindValue(path, name ? name : u"");
    if (!value) return ERROR_FILE_NOT_FOUND;
    const DWORD needed = static_cast<DWORD>(value->data.size());
    // The type is reported before the size checks, so a caller whose buffer is too small still
    // learns it.
    if (type) *type = value->type;
    // Without a size pointer the call only tells whether the value exists and what type it has.
    if (!size) return ERROR_SUCCESS;
    if (!data) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    // For a 4-byte value and a 2-byte buffer, *size becomes 4 and nothing is copied, so the caller
    // can retry with enough room.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed) std::memcpy(data, value->data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    std::u16string path = KeyPath(key);
    if (path.empty()) return ERROR_INVALID_HANDLE;
    if (!data && size) return ERROR_INVALID_PARAMETER;
    plat::RegValue value;
    value.name = name ? name : u"";
    value.type = type;
    if (size) value.data.assign(data, data + size);

    // Change a copy and keep it only when the store file took it, so memory
    // and file never disagree.
    plat::RegStore changed = Store();
    plat::RegKey& target = changed[plat::LowerCase(path)];
    // The handle may name a key that the store lacks, for instance after a change of store file;
    // writing a value then creates the key.
    if (target.path.empty()) target.path = path;
    auto existing = target.values.find(plat::LowerCase(value.name));
    // An overwritten value keeps the spelling it was first given: setting "mute" over "MUTE"
    // changes the data and leaves the name "MUTE".
    if (existing != target.values.end()) value.name = existing->second.name;
    target.values[plat::LowerCase(value.name)] = std::move(value);
    // On failure the changed copy is thrown away and the store in memory stays as it was.
    if (!plat::SaveRegistryFile(plat::RegistryFilePath(), changed)) return ERROR_WRITE_FAULT;
    State().store = std::move(changed);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    // erase returns the number of entries removed, so closing the same handle twice fails the
    // second time.
    return State().handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegOpenKeyA(HKEY root, LPCSTR subKey, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::u16string parent = KeyPath(root);
    if (parent.empty()) return ERROR_INVALID_HANDLE;
    // A null or empty sub-key gives a second handle to the same key, which has to be closed on its
    // own.
    std::u16string full = FullPath(parent, plat::Utf8ToUtf16(subKey ? subKey : ""));
    if (!KeyExists(full)) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(full);
    return ERROR_SUCCESS;
}

LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* size) {
    std::u16string parent = KeyPath(key);
    if (parent.empty()) return ERROR_INVALID_HANDLE;
    std::u16string full = FullPath(parent, plat::Utf8ToUtf16(subKey ? subKey : ""));
    if (!KeyExists(full)) return ERROR_FILE_NOT_FOUND;
    std::string text;
    if (const plat::RegValue* value = FindValue(full, u"")) {
        // A default value of another type is reported as missing, while no default value at all
        // leaves the text empty and succeeds.
        if (value->type != REG_SZ) return ERROR_FILE_NOT_FOUND;
        std::u16string wide;
        // Units are stored low byte first, and a last odd byte is ignored. The bytes 41 00 42 00
        // 00 00 give "AB", stopping at the zero unit.
        for (size_t i = 0; i + 1 < value->data.size(); i += 2) {
            WCHAR unit = static_cast<WCHAR>(value->data[i] | (value->data[i + 1] << 8));
            if (!unit) break;
            wide += unit;
        }
        text = plat::Utf16ToUtf8(wide);
    }
    // The terminator counts, so "AB" needs 3 bytes and an empty text needs 1.
    const LONG needed = static_cast<LONG>(text.size() + 1);
    if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (!data) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, text.c_str(), static_cast<size_t>(needed));
    *size = needed;
    return ERROR_SUCCESS;
}
