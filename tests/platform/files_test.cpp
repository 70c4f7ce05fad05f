// Files: case-insensitive backslash paths, open and create modes, seeking,
// folder listings and the program's path.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/utf8.h"
#include "tests/support/tempdir.h"

namespace {

// The whole file is fetched with one ReadFile sized by GetFileSize, so a short read shows up as a
// failed count check. A path that cannot be opened gives the text "<missing>", which lets a test
// compare one string for either outcome.
std::string ReadAll(const std::u16string& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes(GetFileSize(h, nullptr), '\0');
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr));
    EXPECT_EQ(read, bytes.size());
    CloseHandle(h);
    return bytes;
}

// False means that the creation mode refused the path. A failed or short write is a test failure
// instead and still returns true. Writing starts at offset 0 of the new handle, so the modes that
// keep old contents lose only their front bytes.
bool WriteAt(const std::u16string& path, DWORD creation, const std::string& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    CloseHandle(h);
    return true;
}

// Names stay in the order the search delivers them, so the vectors that tests compare against
// check the order too. A search that cannot start gives an empty list. Attributes are appended in
// step with the names, so index i means the same entry in both.
std::vector<std::u16string> FindAll(const std::u16string& pattern, std::vector<DWORD>* attributes = nullptr) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already filled data with the first match, so the body must run before the
    // first FindNextFileW or that name would be lost.
    do {
        names.push_back(data.cFileName);
        if (attributes) attributes->push_back(data.dwFileAttributes);
    } while (FindNextFileW(h, &data));
    EXPECT_TRUE(FindClose(h));
    return names;
}

TEST(Files, BackslashPathsResolveWithoutRegardToCase) {
    TempDir dir;
    dir.Write("Aircraft/Cessna 150.air", "cessna");
    dir.Write("SCENERY/new york.SCN", "ny");
    dir.Write("models/Tower.ob3", "upper");
    dir.Write("models/tower.ob3", "lower");
    // These three names differ only by case, so the test needs a file system that keeps them as
    // separate files.
    dir.Write("models/TOWER.OB3", "caps");

    EXPECT_EQ(ReadAll(dir.WideFile(u"aircraft\\cessna 150.AIR")), "cessna");
    EXPECT_EQ(ReadAll(dir.WideFile(u"Scenery\\New York.scn")), "ny");
    // An exact match wins; otherwise the first name in byte order.
    EXPECT_EQ(ReadAll(dir.WideFile(u"models\\tower.ob3")), "lower");
    EXPECT_EQ(ReadAll(dir.WideFile(u"models\\Tower.ob3")), "upper");
    // No file has this exact spelling. The candidates first differ at the second byte, where 'O'
    // (0x4F) sorts before 'o' (0x6F), so TOWER.OB3 is chosen.
    EXPECT_EQ(ReadAll(dir.WideFile(u"MODELS\\tOWER.ob3")), "caps");
    EXPECT_EQ(ReadAll(dir.WideFile(u"models\\missing.ob3")), "<missing>");
    // The last part does not exist yet: the folder takes the case found on disk, while the new
    // name stays as it was given.
    EXPECT_EQ(plat::ResolvePath(dir.WideFile(u"AIRCRAFT\\new.air").c_str()), dir.File("Aircraft/new.air"));

    // A file created through a differently cased folder lands in the folder.
    EXPECT_TRUE(WriteAt(dir.WideFile(u"aircraft\\Piper.air"), CREATE_NEW, "p"));
    EXPECT_EQ(dir.Read("Aircraft/Piper.air"), "p");
}

TEST(Files, CreationModes) {
    TempDir dir;
    const std::u16string path = dir.WideFile(u"data.bin");
    // The steps of this test share one file, and each expected content builds on the bytes the
    // step before it left. Here the file does not exist, and neither OPEN_EXISTING nor
    // TRUNCATE_EXISTING may make it.
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteAt(path, TRUNCATE_EXISTING, "x"));
    EXPECT_TRUE(WriteAt(path, CREATE_NEW, "0123456789"));
    // The refused call must also leave the ten digits alone, because the next content check still
    // finds eight of them.
    EXPECT_FALSE(WriteAt(path, CREATE_NEW, "again"));

    // Opening for writing keeps the old bytes beyond what is written.
    EXPECT_TRUE(WriteAt(path, OPEN_ALWAYS, "ab"));
    EXPECT_EQ(dir.Read("data.bin"), "ab23456789");
    EXPECT_TRUE(WriteAt(path, OPEN_EXISTING, "XYZ"));
    EXPECT_EQ(dir.Read("data.bin"), "XYZ3456789");
    // CREATE_ALWAYS and TRUNCATE_EXISTING start afresh.
    EXPECT_TRUE(WriteAt(path, CREATE_ALWAYS, "new"));
    EXPECT_EQ(dir.Read("data.bin"), "new");
    // The text is shorter than the one before, so a missed truncation would show as "tew".
    EXPECT_TRUE(WriteAt(path, TRUNCATE_EXISTING, "t"));
    EXPECT_EQ(dir.Read("data.bin"), "t");
    EXPECT_TRUE(WriteAt(dir.WideFile(u"fresh.bin"), OPEN_ALWAYS, "f"));
    EXPECT_EQ(dir.Read("fresh.bin"), "f");

    // A folder is not a file.
    EXPECT_EQ(CreateFileW(dir.WidePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

TEST(Files, SeekReadWriteAndDeadHandles) {
    TempDir dir;
    dir.Write("f.bin", "0123456789");
    const std::u16string path = dir.WideFile(u"F.BIN");
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(h, nullptr), 10u);
    EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
    char buf[4] = {};
    DWORD n = 0;
    EXPECT_TRUE(ReadFile(h, buf, 3, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "456");
    // A move by 0 from the current position asks where the pointer is: the seek to 4 plus 3 bytes
    // read gives 7.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 7u);
    // Two bytes before the end of 10 is offset 8, so the following request for 4 bytes can only
    // get 2.
    EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_END), 8u);
    EXPECT_TRUE(ReadFile(h, buf, 4, &n, nullptr));
    EXPECT_EQ(n, 2u);  // a short read at the end is no failure
    EXPECT_TRUE(ReadFile(h, buf, 4, &n, nullptr));
    EXPECT_EQ(n, 0u);
    // The pointer is at 10, so this would lead to -10. The call has to report an error for a
    // target before the start of the file.
    EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    // Seeking beyond the end is allowed and does not itself grow the file. The write of 2 bytes at
    // offset 12 then makes the size 14.
    EXPECT_EQ(SetFilePointer(h, 12, nullptr, FILE_BEGIN), 12u);
    EXPECT_TRUE(WriteFile(h, "AB", 2, &n, nullptr));
    EXPECT_EQ(GetFileSize(h, nullptr), 14u);
    EXPECT_TRUE(CloseHandle(h));

    // A closed handle stays dead, and other handles never take its number.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));
    // The successful WriteFile left n at 2, so 0 here shows that the failed read resets the count.
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(nullptr));
    HANDLE again = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(again, h);
    // Read-only handles do not write.
    EXPECT_FALSE(WriteFile(again, "x", 1, &n, nullptr));
    CloseHandle(again);
}

TEST(Files, FindListsMatchesInFixedOrder) {
    TempDir dir;
    dir.Write("aircraft/zeta.air", "");
    dir.Write("aircraft/Alpha.AIR", "");
    dir.Write("aircraft/beta.air", "");
    dir.Write("aircraft/beta.air.cmp", "");
    dir.Write("aircraft/gamma.txt", "");
    // Writing a file below it makes Sub.air a folder. Its own name fits *.air, so the search has
    // to return folders as well as files.
    dir.Write("aircraft/Sub.air/x", "");
    dir.Write("STORE/Main.sto", "");
    dir.Write("STORE/b1.STO", "");

    std::vector<DWORD> attributes;
    // The order ignores case: in plain byte order Sub.air would come before beta.air. The pattern
    // must cover the whole name, which keeps beta.air.cmp out.
    EXPECT_EQ(FindAll(dir.WideFile(u"AIRCRAFT\\*.air"), &attributes),
              (std::vector<std::u16string>{u"Alpha.AIR", u"beta.air", u"Sub.air", u"zeta.air"}));
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes[0] & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // Index 2 is Sub.air, the only folder among the four.
    EXPECT_NE(attributes[2] & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(FindAll(dir.WideFile(u"aircraft\\*.air.cmp")), (std::vector<std::u16string>{u"beta.air.cmp"}));
    // The question mark stands for one character, so both beta and zeta fit, and the star after
    // the dot also takes in "air.cmp".
    EXPECT_EQ(FindAll(dir.WideFile(u"aircraft\\?eta.*")),
              (std::vector<std::u16string>{u"beta.air", u"beta.air.cmp", u"zeta.air"}));
    EXPECT_EQ(FindAll(dir.WideFile(u"store\\*.STO")), (std::vector<std::u16string>{u"b1.STO", u"Main.sto"}));
    EXPECT_EQ(FindAll(dir.WideFile(u"aircraft\\*.ob3")).size(), 0u);
    dir.Write("STORE/README", "");
    // README has no dot and is still listed, as *.* means every name on Windows.
    EXPECT_EQ(FindAll(dir.WideFile(u"STORE\\*.*")),
              (std::vector<std::u16string>{u"b1.STO", u"Main.sto", u"README"}));
    EXPECT_EQ(FindAll(dir.WideFile(u"nothere\\*")).size(), 0u);

    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(dir.WideFile(u"store\\*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // This search is closed before it reaches its end. Afterwards its handle must fail for
    // stepping on and for a second close.
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindNextFileW(h, &data));
    EXPECT_FALSE(FindClose(h));
}

TEST(Files, NarrowFindTakesPlainPaths) {
    TempDir dir;
    dir.Write("b.ini", "");
    dir.Write("A.INI", "");
    dir.Write("c.txt", "");
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    // The narrow call gets a path with forward slashes, unlike the wide searches above, but
    // matches without regard to case in the same way.
    HANDLE h = FindFirstFileA((dir.Path() + "/*.ini").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do names.push_back(data.cFileName); while (FindNextFileA(h, &data));
    FindClose(h);
    EXPECT_EQ(names, (std::vector<std::string>{"A.INI", "b.ini"}));
}

TEST(Files, ModuleFileName) {
    WCHAR buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(buf[0], u'\\');
    EXPECT_EQ(std::u16string(buf).find(u'/'), std::u16string::npos);
    // The returned length leaves out the terminator.
    EXPECT_EQ(n, std::u16string(buf).size());

    TempDir dir;
    // The folder is given with a trailing slash, yet the expected path has just one separator
    // before the program name.
    plat::SetDataDir(dir.Path() + "/");
    n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    EXPECT_EQ(std::u16string(buf, n), dir.WidePath() + u"\\Tarvex");

    // Exactly enough room works; one unit less fails instead of cutting.
    WCHAR small[MAX_PATH];
    // The size argument counts the terminator, so a path of n units needs room for n + 1.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, n + 1), n);
    // The marker makes sure the zero checked below was written by the failing call.
    small[0] = u'x';
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, n), 0u);
    EXPECT_EQ(small[0], 0);

    char narrow[MAX_PATH];
    DWORD nn = GetModuleFileNameA(nullptr, narrow, MAX_PATH);
    ASSERT_GT(nn, 0u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The narrow path keeps forward slashes.
    EXPECT_EQ(std::string(narrow).rfind(dir.Path() + "/", 0), 0u);
    EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, 4), 0u);
    plat::SetDataDir("");
    EXPECT_TRUE(plat::DataDir().empty());
}

TEST(Files, Utf8NamesRoundTrip) {
    // The bytes FF and FE never occur in valid UTF-8 but must still survive the trip. The last
    // name lies beyond U+FFFF and takes a surrogate pair in UTF-16.
    const std::string names[] = {"plain", "caf\xc3\xa9", "\xe2\x82\xac", "bad\xff\xfe", "\xf0\x9f\x9b\xa9"};
    for (const std::string& name : names) {
        EXPECT_EQ(plat::Utf16ToUtf8(plat::Utf8ToUtf16(name)), name);
    }
    EXPECT_EQ(plat::Utf8ToUtf16("caf\xc3\xa9"), u"caf\u00e9");
}

}  // namespace

namespace {

TEST(Files, ReadOnlyHandlesOfNewAndReadOnlyFiles) {
    TempDir dir;
    // A read handle may create the file (OPEN_ALWAYS) and reads it empty.
    HANDLE h = CreateFileW(dir.WideFile(u"new.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char c;
    // The count starts at 1, so the 0 expected below must come from ReadFile.
    DWORD n = 1;
    EXPECT_TRUE(ReadFile(h, &c, 1, &n, nullptr));
    EXPECT_EQ(n, 0u);
    CloseHandle(h);
    // A file the user may only read still opens for reading with OPEN_ALWAYS.
    dir.Write("ro.bin", "r");
    // Mode 0444 denies an ordinary user write access, so the open below works only if it does not
    // ask for that access.
    ASSERT_EQ(chmod(dir.File("ro.bin").c_str(), 0444), 0);
    h = CreateFileW(dir.WideFile(u"RO.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(ReadFile(h, &c, 1, &n, nullptr));
    EXPECT_EQ(c, 'r');
    CloseHandle(h);
}

}  // namespace

TEST(Files, MoveReplacesTheOldFileWhateverItsCaseAndDeleteRemoves) {
    TempDir dir;
    // The old file's case differs from the target name used below, so a move that took the name
    // literally would leave two files.
    dir.Write("stn/TEMP.stn", "old");
    dir.Write("stn/temp.stn.tmp", "new");
    EXPECT_TRUE(MoveFileW(dir.WideFile(u"stn\\temp.stn.tmp").c_str(), dir.WideFile(u"stn\\temp.stn").c_str()));
    EXPECT_EQ(ReadAll(dir.WideFile(u"stn\\temp.stn")), "new");
    // One file of that name is left, and no temporary.
    EXPECT_EQ(FindAll(dir.WideFile(u"stn\\*")), std::vector<std::u16string>{u"TEMP.stn"});

    // A missing source, a folder as target: nothing moves.
    EXPECT_FALSE(MoveFileW(dir.WideFile(u"stn\\none").c_str(), dir.WideFile(u"stn\\temp.stn").c_str()));
    dir.Write("stn/sub/x", "x");
    // SUB resolves to the existing folder sub, so the move is refused and the source must stay
    // where it is, as the next read confirms.
    EXPECT_FALSE(MoveFileW(dir.WideFile(u"stn\\temp.stn").c_str(), dir.WideFile(u"stn\\SUB").c_str()));
    EXPECT_EQ(ReadAll(dir.WideFile(u"stn\\temp.stn")), "new");

    EXPECT_TRUE(DeleteFileW(dir.WideFile(u"STN\\Temp.Stn").c_str()));
    EXPECT_EQ(ReadAll(dir.WideFile(u"stn\\temp.stn")), "<missing>");
    EXPECT_FALSE(DeleteFileW(dir.WideFile(u"stn\\temp.stn").c_str()));
    EXPECT_FALSE(DeleteFileW(dir.WideFile(u"stn\\sub").c_str()));
}
