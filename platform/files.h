// Files as the phone's file system offers them, over the Linux file system.
//
// The system writes backslash paths ("\a\b\aircraft\Cessna 150.air"). They
// are turned into '/' paths and every component is resolved without regard
// to case, as the phone's file system does: an exact match first; when
// several names differ only in case, the first in byte order is taken.
// Handles are small numbers that are never reused during a run; a call with
// a dead handle fails harmlessly.
#pragma once

#include <string>

#include "platform/types.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)-1)

typedef struct _WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    WCHAR cFileName[MAX_PATH];
} WIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    CHAR cFileName[MAX_PATH];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

// Opens or creates a file. Access GENERIC_READ and/or GENERIC_WRITE; share
// modes, security, flags and template are accepted and ignored. Returns
// INVALID_HANDLE_VALUE on failure (a missing file for OPEN_EXISTING or
// TRUNCATE_EXISTING, an existing one for CREATE_NEW, a folder, no access).
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, void* security,
                   DWORD creation, DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped);
// Returns the new position, INVALID_SET_FILE_POINTER on failure (a position
// before the start, a dead handle). Without high the distance is a signed
// 32-bit value.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
// Closes a file handle; FALSE (and nothing else) for an invalid or dead one.
BOOL CloseHandle(HANDLE handle);

// Deletes a file; FALSE when it is missing, is a folder or cannot be
// removed.
BOOL DeleteFileW(LPCWSTR path);
// Renames a file. A file already at the new name, matched without regard to
// case, is replaced in one step (the rename is atomic on one file system),
// so a reader sees either the old file or the new one. FALSE when the
// source is missing or a folder, the target is a folder, or the rename
// fails.
BOOL MoveFileW(LPCWSTR existing, LPCWSTR replaced);
// Folder listing: "*" matches any run and "?" any one character, without
// regard to case. Names come in a fixed order (case-insensitive, then byte
// order) so that runs repeat; "." and ".." are not listed. Returns
// INVALID_HANDLE_VALUE when nothing matches.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);
// The narrow forms take plain Linux paths (forward slashes, relative to the
// current folder); the name part of the pattern is matched without regard to
// case.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);

// The program's path: the executable's path in backslash form ("/a/b/Tarvex"
// gives "\a\b\Tarvex"), or "<data dir>\Tarvex" when a data folder is set.
// Returns the length without the terminator; 0 when the path does not fit
// the buffer with its terminator (never a cut path).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// The narrow form gives the plain Linux path ("/a/b/setup"), or the data
// folder followed by the executable's name when a data folder is set.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

namespace plat {

// The program folder override (--data-dir). A relative folder is taken from
// the current folder. An empty string removes the override.
void SetDataDir(const std::string& dir);
const std::string& DataDir();

// A path of the system (backslashes, any case) as an existing Linux path
// where one matches; components that match nothing are kept as given, so the
// result also names a file about to be created.
std::string ResolvePath(const WCHAR* path);
// A Linux path in the system's backslash form.
std::u16string ToSystemPath(const std::string& path);

}  // namespace plat
