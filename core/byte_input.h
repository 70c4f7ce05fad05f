// A bounded reader of little-endian fields over bytes in memory. A read
// past the end fails the input for good and yields zeros, so a parser reads
// a group of fields and checks Ok() once.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/types.h"

class CByteInput {
public:
    CByteInput(const BYTE* data, size_t size) : m_pData(data), m_nSize(size) {}

    bool Ok() const { return m_bOk; }
    void Fail() { m_bOk = false; }
    size_t Remaining() const { return m_bOk ? m_nSize - m_nPos : 0; }

    // The next n bytes, or null (and the input failed) when fewer remain.
    const BYTE* Take(size_t n)
    {
        if (!m_bOk || n > m_nSize - m_nPos) {
            m_bOk = false;
            return nullptr;
        }
        const BYTE* p = m_pData + m_nPos;
        m_nPos += n;
        return p;
    }
    // Copies the next n bytes; zeros when they are not there.
    bool Bytes(void* out, size_t n)
    {
        const BYTE* p = Take(n);
        if (p)
            std::memcpy(out, p, n);
        else
            std::memset(out, 0, n);
        return p != nullptr;
    }
    void Skip(size_t n) { Take(n); }
    INT U8()
    {
        const BYTE* p = Take(1);
        return p ? p[0] : 0;
    }
    INT I16()
    {
        const BYTE* p = Take(2);
        return p ? (INT)(SHORT)(p[0] | (p[1] << 8)) : 0;
    }
    DWORD U32()
    {
        const BYTE* p = Take(4);
        return p ? (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24) : 0;
    }
    INT I32() { return (INT)U32(); }

private:
    const BYTE* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bOk = true;
};
