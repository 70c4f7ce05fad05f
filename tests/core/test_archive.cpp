// File and memory streams, and store archives written and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/array.h"
#include "core/keyedfile.h"
#include "core/stream.h"
#include "platform/files.h"
#include "tests/support/tempdir.h"

namespace {

// Exercises memory and file streams, then keyed archives written to a temporary folder and read
// back whole, cut short or assembled byte by byte. Fill and ReadAll carry the bytes: both rewind,
// so a filled stream is read from its start and a result is collected from whatever position it
// was left at. The Archive fixture holds the folder and path its tests share. An archive must be
// closed before it is opened for reading, because Close writes its directory; FailingArchive
// breaks single steps of that Close.
std::string ReadAll(CFileStream& stream)
{
    std::string bytes(stream.GetLength(), '\0');
    stream.SeekToBegin();
    bytes.resize(stream.Read(bytes.data(), (DWORD)bytes.size()));
    return bytes;
}

void Fill(CMemoryStream& stream, const std::string& bytes)
{
    stream.Write(bytes.data(), (DWORD)bytes.size());
    stream.SeekToBegin();
}

}  // namespace

TEST(MemoryStream, ReadsStopAtTheEnd)
{
    CMemoryStream m;
    Fill(m, "abcdef");
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 4), 4u);
    // Only two of the four bytes asked for are left. They replace the front of buf and leave "cd"
    // from the first read behind them, so the check below looks at two characters.
    EXPECT_EQ(m.Read(buf, 4), 2u);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(m.Read(buf, 4), 0u);
}

TEST(MemoryStream, SeekKeepsThePositionWithinTheData)
{
    CMemoryStream m;
    Fill(m, "0123456789");
    struct Case {
        DWORD from;
        LONG offset;
        int origin;
        DWORD expected;
    } cases[] = {
        {8, 5, STREAM_CURRENT, 10},   // size - 2, five on: the end
        {4, -9, STREAM_CURRENT, 0},   // before the start: the start
        {4, 3, STREAM_BEGIN, 3},
        {4, -1, STREAM_BEGIN, 0},
        {4, 11, STREAM_BEGIN, 10},
        {4, 0, STREAM_END, 10},
        {4, 3, STREAM_END, 7},        // the end counts back by the offset
        {4, -3, STREAM_END, 10},
        {4, 20, STREAM_END, 0},
    };
    for (const Case& c : cases) {
        // The start position matters to the STREAM_CURRENT rows; the others set it too, so that a
        // seek which wrongly used it would show. For {4, 3, STREAM_END} the result is 10 - 3 = 7,
        // and -3 would give 13, which is held to 10.
        m.Seek((LONG)c.from, STREAM_BEGIN);
        EXPECT_EQ(m.Seek(c.offset, c.origin), c.expected) << c.from << " " << c.offset << " " << c.origin;
        EXPECT_EQ(m.GetPosition(), c.expected);
    }
    // A read after a clamped seek reads nothing rather than past the buffer.
    m.Seek(1000, STREAM_BEGIN);
    char buf[4];
    EXPECT_EQ(m.Read(buf, 4), 0u);
    // Writing in the middle overwrites; past the end it grows.
    m.Seek(8, STREAM_BEGIN);
    // Positions 8 and 9 are overwritten and the third byte extends the data from 10 to 11 bytes.
    m.Write("XYZ", 3);
    EXPECT_EQ(ReadAll(m), "01234567XYZ");
}

TEST(FileStream, OpeningModes)
{
    TempDir tmp;
    std::u16string path = tmp.WideFile(u"Data.BIN");

    CFileStream f;
    // Mode 0 neither finds nor creates the file, which the next check confirms on disk.
    EXPECT_EQ(f.Open(path.c_str(), 0), 0);
    EXPECT_FALSE(std::filesystem::exists(tmp.File("Data.BIN")));

    // Writing opens or creates and keeps the bytes beyond what is written;
    // the new-file bit of the writers' 4097 cuts the file first.
    struct Case {
        // 4097 and 4098 are modes 1 and 2 with 4096 added, so each pair of rows differs only in
        // whether the old tail "cdefgh" survives.
        UINT mode;
        const char* after;
    } cases[] = {
        {1, "XYcdefgh"},
        {2, "XYcdefgh"},
        {4097, "XY"},
        {4098, "XY"},
    };
    for (const Case& c : cases) {
        // The eight bytes are restored for each mode, since the previous case changed or cut them.
        tmp.Write("Data.BIN", "abcdefgh");
        ASSERT_EQ(f.Open(path.c_str(), c.mode), 1) << c.mode;
        EXPECT_EQ(f.Write("XY", 2), 1);
        f.Close();
        EXPECT_EQ(tmp.Read("Data.BIN"), c.after) << c.mode;
    }

    std::filesystem::remove(tmp.File("Data.BIN"));
    ASSERT_EQ(f.Open(path.c_str(), 1), 1);
    EXPECT_EQ(f.Write("new", 3), 1);
    f.Close();
    EXPECT_EQ(tmp.Read("Data.BIN"), "new");

    // Names are found whatever their case; reads and seeks report positions.
    ASSERT_EQ(f.Open(tmp.WideFile(u"data.bin").c_str(), 0), 1);
    EXPECT_EQ(f.GetLength(), 3u);
    EXPECT_EQ(f.Seek(1, STREAM_BEGIN), 1u);
    char buf[4];
    // The read starts at 1 in a file of 3 bytes, so it returns 2 and leaves the position at 3, the
    // end.
    EXPECT_EQ(f.Read(buf, 4), 2u);
    EXPECT_EQ(f.GetPosition(), 3u);
    f.Close();
}

class Archive : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(tmp.File("STORE")); }

    // The streams take this wide path with a backslash, while tmp.Read and tmp.Write reach the
    // same file as "STORE/Test.STO". Change both spellings together.
    std::u16string Path() const { return tmp.WideFile(u"STORE\\Test.STO"); }

    // Writes an archive of the given {name, bytes} entries.
    void Build(std::initializer_list<std::pair<const char16_t*, std::string>> entries)
    {
        CKeyedFile writer;
        // A failed ASSERT here returns from Build only; the calling test goes on and then fails at
        // its own Open.
        ASSERT_EQ(writer.Create(Path().c_str()), 1);
        for (const auto& [name, bytes] : entries) {
            CMemoryStream source;
            Fill(source, bytes);
            // AddFile reports failure as 0. No entry can start there, because the header fills the
            // first six bytes.
            EXPECT_GT(writer.AddFile(name, source), 0u);
        }
        writer.Close();
    }

    // A missing entry and an empty one both come back as an empty string. Pass result to tell them
    // apart: 1 means unpacked, 0 not found.
    std::string Extract(CKeyedFile& archive, const char16_t* name, int* result = nullptr)
    {
        CMemoryStream out;
        int r = archive.Extract(name, out);
        if (result)
            *result = r;
        return ReadAll(out);
    }

    TempDir tmp;
};

TEST_F(Archive, WrittenArchiveReadsBack)
{
    std::string big;
    // Gives 30000 bytes from 'a' to 'i' whose pattern shifts every 1000 bytes: i = 2999 gives 3 +
    // 2, an 'f'. At 2048 bytes a block, the entry needs 15 blocks, so errors where blocks join
    // would show.
    for (int i = 0; i < 30000; ++i)
        big += (char)('a' + i % 7 + (i / 1000) % 3);
    Build({{u"cessna.air", "aircraft description"}, {u"Empty.wav", ""}, {u"big.scn", big}});

    CKeyedFile archive;
    ASSERT_EQ(archive.Open(Path().c_str()), 1);
    ASSERT_EQ(archive.m_directory.GetSize(), 3);
    EXPECT_EQ(Extract(archive, u"cessna.air"), "aircraft description");
    EXPECT_EQ(Extract(archive, u"CESSNA.AIR"), "aircraft description");
    EXPECT_EQ(Extract(archive, u"Cessna.Air"), "aircraft description");
    EXPECT_EQ(Extract(archive, u"big.scn"), big);
    int result = -1;
    EXPECT_EQ(Extract(archive, u"empty.WAV", &result), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(archive.SeekEntry(u"missing.air"), 0u);
    EXPECT_EQ(Extract(archive, u"missing.air", &result), "");
    EXPECT_EQ(result, 0);

    CWStringArray names;
    archive.FindNames(u".air", names);
    ASSERT_EQ(names.GetSize(), 1);
    // FindNames returns names without the extension and in lower case: "Empty.wav" is listed as
    // "empty".
    EXPECT_EQ(names[0], u"cessna");
    // Emptied so that the size checked below counts the second search alone.
    names.RemoveAll();
    archive.FindNames(u".wav", names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], u"empty");
}

TEST_F(Archive, WriterRefusesNamesItCannotStore)
{
    // A name of 127 characters is the longest accepted; 128 is the first length refused.
    std::u16string longest(127, u'n'), tooLong(128, u'n');
    CKeyedFile writer;
    ASSERT_EQ(writer.Create(Path().c_str()), 1);
    CMemoryStream source;
    Fill(source, "x");
    EXPECT_GT(writer.AddFile(longest.c_str(), source), 0u);
    EXPECT_EQ(writer.AddFile(tooLong.c_str(), source), 0u);
    EXPECT_EQ(writer.AddFile(u"", source), 0u);
    EXPECT_EQ(writer.AddFile(u"models\\a.ob3", source), 0u);
    EXPECT_EQ(writer.AddFile(u"\u4E00.air", source), 0u);
    // The one source serves every call without a rewind here, and this last entry must still
    // unpack to "x".
    EXPECT_GT(writer.AddFile(u"caf\u00E9.air", source), 0u);
    writer.Close();

    CKeyedFile archive;
    ASSERT_EQ(archive.Open(Path().c_str()), 1);
    // Two names were accepted, so the four refused ones must have left no record behind.
    ASSERT_EQ(archive.m_directory.GetSize(), 2);
    EXPECT_EQ(Extract(archive, longest.c_str()), "x");
    // Lookup ignores case outside ASCII as well: the capital U+00C9 finds the stored U+00E9.
    EXPECT_EQ(Extract(archive, u"CAF\u00C9.AIR"), "x");
}

// An archive writer whose stream fails one seek or one write of Close
// (counted from 0 in Close's order), as a full disk or a lost device would.
class FailingArchive : public CKeyedFile {
public:
    // -1 stands for no failure, as the counters start at 0 and only rise.
    int failSeek = -1, failWrite = -1;
    int Write(const void* buffer, DWORD count) override
    {
        // The test of closing_ comes first, so calls made by Create and AddFile do not advance the
        // counter. A failing call returns 0 without reaching the base class, and nothing is
        // written.
        return closing_ && writes_++ == failWrite ? 0 : CKeyedFile::Write(buffer, count);
    }
    DWORD Seek(LONG offset, int origin) override
    {
        return closing_ && seeks_++ == failSeek ? INVALID_SET_FILE_POINTER : CKeyedFile::Seek(offset, origin);
    }
    void Close() override
    {
        closing_ = true;
        CKeyedFile::Close();
        closing_ = false;
        // Counting restarts, so the indices hold for the next Close of the same object too.
        seeks_ = writes_ = 0;
    }

private:
    bool closing_ = false;
    int seeks_ = 0, writes_ = 0;
};

TEST_F(Archive, CloseRecordsASeekOrWriteThatFailed)
{
    struct Case {
        const char* what;
        int failSeek, failWrite;
    };
    // Close seeks three times and, with two entries, writes four times: offset, two records, end
    // mark. Adding an entry to the loop below would move the end mark from write 3 to write 4.
    const Case cases[] = {
        {"nothing fails", -1, -1},
        {"finding the end", 0, -1},
        {"going to the directory offset", 1, -1},
        {"going back to the end", 2, -1},
        {"the directory offset", -1, 0},
        {"the first record", -1, 1},
        {"the last record", -1, 2},
        {"the end mark", -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailingArchive writer;
        ASSERT_EQ(writer.Create(Path().c_str()), 1);
        for (const char16_t* name : {u"a.air", u"b.air"}) {
            CMemoryStream source;
            Fill(source, "entry");
            ASSERT_GT(writer.AddFile(name, source), 0u);
        }
        writer.failSeek = c.failSeek;
        writer.failWrite = c.failWrite;
        writer.Close();
        const bool fails = c.failSeek >= 0 || c.failWrite >= 0;
        EXPECT_EQ(writer.m_bWriteFailed, fails ? 1 : 0);
        // What the status says is what a reader finds.
        CKeyedFile archive;
        // A failure at any of these steps must leave a file that Open rejects, even when just the
        // end mark is lost.
        EXPECT_EQ(archive.Open(Path().c_str()), fails ? 0 : 1);
        if (!fails) {
            EXPECT_EQ(archive.m_directory.GetSize(), 2);
        }
        archive.Close();
    }
    // A new archive starts with a clean status.
    FailingArchive writer;
    // Set by hand, so the 0 expected after Create can only come from Create clearing it.
    writer.m_bWriteFailed = 1;
    ASSERT_EQ(writer.Create(Path().c_str()), 1);
    EXPECT_EQ(writer.m_bWriteFailed, 0);
    writer.Close();
    EXPECT_EQ(writer.m_bWriteFailed, 0);
}

TEST_F(Archive, EveryCutOfAnArchiveReadsSafely)
{
    Build({{u"a.air", "first entry"}, {u"b.air", std::string(5000, 'b')}, {u"c.air", "third"}});
    std::string whole = tmp.Read("STORE/Test.STO");
    const std::string contents[] = {"first entry", std::string(5000, 'b'), "third"};
    // n stops one short of the full size, so every file tried lacks at least its last byte and
    // Open must return 0.
    for (size_t n = 0; n < whole.size(); ++n) {
        tmp.Write("STORE/Test.STO", whole.substr(0, n));
        CKeyedFile archive;
        EXPECT_EQ(archive.Open(Path().c_str()), 0) << n;
        // Whatever the directory kept must unpack to the entry's bytes.
        for (int i = 0; i < archive.m_directory.GetSize(); ++i) {
            // Open can return 0 and still keep the records it read before the cut, so the loop may
            // have entries to check.
            CWString name = archive.m_directory[i].name;
            int result = 0;
            std::string got = Extract(archive, name, &result);
            EXPECT_EQ(result, 1) << n;
            // The first letter of the name picks the expected bytes: "b.air" gives index 1. Entry
            // names must therefore keep starting with a, b and c in the order of contents.
            EXPECT_EQ(got, contents[name.GetString()[0] - u'a']) << n;
        }
        archive.Close();
    }
}

TEST_F(Archive, DirectoryTakesOnlyBareNamesInsideTheFile)
{
    // One packed entry (an empty stream) at offset 6, then a directory whose
    // records name folders, point outside the entries or hold a terminator.
    std::string entry = {0x23, 0x37, 0, 0, 0, 0, 0x01, 0x00, 0x00, (char)0xFF, (char)0xFF};
    std::string archive = {0x63, 0x72, 0, 0, 0, 0};
    archive += entry;
    DWORD dir = (DWORD)archive.size();
    // The header is two magic bytes and a four-byte offset, low byte first. Here dir is 6 + 11 =
    // 17, so setting the lowest byte is enough.
    archive[2] = (char)dir;
    // A record is a length byte, the name and a four-byte offset, low byte first: ("..", 6)
    // becomes 02 2E 2E 06 00 00 00.
    auto record = [](const std::string& name, DWORD offset) {
        std::string r(1, (char)name.size());
        r += name;
        for (int b = 0; b < 4; ++b)
            r += (char)(offset >> (8 * b));
        return r;
    };
    archive += record("..\\..\\secret.air", 6);
    archive += record("up/x.air", 6);
    archive += record("..", 6);
    // The explicit length of 8 keeps the zero inside the name; without it the string would end at
    // "nul".
    archive += record(std::string("nul\0.air", 8), 6);
    // dir is the first byte after the entries, so this offset is just too high; the 2 below lies
    // inside the header.
    archive += record("late.air", dir);
    archive += record("early.air", 2);
    archive += record("good.air", 6);
    // A zero where a length byte is expected ends the directory.
    archive += '\0';
    tmp.Write("STORE/Test.STO", archive);

    CKeyedFile keyed;
    // Six bad records are skipped one by one and do not make Open fail.
    EXPECT_EQ(keyed.Open(Path().c_str()), 1);
    ASSERT_EQ(keyed.m_directory.GetSize(), 1);
    EXPECT_EQ(keyed.m_directory[0].name, u"good.air");
    int result = 0;
    EXPECT_EQ(Extract(keyed, u"GOOD.AIR", &result), "");
    EXPECT_EQ(result, 1);
    keyed.Close();

    // A wrong magic or an archive never finished: no directory.
    struct Case {
        // Each variant alters header bytes only. The record of good.air is still in the file, so
        // an empty directory shows that the header stopped the reading.
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"wrong magic", std::string("rc") + archive.substr(2)},
        {"still being written", archive.substr(0, 2) + std::string(4, (char)0xFF) + archive.substr(6)},
        {"directory at the header", archive.substr(0, 2) + std::string("\x02\0\0\0", 4) + archive.substr(6)},
    };
    for (const Case& c : damaged) {
        tmp.Write("STORE/Test.STO", c.bytes);
        CKeyedFile k;
        EXPECT_EQ(k.Open(Path().c_str()), 0) << c.name;
        EXPECT_EQ(k.m_directory.GetSize(), 0) << c.name;
        EXPECT_EQ(k.SeekEntry(u"good.air"), 0u) << c.name;
    }
}
