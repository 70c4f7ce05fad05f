// Opening data files from the archives, plain files and packed files, and
// listing the data files of a kind.
#include "core/datafile.h"

#include "core/codec.h"
#include "platform/files.h"
#include "platform/wstr.h"

CKeyedFileArray g_StoreArchives;
CWString g_ProgramFolder;

CDataFile::CDataFile() : m_pStream(nullptr), m_bInMemory(0) {}

CDataFile::~CDataFile()
{
    Close();
}

int CDataFile::Open(const WCHAR* path, UINT mode, int)
{
    Close();
    m_bInMemory = 0;
    CWString folder, name;
    SplitPath(path, folder, name);

    // The archives share one name space of bare file names; the first that
    // holds the name answers for it, whatever the folder.
    for (int i = 0; i < g_StoreArchives.GetSize(); ++i) {
        CKeyedFile* archive = g_StoreArchives[i];
        if (!archive || !archive->SeekEntry(name))
            continue;
        // A damaged entry is a failure, not an empty file, and it does not
        // fall through to a plain file the archive hides.
        CMemoryStream* memory = new CMemoryStream;
        return HoldUnpacked(memory, archive->Extract(name, *memory));
    }

    CFileStream* file = new CFileStream;
    if (file->Open(path, mode)) {
        m_pStream = file;
        return 1;
    }
    delete file;

    Close();
    CWString packedPath = CWString(path) + u".cmp";
    CFileStream packed;
    if (!packed.Open(packedPath, 0))
        return 0;
    CMemoryStream* memory = new CMemoryStream;
    CHuffmanCodec codec;
    int unpacked = codec.DecompressStream(packed, *memory);
    packed.Close();
    return HoldUnpacked(memory, unpacked);
}

int CDataFile::HoldUnpacked(CMemoryStream* memory, int unpacked)
{
    if (!unpacked) {
        delete memory;
        return 0;
    }
    memory->Seek(0, STREAM_BEGIN);
    m_pStream = memory;
    m_bInMemory = 1;
    return 1;
}

void CDataFile::Close()
{
    if (m_pStream) {
        m_pStream->Close();
        delete m_pStream;
        m_pStream = nullptr;
    }
}

DWORD CDataFile::Read(void* buffer, DWORD count)
{
    return m_pStream ? m_pStream->Read(buffer, count) : 0;
}

DWORD CDataFile::Seek(LONG offset, int origin)
{
    return m_pStream ? m_pStream->Seek(offset, origin) : 0;
}

void SplitPath(const WCHAR* path, CWString& folder, CWString& name)
{
    CWString whole(path);
    int slash = whole.ReverseFind(u'\\');
    if (slash < 0) {
        folder = u"";
        name = whole;
        return;
    }
    folder = whole.Left(slash + 1);
    name = whole.Mid(slash + 1, whole.GetLength() - slash - 1);
}

void LowerCaseString(CWString& string)
{
    WCHAR* buffer = string.LockBuffer();
    _wcslwr(buffer);
    string.GetData()->refs = 1;
}

namespace {

// Appends every file matching the pattern, lower-cased and cut before the
// first occurrence of the extension.
void AppendMatchingFiles(const CWString& pattern, const WCHAR* extension, CWStringArray& names)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        found.cFileName[MAX_PATH - 1] = 0;
        CWString name(found.cFileName);
        LowerCaseString(name);
        int at = name.Find(extension);
        if (at >= 0)
            names.Add(name.Left(at));
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

}  // namespace

void ListDataFiles(HWND, const WCHAR* folder, const WCHAR* extension, CWStringArray& names)
{
    FindNamesInStoreArchives(extension, names);
    CWString pattern = g_ProgramFolder + folder;
    pattern += u"\\*";
    pattern += extension;
    AppendMatchingFiles(pattern, extension, names);
    pattern += u".cmp";
    AppendMatchingFiles(pattern, extension, names);
}
