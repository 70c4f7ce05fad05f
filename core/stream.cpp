// File and memory streams.
#include "core/stream.h"

#include <cstdlib>
#include <cstring>

#include "platform/files.h"

CFileStream::CFileStream() : m_hFile(INVALID_HANDLE_VALUE) {}

CFileStream::~CFileStream()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}

int CFileStream::Open(const WCHAR* path, UINT mode)
{
    DWORD access = 0;
    DWORD disposition = OPEN_EXISTING;
    switch (mode & 0xF) {
    case 0:
        access = GENERIC_READ;
        break;
    case 1:
        access = GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
        break;
    case 2:
        access = GENERIC_READ | GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
        break;
    default:
        break;
    }
    // A writer that asks for a new file gets one: the stale bytes of an older,
    // longer file must not survive behind what it writes.
    if (access & GENERIC_WRITE && (mode & STREAM_MODE_NEW_FILE))
        disposition = CREATE_ALWAYS;
    // An open stream can be reused: the old handle is closed first, and if the new open fails the
    // stream is left closed.
    if (m_hFile != INVALID_HANDLE_VALUE)
        Close();
    m_hFile = CreateFileW(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_hFile != INVALID_HANDLE_VALUE ? 1 : 0;
}

DWORD CFileStream::Read(void* buffer, DWORD count)
{
    DWORD done = 0;
    if (!ReadFile(m_hFile, buffer, count, &done, nullptr))
        return 0;
    // At the end of the file this is less than count, or 0, which is also what a failed read
    // returns.
    return done;
}

int CFileStream::Write(const void* buffer, DWORD count)
{
    DWORD done = 0;
    // A partial write also counts as failure, though the bytes that did go out stay in the file.
    if (!WriteFile(m_hFile, buffer, count, &done, nullptr) || done != count)
        return 0;
    return 1;
}

DWORD CFileStream::Seek(LONG offset, int origin)
{
    DWORD method = FILE_BEGIN;
    if (origin == STREAM_CURRENT)
        method = FILE_CURRENT;
    else if (origin == STREAM_END)
        method = FILE_END;
    return SetFilePointer(m_hFile, offset, nullptr, method);
}

void CFileStream::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

DWORD CFileStream::SeekToBegin()
{
    // Seek is virtual, so a memory stream, which does not override this method, rewinds its own
    // position here.
    return Seek(0, STREAM_BEGIN);
}

DWORD CFileStream::GetLength()
{
    return GetFileSize(m_hFile, nullptr);
}

DWORD CFileStream::GetPosition()
{
    return Seek(0, STREAM_CURRENT);
}

// Memory stream ---------------------------------------------------------

CMemoryStream::CMemoryStream()
    : m_pBuffer(nullptr), m_nPosition(0), m_nSize(0), m_nCapacity(0), m_nGrowBy(20000)
{
}

CMemoryStream::~CMemoryStream()
{
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
}

DWORD CMemoryStream::Read(void* buffer, DWORD count)
{
    // This cannot wrap below zero, because Seek and Write keep the position at or below the size.
    DWORD left = m_nSize - m_nPosition;
    if (count >= left)
        count = left;
    if (count) {
        std::memcpy(buffer, m_pBuffer + m_nPosition, count);
        m_nPosition += count;
    }
    return count;
}

// Write raises m_nSize first and then calls this to let the capacity catch up. With capacity
// 20000, size 45000 and a step of 20000, the loop passes 40000 and stops at 60000.
int CMemoryStream::Grow()
{
    if (m_nSize <= m_nCapacity)
        return 1;
    DWORD step = m_nGrowBy ? m_nGrowBy : 20000;
    // The sum is kept in 64 bits so that a step taken near the 32-bit limit does not wrap round
    // and keep the loop going; the result is then capped.
    uint64_t capacity = m_nCapacity;
    while (capacity < m_nSize)
        capacity += step;
    if (capacity > 0xFFFFFFFFu)
        capacity = 0xFFFFFFFFu;
    void* grown = m_pBuffer ? std::realloc(m_pBuffer, (size_t)capacity) : std::malloc((size_t)capacity);
    // A failed realloc leaves the old block allocated, and m_pBuffer still points to it, so the
    // existing contents survive.
    if (!grown)
        return 0;
    m_pBuffer = (BYTE*)grown;
    m_nCapacity = (DWORD)capacity;
    return 1;
}

int CMemoryStream::Write(const void* buffer, DWORD count)
{
    if (count == 0)
        return 1;
    uint64_t end = (uint64_t)m_nPosition + count;
    if (end > 0xFFFFFFFFu)
        return 0;
    // Only a write that reaches or passes the end changes the size. At position 90 of 100 bytes,
    // writing 20 gives size 110, while writing 5 overwrites in place and leaves 100.
    if (end >= m_nSize) {
        DWORD oldSize = m_nSize;
        m_nSize = (DWORD)end;
        if (!Grow()) {
            // The old size is put back so that it again matches the bytes really held.
            m_nSize = oldSize;
            return 0;
        }
    }
    std::memcpy(m_pBuffer + m_nPosition, buffer, count);
    m_nPosition = (DWORD)end;
    return 1;
}

DWORD CMemoryStream::Seek(LONG offset, int origin)
{
    int64_t position = m_nPosition;
    switch (origin) {
    case STREAM_BEGIN:
        position = offset;
        break;
    case STREAM_CURRENT:
        position += offset;
        break;
    case STREAM_END:
        // The offset counts back from the end: size 100 and offset 10 give position 90.
        position = (int64_t)m_nSize - offset;
        break;
    default:
        break;
    }
    if (position < 0)
        position = 0;
    // Stopping at the size means a later write can never leave a gap of unset bytes.
    if (position > m_nSize)
        position = m_nSize;
    m_nPosition = (DWORD)position;
    return m_nPosition;
}

void CMemoryStream::Close()
{
    // Position, size and capacity are cleared with the buffer, so the next Write allocates afresh
    // from offset 0; m_nGrowBy is kept.
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
    m_nPosition = 0;
    m_nSize = 0;
    m_nCapacity = 0;
}

DWORD CMemoryStream::GetLength()
{
    return m_nSize;
}

DWORD CMemoryStream::GetPosition()
{
    return m_nPosition;
}
