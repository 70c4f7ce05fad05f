// Reading and writing store archives.
#include "core/keyedfile.h"

#include <cstring>

#include "core/codec.h"
#include "core/datafile.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/wstr.h"

namespace {

// The first entry starts after the magic and the directory offset.
const DWORD kHeaderSize = 6;

// Directory names are bare file names: they become lookups and, through the
// name lists, parts of later paths, so a name that holds a folder or a
// terminator, or that names a folder itself, is never taken.
bool IsBareName(const char* bytes, DWORD n)
{
    if (n == 0)
        return false;
    for (DWORD i = 0; i < n; ++i)
        if (bytes[i] == 0 || bytes[i] == '\\' || bytes[i] == '/')
            return false;
    // Only the exact names "." and ".." are refused here, so a name such as "..a" passes.
    if ((n == 1 && bytes[0] == '.') || (n == 2 && bytes[0] == '.' && bytes[1] == '.'))
        return false;
    return true;
}

}  // namespace

CKeyedFile::CKeyedFile() : m_bWrite(0), m_bWriteFailed(0) {}

int CKeyedFile::Open(const WCHAR* path)
{
    // Clearing the write flag keeps Close from writing a directory into an archive opened for
    // reading, and emptying the list keeps names of an earlier archive out of this one.
    m_bWrite = 0;
    m_directory.RemoveAll();
    if (!CFileStream::Open(path, 0))
        return 0;
    BYTE header[kHeaderSize];
    if (Read(header, 2) != 2 || (header[0] | header[1] << 8) != STORE_ARCHIVE_MAGIC)
        return 0;
    if (Read(header + 2, 4) != 4)
        return 0;
    // The offset is stored low byte first: 10 02 00 00 (hex) gives 0x210, or 528. The casts come
    // before the shifts so that a high top byte does not land in a sign bit.
    DWORD directoryOffset =
        (DWORD)header[2] | (DWORD)header[3] << 8 | (DWORD)header[4] << 16 | (DWORD)header[5] << 24;
    DWORD fileLength = GetLength();
    // An archive still being written (0xFFFFFFFF) or cut before its
    // directory has none to read.
    if (directoryOffset < kHeaderSize || fileLength == INVALID_FILE_SIZE || directoryOffset >= fileLength)
        return 0;
    int complete = 0;
    ReadDirectory(directoryOffset, complete);
    return complete;
}

void CKeyedFile::ReadDirectory(DWORD directoryOffset, int& complete)
{
    complete = 0;
    if (Seek((LONG)directoryOffset, STREAM_BEGIN) != directoryOffset)
        return;
    // Every read is bounded by the record's own size and ends at the end of
    // the file, so the number of records is bounded by the file's length.
    char name[256];
    // A length byte allows at most 255 name bytes, so the name and its terminator fit both
    // buffers.
    WCHAR wide[257];
    // Only the zero length byte leads to complete = 1. A short read returns with it still 0, while
    // a refused record is merely skipped, since its bytes have already been read and the stream
    // stands at the next one.
    for (;;) {
        BYTE n = 0;
        if (Read(&n, 1) != 1)
            return;
        if (n == 0)
            break;
        BYTE offsetBytes[4];
        if (Read(name, n) != n || Read(offsetBytes, 4) != 4)
            return;
        DWORD offset = (DWORD)offsetBytes[0] | (DWORD)offsetBytes[1] << 8 | (DWORD)offsetBytes[2] << 16 |
                       (DWORD)offsetBytes[3] << 24;
        // Entries lie between the header and the directory.
        if (!IsBareName(name, n) || offset < kHeaderSize || offset >= directoryOffset)
            continue;
        // The conversion below is given length -1 and so stops at this terminator. IsBareName has
        // ruled out earlier zero bytes, so the whole name is converted.
        name[n] = 0;
        if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide, 257) <= 0)
            continue;
        m_directory.Add(CNamedOffset{CWString(wide), offset});
    }
    complete = 1;
}

DWORD CKeyedFile::SeekEntry(const WCHAR* name)
{
    for (int i = 0; i < m_directory.GetSize(); ++i) {
        const CNamedOffset& entry = m_directory[i];
        // The first match in directory order wins when a name occurs twice.
        if (_wcsicmp(entry.name, name) == 0) {
            Seek((LONG)entry.offset, STREAM_BEGIN);
            return entry.offset;
        }
    }
    // 0 can mean "not found" because ReadDirectory accepts no offset below the 6-byte header.
    return 0;
}

int CKeyedFile::Extract(const WCHAR* name, CMemoryStream& destination)
{
    CHuffmanCodec codec;
    if (!SeekEntry(name))
        return 0;
    // SeekEntry has left this stream at the start of the packed entry, so the archive itself
    // serves as the codec's source.
    return codec.DecompressStream(*this, destination);
}

void CKeyedFile::FindNames(const WCHAR* extension, CWStringArray& names)
{
    for (int i = 0; i < m_directory.GetSize(); ++i) {
        const CNamedOffset& entry = m_directory[i];
        CWString lower = entry.name;
        LowerCaseString(lower);
        // The extension is looked for anywhere in the name, and what follows it is dropped too:
        // with ".abc", "Tree.ABC" gives "tree". Only the name is lowered, which is why the
        // extension must come in lower case.
        int at = lower.Find(extension);
        if (at >= 0)
            names.Add(lower.Left(at));
    }
}

int CKeyedFile::Create(const WCHAR* path)
{
    m_bWrite = 1;
    m_bWriteFailed = 0;
    m_directory.RemoveAll();
    if (!CFileStream::Open(path, 1 | STREAM_MODE_NEW_FILE))
        return 0;
    const BYTE header[kHeaderSize] = {0x63, 0x72, 0xFF, 0xFF, 0xFF, 0xFF};
    return Write(header, kHeaderSize);
}

DWORD CKeyedFile::AddFile(const WCHAR* name, CFileStream& source)
{
    char ansi[STORE_NAME_MAX + 1];
    BOOL usedDefault = FALSE;
    size_t length = wcslen(name);
    if (length == 0 || length > STORE_NAME_MAX)
        return 0;
    // The check above counts wide characters; the limit in bytes is kept here, as the conversion
    // returns 0 when the result does not fit. usedDefault reports a character that the code page
    // lacks and that would be stored as a substitute.
    int n = WideCharToMultiByte(CP_ACP, 0, name, (int)length, ansi, STORE_NAME_MAX, nullptr, &usedDefault);
    if (n <= 0 || usedDefault || !IsBareName(ansi, (DWORD)n))
        return 0;
    // The offset is taken before packing moves the stream, and the directory gets its record only
    // once packing has succeeded.
    DWORD offset = Seek(0, STREAM_END);
    if (offset == INVALID_SET_FILE_POINTER)
        return 0;
    CHuffmanCodec codec;
    if (!codec.CompressStream(source, *this))
        return 0;
    m_directory.Add(CNamedOffset{CWString(name), offset});
    return offset;
}

void CKeyedFile::Close()
{
    if (m_bWrite && m_hFile != INVALID_HANDLE_VALUE) {
        // Every seek and write is checked: an archive whose directory or
        // directory offset did not reach the file has no entries for a
        // reader, and the writer's caller must learn that it failed.
        const DWORD end = Seek(0, STREAM_END);
        const BYTE at[4] = {(BYTE)end, (BYTE)(end >> 8), (BYTE)(end >> 16), (BYTE)(end >> 24)};
        bool ok = end != INVALID_SET_FILE_POINTER && Seek(2, STREAM_BEGIN) == 2 && Write(at, 4) &&
                  Seek(0, STREAM_END) == end;
        for (int i = 0; ok && i < m_directory.GetSize(); ++i) {
            const CNamedOffset& entry = m_directory[i];
            char ansi[STORE_NAME_MAX + 1];
            int n = WideCharToMultiByte(CP_ACP, 0, entry.name, entry.name.GetLength(), ansi, STORE_NAME_MAX,
                                        nullptr, nullptr);
            if (n <= 0)
                continue;
            BYTE record[1 + STORE_NAME_MAX + 4];
            record[0] = (BYTE)n;
            std::memcpy(record + 1, ansi, (size_t)n);
            for (int b = 0; b < 4; ++b)
                record[1 + n + b] = (BYTE)(entry.offset >> (8 * b));
            ok = Write(record, (DWORD)(1 + n + 4)) != 0;
        }
        const BYTE endMark = 0;
        ok = ok && Write(&endMark, 1);
        if (!ok)
            m_bWriteFailed = 1;
        m_bWrite = 0;
    }
    CFileStream::Close();
}

void FindNamesInStoreArchives(const WCHAR* extension, CWStringArray& names)
{
    for (int i = 0; i < g_StoreArchives.GetSize(); ++i) {
        CKeyedFile* archive = g_StoreArchives[i];
        if (archive)
            archive->FindNames(extension, names);
    }
}
