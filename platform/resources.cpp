// Resource lookup over the installed bundle; see resources.h.
#include "platform/resources.h"

#include <cstring>

#include "platform/wstr.h"

// Present only when the program's resources are linked in.
#pragma weak g_ProgramResources

namespace {

// Looks up strings and typed entries in the bundle that GetResourceBundle picks. FindResourceW
// finds an entry and returns its position plus one as the handle; LoadResource passes that number
// on, and LockResource and SizeofResource turn it back into the entry. Nothing is copied or
// counted, so there is nothing to free. Since a handle is only a position, it has meaning only
// while the bundle it came from is in use.
const plat::ResourceBundle* g_Installed = nullptr;
const plat::ResourceBundle kNoResources = {nullptr, 0, nullptr, 0};

// HRSRC and HGLOBAL of a resource: its position in the bundle plus one.
const plat::ResourceEntry* EntryFromHandle(const void* handle) {
    const plat::ResourceBundle* bundle = plat::GetResourceBundle();
    uintptr_t index = reinterpret_cast<uintptr_t>(handle);
    // Zero is the null handle, so valid numbers run from 1 to entryCount.
    if (index == 0 || index > bundle->entryCount || !bundle->entries) return nullptr;
    return &bundle->entries[index - 1];
}

// A name that is not an id may still name one as "#123".
bool NameToId(LPCWSTR name, UINT& id) {
    // This test must come first: a numeric id is no address, and reading name[0] through it would
    // crash.
    if (IS_INTRESOURCE(name)) {
        id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
        return true;
    }
    if (name[0] != u'#' || !name[1]) return false;
    UINT value = 0;
    for (const WCHAR* p = name + 1; *p; ++p) {
        // Checking the value before it grows keeps it from overflowing: it is at most 65535 here,
        // so the next step gives at most 655359. "#65536" passes the loop and is refused after it.
        if (*p < u'0' || *p > u'9' || value > 0xFFFF) return false;
        value = value * 10 + (*p - u'0');
    }
    if (value > 0xFFFF) return false;
    id = value;
    return true;
}

bool TypeMatches(const plat::ResourceEntry& entry, LPCWSTR type) {
    UINT typeId = 0;
    // A numbered type, also when written like "#10", matches only entries without a type name.
    // Past this line type is a real string that can be compared.
    if (NameToId(type, typeId)) return !entry.typeName && entry.typeId == typeId;
    return entry.typeName && _wcsicmp(entry.typeName, type) == 0;
}

}  // namespace

namespace plat {

// Only the pointer is kept, so the bundle must outlive its use. Null goes back to the program's
// own bundle.
void SetResourceBundle(const ResourceBundle* bundle) {
    g_Installed = bundle;
}

const ResourceBundle* GetResourceBundle() {
    if (g_Installed) return g_Installed;
    // The symbol is weak, so its address is null when no resources are linked in.
    if (&g_ProgramResources) return &g_ProgramResources;
    return &kNoResources;
}

const ResourceEntry* FindResourceEntry(LPCWSTR name, LPCWSTR type) {
    // A null name would otherwise pass as the numeric id 0.
    if (!name || !type) return nullptr;
    UINT id = 0;
    // Entries carry only numeric ids, so a name that is neither an id nor of the "#123" form finds
    // nothing.
    if (!NameToId(name, id)) return nullptr;
    const ResourceBundle* bundle = GetResourceBundle();
    for (size_t i = 0; i < bundle->entryCount; ++i) {
        const ResourceEntry& entry = bundle->entries[i];
        // When two entries share type and id, the first in the table wins.
        if (entry.id == id && TypeMatches(entry, type)) return &entry;
    }
    return nullptr;
}

const WCHAR* FindString(UINT id) {
    const ResourceBundle* bundle = GetResourceBundle();
    for (size_t i = 0; i < bundle->stringCount; ++i) {
        if (bundle->strings[i].id == id) return bundle->strings[i].text;
    }
    return nullptr;
}

}  // namespace plat

HMODULE GetModuleHandleW(LPCWSTR) {
    // A fixed non-null number stands for the module; the resource calls here ignore their module
    // argument.
    return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x10000));
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    const plat::ResourceEntry* entry = plat::FindResourceEntry(name, type);
    if (!entry) return nullptr;
    const plat::ResourceBundle* bundle = plat::GetResourceBundle();
    // The third entry, at index 2, gets handle 3; adding one keeps the first entry's handle from
    // being null.
    return reinterpret_cast<HRSRC>(static_cast<uintptr_t>(entry - bundle->entries) + 1);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    return EntryFromHandle(resource) ? reinterpret_cast<HGLOBAL>(resource) : nullptr;
}

LPVOID LockResource(HGLOBAL resource) {
    const plat::ResourceEntry* entry = EntryFromHandle(resource);
    // The const is cast away only to fit the return type; the bytes belong to the bundle and must
    // not be written.
    return entry ? const_cast<void*>(entry->data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    const plat::ResourceEntry* entry = EntryFromHandle(resource);
    return entry ? entry->size : 0;
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int max) {
    if (!buffer || max < 0) return 0;
    const WCHAR* text = plat::FindString(id);
    if (!text) {
        // A missing id gives an empty text; with max 0 the pointer handed out
        // names an empty text, so the caller never reads from a stale place.
        text = u"";
        if (max > 0) {
            buffer[0] = 0;
            return 0;
        }
    }
    const int length = static_cast<int>(wcslen(text));
    if (max == 0) {
        const WCHAR* pointer = text;
        // With max 0, buffer is really the address of the caller's pointer variable, so the
        // pointer's own bytes are copied there.
        std::memcpy(buffer, &pointer, sizeof pointer);
        return length;
    }
    // One unit is kept for the terminator: "Hello" with max 4 copies "Hel" and returns 3, and max
    // 1 stores only the terminator.
    const int n = length < max - 1 ? length : max - 1;
    std::memcpy(buffer, text, static_cast<size_t>(n) * sizeof(WCHAR));
    buffer[n] = 0;
    return n;
}
