// The stream interface that all file input and output goes through, with its
// file implementation (a file handle) and its memory implementation (a heap
// buffer holding everything that was unpacked).
#pragma once

#include "platform/types.h"

// Origins of Seek.
enum {
    STREAM_BEGIN = 0,
    STREAM_CURRENT = 1,
    STREAM_END = 2,
};

// Bit of the open mode that asks for a new file: an existing file is cut to
// nothing. Writers pass 4097 (write access and a new file); without the bit a
// file opened for writing keeps its bytes beyond what is written.
#define STREAM_MODE_NEW_FILE 0x1000

class CFileStream {
public:
    CFileStream();
    virtual ~CFileStream();

    // The low four bits of mode choose the access: 0 read, 1 write, 2 read
    // and write. Reading requires the file to exist; writing opens or creates
    // it. Returns 1 when a handle was obtained, else 0.
    int Open(const WCHAR* path, UINT mode);

    // The stream operations, in their fixed order.
    virtual DWORD Read(void* buffer, DWORD count);
    virtual int Write(const void* buffer, DWORD count);
    virtual DWORD Seek(LONG offset, int origin);
    virtual void Close();
    virtual DWORD SeekToBegin();
    virtual DWORD GetLength();
    virtual DWORD GetPosition();

    HANDLE m_hFile;

private:
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;
};

// A stream on a growable heap buffer. The handle of the base is not used.
class CMemoryStream : public CFileStream {
public:
    CMemoryStream();
    ~CMemoryStream() override;

    DWORD Read(void* buffer, DWORD count) override;
    // Returns 1, or 0 when the buffer cannot grow (nothing is written then).
    int Write(const void* buffer, DWORD count) override;
    // The position is kept within 0..size whatever the offset.
    DWORD Seek(LONG offset, int origin) override;
    void Close() override;
    DWORD GetLength() override;
    DWORD GetPosition() override;

    // Enlarges the buffer in steps of growBy until it holds size bytes.
    int Grow();

    BYTE* m_pBuffer;
    DWORD m_nPosition;
    DWORD m_nSize;
    DWORD m_nCapacity;
    DWORD m_nGrowBy;
};
