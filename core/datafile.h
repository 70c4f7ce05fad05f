// Data files: every data file of the program is opened through
// CDataFile::Open, which looks in the store archives first, then for the
// plain file, then for a packed file with ".cmp" appended. Readers read the
// stream it hands out and do not care where the data came from.
#pragma once

#include "core/array.h"
#include "core/keyedfile.h"
#include "core/stream.h"
#include "core/wstring.h"
#include "platform/types.h"

class CDataFile {
public:
    CDataFile();
    ~CDataFile();
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    // Returns 1 when the data is available, else 0. Mode goes to the plain
    // file's CFileStream::Open (readers pass 0). An archive entry or packed
    // file that does not unpack fails the opening: the reader then reports
    // the file as it reports a missing one.
    int Open(const WCHAR* path, UINT mode, int unused = 0);
    // Closes and deletes the stream (file handle closed, memory freed).
    void Close();
    DWORD Read(void* buffer, DWORD count);
    DWORD Seek(LONG offset, int origin);

    CFileStream* m_pStream;
    int m_bInMemory;

private:
    // Takes the memory stream that data was unpacked into, rewound to its
    // start; when the unpacking failed, frees it and returns 0.
    int HoldUnpacked(CMemoryStream* memory, int unpacked);
};

// Splits at the last backslash; the folder keeps the backslash. Without one
// the folder is empty and the name is the whole path.
void SplitPath(const WCHAR* path, CWString& folder, CWString& name);
// Appends the names of the data files of a kind: the archive names holding
// the extension, then the files program folder + folder + "\*" + extension,
// then those with ".cmp" after the extension; each lower-cased and cut
// before the extension. Not sorted; a name found twice is listed twice.
void ListDataFiles(HWND window, const WCHAR* folder, const WCHAR* extension, CWStringArray& names);
void LowerCaseString(CWString& string);

// The opened store archives, in the order they were found.
extern CKeyedFileArray g_StoreArchives;
// The program's folder with its trailing backslash; every data path starts
// with it.
extern CWString g_ProgramFolder;
