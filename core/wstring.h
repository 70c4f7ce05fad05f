// CWString: the one string type of the system. A reference-counted,
// copy-on-write string of UTF-16 units; a copy costs one increment of a
// count, and a writer gets its own representation before it writes.
//
// The length is never stored: it is counted up to the terminating 0 unit.
// Every CWString points to a valid representation; there is no null string.
// Empty strings share g_EmptyStringData, which is never freed while the
// program runs.
#pragma once

#include <cstdarg>

#include "platform/types.h"

// The shared representation of a text.
struct CWStringData {
    // Number of CWString objects sharing this representation, or one of:
    enum {
        kFresh = 0,      // just built, not yet attached to a string
        kLocked = -1,    // the one owner has handed out its buffer for writing
        kReleased = -2,  // being deleted
    };

    INT refs;
    WCHAR* buffer;  // terminated text; malloc, realloc and free

    // Builds the buffer from text: n = -1 stands for the text's length, else
    // at most n units are copied. n + 1 units are allocated; count 0.
    void Init(const WCHAR* text, int n);
    // Builds the buffer from 8-bit text through the ANSI code page; count 0.
    void InitAnsi(const char* text);
    // Makes room for exactly n units plus the terminator.
    void Reserve(int n);
    // Shrinks the buffer to the text.
    void FreeExtra();

    // Drops one reference; the last one frees the record.
    static void Release(CWStringData* rep);
};

extern CWStringData g_EmptyStringData;

class CWString {
public:
    CWString();
    CWString(const WCHAR* text);
    CWString(const char* text);  // 8-bit text, ANSI code page
    explicit CWString(WCHAR ch);
    CWString(const CWString& other);
    ~CWString();

    // Assignment from another string shares its representation.
    CWString& operator=(const CWString& other);
    CWString& operator=(const WCHAR* text);
    CWString& operator+=(const WCHAR* text);

    // The text, for reading; valid until the string next changes.
    const WCHAR* GetString() const { return m_pData->buffer; }
    operator const WCHAR*() const { return m_pData->buffer; }
    int GetLength() const;
    bool IsEmpty() const { return m_pData->buffer[0] == 0; }

    CWString Mid(int start, int count) const;
    CWString Left(int count) const;
    CWString Right(int count) const;
    int Find(const WCHAR* text) const;
    int ReverseFind(WCHAR ch) const;

    bool operator==(const CWString& other) const;
    bool operator==(const WCHAR* text) const;
    bool operator!=(const CWString& other) const { return !(*this == other); }
    bool operator!=(const WCHAR* text) const { return !(*this == text); }

    // The string-table text of id; returns 1. A missing (or empty) text
    // leaves the string empty and returns 0.
    BOOL LoadString(UINT id);
    // Formats into at most 256 units (longer output is cut); %s is wide.
    void Format(const WCHAR* format, ...);
    void FormatId(UINT id, ...);

    // Representation primitives.
    void Attach(CWStringData* rep);
    void MakeUnique(int n);
    WCHAR* LockBuffer();
    WCHAR* GetBuffer(int n);
    CWStringData* GetData() const { return m_pData; }
    static CWStringData* GetEmptyData();

private:
    void FormatV(const WCHAR* format, va_list args);
    void AssignUnits(const WCHAR* text, size_t length);

    friend void ConstructStrings(CWString* array, int n);
    friend void DestructStrings(CWString* array, int n);

    CWStringData* m_pData;
};

extern CWString g_EmptyString;

CWString operator+(const CWString& left, const WCHAR* right);
// left followed by 8-bit text converted with the ANSI code page.
CWString ConcatAnsi(const CWString& left, const char* right);

// h = h * 33 + u over the string's units, from 0.
UINT HashWideKey(const CWString& key);
// Unit by unit equality of two texts.
bool StringsEqual(const CWString& a, const CWString& b);

// Elements of string arrays: ConstructStrings points n strings at the empty
// representation without raising its count (it is never freed);
// DestructStrings releases n strings.
void ConstructStrings(CWString* array, int n);
void DestructStrings(CWString* array, int n);
