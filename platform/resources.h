// The program's resources: compiled into the program as C++ tables (the
// string table and a list of typed entries: bitmaps, menus, dialog
// templates, soft-key bar records, raw blobs), looked up with the phone's
// resource calls.
#pragma once

#include <cstddef>

#include "platform/types.h"

// A resource id or numbered type carried in a name pointer.
#define MAKEINTRESOURCEW(i) ((LPWSTR)(ULONG_PTR)(WORD)(i))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEW(i)
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)

namespace plat {

struct StringEntry {
    UINT id;
    const WCHAR* text;
};

// A type given by name ("RES") has typeId 0; a type given by number
// (RT_BITMAP 2, RT_MENU 4, RT_DIALOG 5, RT_RCDATA 10) has typeName null.
struct ResourceEntry {
    const WCHAR* typeName;
    UINT typeId;
    UINT id;
    const void* data;
    DWORD size;
};

struct ResourceBundle {
    const StringEntry* strings;
    size_t stringCount;
    const ResourceEntry* entries;
    size_t entryCount;
};

// The bundle the resource calls read; main and tests install one. Until one
// is installed the program's own is used when it is linked in, else none.
void SetResourceBundle(const ResourceBundle* bundle);
const ResourceBundle* GetResourceBundle();

// The entry of the given type and id (ids and numbered types as
// MAKEINTRESOURCEW; a named type compared without regard to case), or null.
const ResourceEntry* FindResourceEntry(LPCWSTR name, LPCWSTR type);
// The string-table text of id, or null.
const WCHAR* FindString(UINT id);

}  // namespace plat

// The program's own resources, defined in resources/.
extern const plat::ResourceBundle g_ProgramResources;

// The one module instance of the program.
HMODULE GetModuleHandleW(LPCWSTR moduleName);

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's bytes (read-only), or null.
LPVOID LockResource(HGLOBAL resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies the string-table text of id into buffer (at most max - 1 units,
// terminated) and returns the units copied. With max 0 it stores a pointer
// to the read-only text itself in buffer (taken as a const WCHAR**) and
// returns the text's length, as the phone does. A missing id returns 0 (and
// with max 0 hands out a pointer to an empty text).
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int max);
