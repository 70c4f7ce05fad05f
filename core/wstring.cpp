// Reference-counted, copy-on-write UTF-16 string.
#include "core/wstring.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/codepage.h"
#include "platform/resources.h"
#include "platform/wstr.h"

namespace {

// Running out of memory for a string cannot be reported through any string
// operation; end at once rather than write through a null buffer.
[[noreturn]] void StringOutOfMemory()
{
    std::fputs("Out of memory (string)\n", stderr);
    std::abort();
}

WCHAR* AllocUnits(size_t units)
{
    void* block = std::malloc(units * sizeof(WCHAR));
    if (!block)
        StringOutOfMemory();
    return static_cast<WCHAR*>(block);
}

WCHAR* ReallocUnits(WCHAR* buffer, size_t units)
{
    void* block = std::realloc(buffer, units * sizeof(WCHAR));
    if (!block)
        StringOutOfMemory();
    return static_cast<WCHAR*>(block);
}

// A length as the int the representation primitives take; texts near 2^31
// units cannot be held.
int CheckedLength(size_t length)
{
    if (length > static_cast<size_t>(INT_MAX - 2))
        StringOutOfMemory();
    return static_cast<int>(length);
}

const WCHAR kNoText[1] = {0};

bool IsEmptyRep(const CWStringData* rep) { return rep == &g_EmptyStringData; }

// True when text points into the string's own buffer (terminator included),
// where a reallocation of that buffer would pull it away.
bool LiesIn(const WCHAR* text, const WCHAR* buffer, size_t length)
{
    auto t = reinterpret_cast<uintptr_t>(text);
    auto b = reinterpret_cast<uintptr_t>(buffer);
    return t >= b && t <= b + length * sizeof(WCHAR);
}

// Once the empty representation has been destroyed at exit, its buffer points
// here, so a string read by a later exit routine still reads as empty.
WCHAR s_afterExitUnit[1];

struct EmptyRepDestroyer {
    bool destroyed = false;
    ~EmptyRepDestroyer()
    {
        if (destroyed)
            return;
        destroyed = true;
        if (g_EmptyStringData.buffer != s_afterExitUnit)
            std::free(g_EmptyStringData.buffer);
        s_afterExitUnit[0] = 0;
        g_EmptyStringData.buffer = s_afterExitUnit;
        g_EmptyStringData.refs = CWStringData::kReleased;
    }
};

}  // namespace

// Constant-initialised, so strings built by other files' start-up code find it
// ready; its buffer is allocated on first hand-out.
CWStringData g_EmptyStringData = {0, nullptr};

static EmptyRepDestroyer s_emptyRepDestroyer;

CWString g_EmptyString;

// ---------------------------------------------------------------------------
// CWStringData

void CWStringData::Init(const WCHAR* text, int n)
{
    if (!text)
        text = kNoText;
    size_t length = wcslen(text);
    if (n >= 0 && static_cast<size_t>(n) < length)
        length = static_cast<size_t>(n);
    size_t units = (n < 0 ? length : static_cast<size_t>(n)) + 1;
    buffer = AllocUnits(units);
    std::memcpy(buffer, text, length * sizeof(WCHAR));
    buffer[length] = 0;
    refs = kFresh;
}

void CWStringData::InitAnsi(const char* text)
{
    if (!text)
        text = "";
    int length = CheckedLength(std::strlen(text));
    buffer = AllocUnits(static_cast<size_t>(length) + 2);
    int written = MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, length + 1);
    if (written <= 0)
        buffer[0] = 0;
    buffer[length] = 0;
    refs = kFresh;
}

void CWStringData::Reserve(int n)
{
    if (n < 0)
        n = 0;
    size_t units = static_cast<size_t>(n) + 1;
    buffer = buffer ? ReallocUnits(buffer, units) : AllocUnits(units);
}

void CWStringData::FreeExtra()
{
    if (!buffer)
        return;
    buffer = ReallocUnits(buffer, wcslen(buffer) + 1);
}

void CWStringData::Release(CWStringData* rep)
{
    // The shared empty representation lives until exit, whatever its count.
    if (IsEmptyRep(rep)) {
        rep->refs--;
        return;
    }
    if (rep->refs != kLocked && rep->refs != 1) {
        rep->refs--;
        return;
    }
    std::free(rep->buffer);
    rep->buffer = nullptr;
    rep->refs = kReleased;
    delete rep;
}

// ---------------------------------------------------------------------------
// Representation primitives

CWStringData* CWString::GetEmptyData()
{
    CWStringData* rep = &g_EmptyStringData;
    rep->refs = 1000;
    if (!rep->buffer)
        rep->buffer = AllocUnits(1);
    rep->buffer[0] = 0;
    return rep;
}

void CWString::Attach(CWStringData* rep)
{
    if (rep->refs != CWStringData::kLocked || IsEmptyRep(rep)) {
        m_pData = rep;
        rep->refs++;
        return;
    }
    // A locked buffer belongs to its writer: the new string gets its own copy
    // of the text, so the writer's later changes never reach it.
    CWStringData* copy = new CWStringData;
    copy->Init(rep->buffer, -1);
    m_pData = copy;
    copy->refs = 1;
}

void CWString::MakeUnique(int n)
{
    CWStringData* old = m_pData;
    CWStringData* rep = new CWStringData;
    rep->Init(old->buffer, n);
    Attach(rep);
    CWStringData::Release(old);
}

// A representation other strings may see: the shared empty one (whatever its
// count says) or one with more than one owner.
static bool IsShared(const CWStringData* rep)
{
    return IsEmptyRep(rep) || rep->refs > 1;
}

WCHAR* CWString::LockBuffer()
{
    if (IsShared(m_pData))
        MakeUnique(-1);
    m_pData->refs = CWStringData::kLocked;
    return m_pData->buffer;
}

WCHAR* CWString::GetBuffer(int n)
{
    if (n < 0)
        n = 0;
    if (IsShared(m_pData)) {
        MakeUnique(n);
    } else {
        m_pData->Reserve(n);
        // The old text stays as far as it fits; it stays terminated too.
        m_pData->buffer[n] = 0;
    }
    return LockBuffer();
}

// ---------------------------------------------------------------------------
// Construction

CWString::CWString()
{
    Attach(GetEmptyData());
}

CWString::CWString(const WCHAR* text)
{
    CWStringData* rep = new CWStringData;
    rep->Init(text, -1);
    Attach(rep);
}

CWString::CWString(const char* text)
{
    CWStringData* rep = new CWStringData;
    rep->InitAnsi(text);
    Attach(rep);
}

CWString::CWString(WCHAR ch)
{
    const WCHAR text[2] = {ch, 0};
    CWStringData* rep = new CWStringData;
    rep->Init(text, -1);
    Attach(rep);
}

CWString::CWString(const CWString& other)
{
    Attach(other.m_pData);
}

CWString::~CWString()
{
    CWStringData::Release(m_pData);
}

// ---------------------------------------------------------------------------
// Text operations

CWString& CWString::operator=(const CWString& other)
{
    if (other.m_pData == m_pData)
        return *this;
    CWStringData* old = m_pData;
    Attach(other.m_pData);
    CWStringData::Release(old);
    return *this;
}

void CWString::AssignUnits(const WCHAR* text, size_t length)
{
    int n = CheckedLength(length);
    WCHAR* buffer = GetBuffer(n);
    std::memcpy(buffer, text, length * sizeof(WCHAR));
    buffer[length] = 0;
    m_pData->refs = 1;
}

CWString& CWString::operator=(const WCHAR* text)
{
    if (!text)
        text = kNoText;
    size_t length = wcslen(text);
    if (LiesIn(text, m_pData->buffer, wcslen(m_pData->buffer))) {
        // Our own text (or a part of it): copy it before the buffer moves.
        CWString copy(text);
        AssignUnits(copy.m_pData->buffer, length);
    } else {
        AssignUnits(text, length);
    }
    return *this;
}

CWString& CWString::operator+=(const WCHAR* text)
{
    if (!text)
        text = kNoText;
    size_t ownLength = wcslen(m_pData->buffer);
    if (LiesIn(text, m_pData->buffer, ownLength)) {
        CWString copy(text);
        return *this += copy.m_pData->buffer;
    }
    size_t length = wcslen(text);
    WCHAR* buffer = GetBuffer(CheckedLength(ownLength + length));
    std::memcpy(buffer + ownLength, text, length * sizeof(WCHAR));
    buffer[ownLength + length] = 0;
    m_pData->refs = 1;
    return *this;
}

CWString operator+(const CWString& left, const WCHAR* right)
{
    if (!right)
        right = kNoText;
    size_t leftLength = wcslen(left.GetString());
    size_t rightLength = wcslen(right);
    CWString result;
    WCHAR* buffer = result.GetBuffer(CheckedLength(leftLength + rightLength));
    std::memcpy(buffer, left.GetString(), leftLength * sizeof(WCHAR));
    std::memcpy(buffer + leftLength, right, rightLength * sizeof(WCHAR));
    buffer[leftLength + rightLength] = 0;
    result.GetData()->refs = 1;
    return result;
}

CWString ConcatAnsi(const CWString& left, const char* right)
{
    CWString converted(right);
    return left + converted.GetString();
}

int CWString::GetLength() const
{
    return static_cast<int>(wcslen(m_pData->buffer));
}

// Start and count are clamped to the text, so a caller's slip reads nothing
// outside the buffer.
CWString CWString::Mid(int start, int count) const
{
    int length = GetLength();
    if (start < 0)
        start = 0;
    if (start > length)
        start = length;
    if (count < 0)
        count = 0;
    if (count > length - start)
        count = length - start;
    if (count == 0)
        return CWString();
    CWString result;
    WCHAR* buffer = result.GetBuffer(count);
    std::memcpy(buffer, m_pData->buffer + start, static_cast<size_t>(count) * sizeof(WCHAR));
    buffer[count] = 0;
    result.m_pData->refs = 1;
    return result;
}

CWString CWString::Left(int count) const
{
    if (count >= GetLength())
        return *this;
    return Mid(0, count);
}

CWString CWString::Right(int count) const
{
    int length = GetLength();
    if (count > length)
        count = length;
    if (count < 0)
        count = 0;
    return Mid(length - count, count);
}

int CWString::Find(const WCHAR* text) const
{
    if (!text)
        return -1;
    const WCHAR* found = wcsstr(m_pData->buffer, text);
    return found ? static_cast<int>(found - m_pData->buffer) : -1;
}

int CWString::ReverseFind(WCHAR ch) const
{
    // wcsrchr would find the terminator itself for ch 0.
    if (ch == 0)
        return -1;
    const WCHAR* found = wcsrchr(m_pData->buffer, ch);
    return found ? static_cast<int>(found - m_pData->buffer) : -1;
}

bool CWString::operator==(const CWString& other) const
{
    return wcscmp(m_pData->buffer, other.m_pData->buffer) == 0;
}

bool CWString::operator==(const WCHAR* text) const
{
    return wcscmp(m_pData->buffer, text ? text : kNoText) == 0;
}

BOOL CWString::LoadString(UINT id)
{
    // With no buffer size the resource hands out a pointer to its own
    // read-only text and returns the length; a missing id gives length 0.
    const WCHAR* text = nullptr;
    int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (!text || length <= 0) {
        *this = CWString();
        return FALSE;
    }
    AssignUnits(text, static_cast<size_t>(length));
    return TRUE;
}

// Formatted text holds at most this many units; longer output is cut.
static const int kFormatUnits = 256;

void CWString::FormatV(const WCHAR* format, va_list args)
{
    // Formatted into a separate buffer first, so an argument that is this
    // string's own text stays valid while it is read.
    WCHAR text[kFormatUnits + 1];
    vswprintf(text, kFormatUnits + 1, format ? format : kNoText, args);
    text[kFormatUnits] = 0;
    AssignUnits(text, wcslen(text));
}

void CWString::Format(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CWString::FormatId(UINT id, ...)
{
    CWString format;
    format.LoadString(id);
    va_list args;
    va_start(args, id);
    FormatV(format.GetString(), args);
    va_end(args);
}

// ---------------------------------------------------------------------------
// Hashing, comparison, arrays of strings

UINT HashWideKey(const CWString& key)
{
    UINT h = 0;
    for (const WCHAR* p = key.GetString(); *p; ++p)
        h = h * 33 + *p;
    return h;
}

bool StringsEqual(const CWString& a, const CWString& b)
{
    return a.GetData() == b.GetData() || wcscmp(a.GetString(), b.GetString()) == 0;
}

void ConstructStrings(CWString* array, int n)
{
    CWStringData* empty = CWString::GetEmptyData();
    for (int i = 0; i < n; ++i)
        array[i].m_pData = empty;
}

void DestructStrings(CWString* array, int n)
{
    for (int i = 0; i < n; ++i)
        CWStringData::Release(array[i].m_pData);
}
