// Basic types of the platform layer: the integer widths, characters, handles
// and small records that every call of the phone's operating system uses.
//
// DWORD and LONG are 32-bit; WPARAM, LPARAM and LONG_PTR are pointer-sized,
// since window extra words and dialog user data hold object pointers. Text is
// UTF-16 throughout: WCHAR is char16_t (wchar_t is 32-bit on Linux and is
// never used for system text).
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int BOOL;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef char CHAR;
typedef char16_t WCHAR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef DWORD COLORREF;

#define WINAPI
#define CALLBACK

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// Handles are small integers carried in distinct pointer types, so a handle of
// one kind cannot be passed where another is expected. They are never reused
// during a run; a call with a dead handle fails harmlessly.
// Each kind is a pointer to its own incomplete record type.
#define TARVEX_DECLARE_HANDLE(name) \
    struct name##Kind;                \
    typedef name##Kind* name

typedef void* HANDLE;
TARVEX_DECLARE_HANDLE(HWND);
TARVEX_DECLARE_HANDLE(HINSTANCE);
TARVEX_DECLARE_HANDLE(HKEY);
TARVEX_DECLARE_HANDLE(HDC);
TARVEX_DECLARE_HANDLE(HMENU);
TARVEX_DECLARE_HANDLE(HBITMAP);
TARVEX_DECLARE_HANDLE(HBRUSH);
TARVEX_DECLARE_HANDLE(HPEN);
TARVEX_DECLARE_HANDLE(HFONT);
TARVEX_DECLARE_HANDLE(HPALETTE);
TARVEX_DECLARE_HANDLE(HRGN);
TARVEX_DECLARE_HANDLE(HRSRC);
TARVEX_DECLARE_HANDLE(HGLOBAL);
TARVEX_DECLARE_HANDLE(HICON);
TARVEX_DECLARE_HANDLE(HCURSOR);
TARVEX_DECLARE_HANDLE(HWAVEOUT);
typedef HINSTANCE HMODULE;
typedef void* HGDIOBJ;

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;

typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

// Packing and unpacking of the 16-bit halves that messages carry in
// WPARAM and LPARAM, and of colour values 0x00BBGGRR.
constexpr LONG MAKELONG(ULONG_PTR low, ULONG_PTR high)
{
    return static_cast<LONG>(static_cast<DWORD>((low & 0xFFFFu) | (high & 0xFFFFu) << 16));
}
constexpr WORD LOWORD(ULONG_PTR value) { return static_cast<WORD>(value & 0xFFFFu); }
constexpr WORD HIWORD(ULONG_PTR value) { return static_cast<WORD>(value >> 16 & 0xFFFFu); }
// The 32-bit value, zero-extended to the pointer-sized parameter.
constexpr LPARAM MAKELPARAM(ULONG_PTR low, ULONG_PTR high)
{
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}
constexpr WPARAM MAKEWPARAM(ULONG_PTR low, ULONG_PTR high)
{
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue)
{
    return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
}
constexpr BYTE GetRValue(COLORREF colour) { return static_cast<BYTE>(colour & 0xFFu); }
constexpr BYTE GetGValue(COLORREF colour) { return static_cast<BYTE>(colour >> 8 & 0xFFu); }
constexpr BYTE GetBValue(COLORREF colour) { return static_cast<BYTE>(colour >> 16 & 0xFFu); }

// Error codes returned by the registry and set by the other calls.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_WRITE_FAULT 29L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MORE_DATA 234L
