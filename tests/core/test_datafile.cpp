// Data files: archives before plain files before packed files, and the
// lists of data files of a kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/codec.h"
#include "core/datafile.h"
#include "tests/support/tempdir.h"

namespace {

// Compresses the bytes in memory with the codec, giving tests the content of a ".cmp" file. The
// result is built from pointer and m_nSize, so zero bytes inside the packed data are kept.
std::string Packed(const std::string& bytes)
{
    CMemoryStream source, packed;
    source.Write(bytes.data(), (DWORD)bytes.size());
    CHuffmanCodec codec;
    codec.CompressStream(source, packed);
    return std::string((const char*)packed.m_pBuffer, packed.m_nSize);
}

// Reads from the current position in blocks of up to 256 bytes until Read returns 0, appending
// just the bytes each call delivered.
std::string ReadRest(CDataFile& file)
{
    std::string bytes;
    char buf[256];
    for (DWORD got; (got = file.Read(buf, sizeof(buf))) > 0;)
        bytes.append(buf, got);
    return bytes;
}

// Each test gets its own temporary folder, but g_ProgramFolder and g_StoreArchives are globals
// that the opening code searches. SetUp and TearDown therefore have to set and clear them around
// every test.
class DataFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing backslash is needed because Data() simply appends the relative path.
        g_ProgramFolder = (tmp.WidePath() + u"\\").c_str();
        std::filesystem::create_directories(tmp.File("STORE"));
    }
    void TearDown() override
    {
        // The list holds raw pointers made by AddArchive, so they are deleted here before the list
        // is emptied. An archive left behind would be searched by the next test.
        for (int i = 0; i < g_StoreArchives.GetSize(); ++i)
            delete g_StoreArchives[i];
        g_StoreArchives.RemoveAll();
        g_ProgramFolder = u"";
    }

    // Writes STORE\<file> with the entries and appends it to the archives.
    void AddArchive(const char16_t* file, std::initializer_list<std::pair<const char16_t*, std::string>> entries)
    {
        std::u16string path = tmp.WideFile(std::u16string(u"STORE\\") + file);
        CKeyedFile writer;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(writer.Create(path.c_str()), 1);
        for (const auto& [name, bytes] : entries) {
            CMemoryStream source;
            source.Write(bytes.data(), (DWORD)bytes.size());
            writer.AddFile(name, source);
        }
        // The writer is closed before a second object opens the same path for reading. That second
        // object belongs to g_StoreArchives until TearDown deletes it.
        writer.Close();
        CKeyedFile* archive = new CKeyedFile;
        archive->Open(path.c_str());
        g_StoreArchives.Add(archive);
    }

    CWString Data(const char16_t* relative) const { return g_ProgramFolder + relative; }

    TempDir tmp;
};

}  // namespace

// The wanted entry sits in the second archive and in other letter case, so the search has to go
// past One.STO and ignore case. The plain file of the same name must not be reached.
TEST_F(DataFile, ArchiveCopyWinsOverThePlainFile)
{
    tmp.Write("models/plane.ob3", "plain copy");
    AddArchive(u"One.STO", {{u"other.ob3", "other"}});
    AddArchive(u"Two.STO", {{u"PLANE.OB3", "archive copy"}});

    CDataFile file;
    ASSERT_EQ(file.Open(Data(u"models\\plane.ob3"), 0), 1);
    // The flag tells the sources apart: 1 for data unpacked from an archive or a packed file, 0
    // for a plain file.
    EXPECT_EQ(file.m_bInMemory, 1);
    EXPECT_EQ(ReadRest(file), "archive copy");
    file.Close();
    EXPECT_EQ(file.m_pStream, nullptr);

    // The folder plays no part in the archives' one name space.
    ASSERT_EQ(file.Open(Data(u"sounds\\Other.OB3"), 0), 1);
    EXPECT_EQ(ReadRest(file), "other");
    file.Close();
}

TEST_F(DataFile, PlainFileThenPackedFile)
{
    tmp.Write("aircraft/glider.air", "plain");
    tmp.Write("models/hangar.ob3.cmp", Packed("unpacked model bytes"));

    CDataFile file;
    // The name differs in case from the file on disk and must still be found.
    ASSERT_EQ(file.Open(Data(u"aircraft\\Glider.air"), 0), 1);
    EXPECT_EQ(file.m_bInMemory, 0);
    EXPECT_EQ(ReadRest(file), "plain");
    file.Close();
    // Closed, the same file opens again for writing and for reading.
    ASSERT_EQ(file.Open(Data(u"aircraft\\glider.air"), 1), 1);
    // Opening for writing must keep the old content: one byte replaces the "p", and the other four
    // remain to give "Plain".
    EXPECT_EQ(file.m_pStream->Write("P", 1), 1);
    file.Close();
    ASSERT_EQ(file.Open(Data(u"aircraft\\glider.air"), 0), 1);
    EXPECT_EQ(ReadRest(file), "Plain");
    file.Close();

    // The caller asks for the name without ".cmp"; the packed file is found by adding it.
    ASSERT_EQ(file.Open(Data(u"models\\hangar.ob3"), 0), 1);
    EXPECT_EQ(file.m_bInMemory, 1);
    EXPECT_EQ(ReadRest(file), "unpacked model bytes");
    file.Close();

    EXPECT_EQ(file.Open(Data(u"models\\missing.ob3"), 0), 0);
    EXPECT_EQ(file.m_pStream, nullptr);
}

TEST_F(DataFile, DataThatDoesNotUnpackFailsTheOpening)
{
    // A ".cmp" file without the packed-stream magic, or cut short.
    tmp.Write("models/bad.ob3.cmp", "not a packed stream");
    // Only the last three bytes are dropped, so the start of the stream is intact and the damage
    // shows only while unpacking.
    std::string cut = Packed(std::string(3000, 'x') + "tail");
    tmp.Write("models/cut.ob3.cmp", cut.substr(0, cut.size() - 3));
    // An archive entry that does not unpack hides the plain file: the
    // opening fails instead of reading the plain copy or an empty stream.
    tmp.Write("models/broken.ob3", "plain copy");
    AddArchive(u"A.STO", {{u"broken.ob3", "archived"}});
    {
        std::string bytes = tmp.Read("STORE/A.STO");
        bytes[6] = 0;  // the entry's magic
        tmp.Write("STORE/A.STO", bytes);
        // Reopening the object already in the list keeps one archive there, so TearDown still
        // deletes it once.
        g_StoreArchives[0]->Open(tmp.WideFile(u"STORE\\A.STO").c_str());
    }

    for (const char16_t* path : {u"models\\bad.ob3", u"models\\cut.ob3", u"models\\broken.ob3"}) {
        SCOPED_TRACE(std::string(path, path + std::char_traits<char16_t>::length(path)));
        CDataFile file;
        EXPECT_EQ(file.Open(Data(path), 0), 0);
        EXPECT_EQ(file.m_pStream, nullptr);
    }
}

TEST_F(DataFile, ListsNamesFromArchivesPlainAndPackedFiles)
{
    AddArchive(u"S.STO", {{u"Alpha.air", "a"}, {u"notes.txt", "n"}});
    tmp.Write("aircraft/alpha.air", "a");
    tmp.Write("aircraft/Bravo.AIR", "b");
    tmp.Write("aircraft/charlie.air.cmp", Packed("c"));
    tmp.Write("aircraft/delta.scn", "d");

    CWStringArray names;
    // Names come back in lower case, without folder, ".air" or ".cmp". A name found both in an
    // archive and as a plain file is listed twice, and notes.txt and delta.scn are left out for
    // their extensions.
    ListDataFiles(nullptr, u"aircraft", u".air", names);
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[0], u"alpha");
    EXPECT_EQ(names[1], u"alpha");
    EXPECT_EQ(names[2], u"bravo");
    EXPECT_EQ(names[3], u"charlie");
}

TEST(SplitPath, FolderKeepsItsBackslash)
{
    CWString folder, name;
    SplitPath(u"\\a\\models\\x.ob3", folder, name);
    EXPECT_EQ(folder, u"\\a\\models\\");
    EXPECT_EQ(name, u"x.ob3");
    // Without a backslash the whole path is the name, and the folder left from the first call must
    // be cleared.
    SplitPath(u"x.ob3", folder, name);
    EXPECT_EQ(folder, u"");
    EXPECT_EQ(name, u"x.ob3");
}
