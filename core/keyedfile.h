// Store archives (".STO"): one file holding packed data files under their
// bare names, with a directory of {name, offset} at its end.
//
//   offset 0  magic 0x7263 (the bytes 0x63 0x72)
//   offset 2  directory offset, from the start of the file
//   offset 6  the entries, each a packed stream
//   directory records: name length n (1..255, 0 ends the directory),
//             n bytes of name in the ANSI code page, offset of the entry
#pragma once

#include "core/array.h"
#include "core/stream.h"
#include "core/wstring.h"

#define STORE_ARCHIVE_MAGIC 0x7263
// The writing operations refuse names longer than this many ANSI bytes.
#define STORE_NAME_MAX 127

class CKeyedFile : public CFileStream {
public:
    CKeyedFile();

    // Opens an archive for reading and reads its directory. Returns 1 when
    // the magic is right and the directory was read to its end mark; 0 when
    // the file cannot be opened, the magic differs, or the directory is cut
    // short (the complete records before the cut are kept).
    int Open(const WCHAR* path);
    // Seeks to the entry of that name (case is ignored) and returns its
    // offset; 0 when no entry matches.
    DWORD SeekEntry(const WCHAR* name);
    // Unpacks the named entry into the memory stream. Returns 1, or 0 when
    // the entry is missing or does not unpack.
    int Extract(const WCHAR* name, CMemoryStream& destination);
    // Appends, for every directory name containing the extension (given in
    // lower case), the lower-cased part before it.
    void FindNames(const WCHAR* extension, CWStringArray& names);

    // Writing an archive: Create, AddFile for each entry, Close.
    int Create(const WCHAR* path);
    // Packs the source as the entry name; returns the entry's offset, or 0
    // when the name is refused (empty, not in the ANSI code page, longer than
    // STORE_NAME_MAX bytes, or holding a folder) or the packing failed.
    DWORD AddFile(const WCHAR* name, CFileStream& source);
    // After writing: stores the directory and its offset. Then closes. A
    // seek or write that fails on the way sets m_bWriteFailed: the archive
    // is then not whole.
    void Close() override;

    CNamedOffsetArray m_directory;
    int m_bWrite;
    // 1 when the last archive made with Create could not be completed by
    // Close; Create clears it.
    int m_bWriteFailed;

private:
    void ReadDirectory(DWORD directoryOffset, int& complete);
};

typedef CTypedPtrArray<CKeyedFile> CKeyedFileArray;

// CKeyedFile::FindNames on every archive of g_StoreArchives in order.
void FindNamesInStoreArchives(const WCHAR* extension, CWStringArray& names);
