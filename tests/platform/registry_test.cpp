// The registry: typed values, case-insensitive and flat names, size queries,
// the store file surviving reopening, interrupted writes and garbage.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/registry.h"
#include "platform/registryfile.h"
#include "platform/wstr.h"
#include "tests/support/tempdir.h"

namespace {

// The default path for Open. It starts with a backslash and holds a space, which the store file
// writes as %20.
const WCHAR kSettingsKey[] = u"\\Software\\Dave'r Ariz\\Aerivo";

// Each test has its own folder and store file. The registry itself is state of the whole process,
// so the tests call SetRegistryFile again with the same path to imitate a restart: what they read
// afterwards has to come from the file.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = dir_.File("config/registry");
        plat::SetRegistryFile(store_);
    }
    // Points the process away from this test's store before dir_ is destroyed, since the members
    // outlive TearDown.
    void TearDown() override { plat::SetRegistryFile(dir_.File("unused-registry")); }

    // Opens the key or creates it when absent; disposition, if given, tells which happened. A
    // failure is recorded by the test and the returned key is then whatever the call left, null at
    // the start.
    HKEY Open(const WCHAR* path = kSettingsKey, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, 0, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // Returns the raw result code, because some tests expect the write to be refused.
    static LONG SetDword(HKEY key, const WCHAR* name, DWORD v) {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    }
    // The size is in bytes and includes the terminator: "Chicago" is (7 + 1) * 2 = 16.
    static LONG SetString(HKEY key, const WCHAR* name, const WCHAR* text) {
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                              static_cast<DWORD>((wcslen(text) + 1) * 2));
    }
    // ReadSettingInt's way: type preset to REG_DWORD, buffer preset to the default.
    static DWORD ReadInt(HKEY key, const WCHAR* name, DWORD fallback) {
        DWORD type = REG_DWORD, value = fallback, size = 4;
        LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        return rc == ERROR_SUCCESS && type == REG_DWORD ? value : fallback;
    }
    static std::u16string ReadString(HKEY key, const WCHAR* name) {
        WCHAR buf[128] = {};
        DWORD type = 0, size = sizeof buf;
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
            type != REG_SZ) {
            return u"<none>";
        }
        return buf;
    }
    // Asks the file system and not the registry, so it shows whether anything has really been
    // saved.
    bool StoreExists() const {
        struct stat st;
        return stat(store_.c_str(), &st) == 0;
    }

    TempDir dir_;
    std::string store_;
};

TEST_F(Registry, ValuesKeepTypeAndBytes) {
    DWORD disposition = 0;
    HKEY key = Open(kSettingsKey, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_FALSE(StoreExists());  // opening the settings key writes nothing

    EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 0), 0u);
    EXPECT_EQ(SetDword(key, u"SND\\MUTE", 1), ERROR_SUCCESS);
    EXPECT_EQ(SetString(key, u"SCEN\\FILE", u"Chicago"), ERROR_SUCCESS);
    // The store is lines of fields parted by spaces, so zero, newline (0x0A) and space (0x20) are
    // the bytes that would break it if they were written raw.
    const BYTE blob[] = {0, 1, 0xFF, 0x0A, 0x20};
    EXPECT_EQ(RegSetValueExW(key, u"BIN\\DATA", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    // No data with size 0 is a valid value. It differs from a missing one: the query below
    // succeeds and reports 0 bytes.
    EXPECT_EQ(RegSetValueExW(key, u"EMPTY", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_TRUE(StoreExists());

    EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 0), 1u);
    EXPECT_EQ(ReadString(key, u"SCEN\\FILE"), u"Chicago");
    BYTE out[8];
    DWORD type = 0, size = sizeof out;
    ASSERT_EQ(RegQueryValueExW(key, u"BIN\\DATA", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(size, sizeof blob);
    EXPECT_EQ(std::memcmp(out, blob, size), 0);
    // The size goes in as the room and comes out as the length used, so it must be set again after
    // the last query left it at 5.
    size = sizeof out;
    EXPECT_EQ(RegQueryValueExW(key, u"EMPTY", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);

    // A value of another type reads as the default.
    EXPECT_EQ(SetString(key, u"SND\\MUTE", u"1"), ERROR_SUCCESS);
    // The string "1" with its terminator is 4 bytes and fits the number's buffer, so only the type
    // check makes this the default.
    EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 0), 0u);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(key, u"X", 1), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, NamesIgnoreCaseAndBackslashesStayInNames) {
    HKEY key = Open();
    ASSERT_EQ(SetDword(key, u"GLID\\TERM_ACT", 50), ERROR_SUCCESS);
    EXPECT_EQ(ReadInt(key, u"glid\\term_act", 0), 50u);

    // The same key by another spelling.
    HKEY again = Open(u"software\\DAVE'R ARIZ\\aerivo\\", nullptr);
    EXPECT_EQ(ReadInt(again, u"Glid\\Term_Act", 0), 50u);
    ASSERT_EQ(SetDword(again, u"glid\\term_act", 60), ERROR_SUCCESS);
    // The change made through the second handle is visible through the first: handles refer to one
    // shared key.
    EXPECT_EQ(ReadInt(key, u"GLID\\TERM_ACT", 0), 60u);

    // "GLID\TERM_ACT" is a flat value: there is no key GLID below the settings.
    DWORD disposition = 0;
    HKEY glid = Open(u"\\Software\\Dave'r Ariz\\Aerivo\\GLID", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // The stored number is 60 by now, so getting 7 shows that the value is not reachable through a
    // key named GLID.
    EXPECT_EQ(ReadInt(glid, u"TERM_ACT", 7), 7u);
    HKEY opened = Open(kSettingsKey, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    for (HKEY k : {key, again, glid, opened}) RegCloseKey(k);
}

TEST_F(Registry, SizeQueriesAndTooSmallBuffers) {
    HKEY key = Open();
    const WCHAR text[] = u"Cessna 150";
    ASSERT_EQ(SetString(key, u"MISC\\PLANE", text), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"MISC\\PLANE", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // Ten characters and the terminator are 11 units, or 22 bytes. A query without a buffer
    // reports this size and succeeds.
    EXPECT_EQ(size, sizeof text);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    WCHAR small[4] = {u'a', u'b', u'c', 0};
    size = sizeof small;
    // Preset to a wrong type, to show that the real type and the full size are reported even when
    // the 8 bytes of room are too few.
    type = REG_DWORD;
    EXPECT_EQ(RegQueryValueExW(key, u"MISC\\PLANE", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::u16string(small), u"abc");  // untouched

    type = 99;
    size = 4;
    DWORD v = 5;
    EXPECT_EQ(RegQueryValueExW(key, u"NOT\\THERE", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size),
              ERROR_FILE_NOT_FOUND);
    // A missing value leaves the caller's buffer alone, which is what lets ReadInt's callers
    // preset a default.
    EXPECT_EQ(v, 5u);
    RegCloseKey(key);
}

TEST_F(Registry, ReopenedFromTheStoreFile) {
    HKEY key = Open();
    ASSERT_EQ(SetDword(key, u"Dyn\\Num", 120), ERROR_SUCCESS);
    // The percent sign begins an escape in the store file, so a literal one must itself be
    // escaped. The space and the two non-ASCII letters have to survive as well.
    ASSERT_EQ(SetString(key, u"MISC\\MAT", u"N 23 %@\u00e9\u20ac"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, u"", 9), ERROR_SUCCESS);
    HKEY machine = nullptr;
    // A key under the other root, whose path holds a space, has to come back from the same store
    // file.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"software\\App Paths\\Tool.exe", 0, nullptr, 0, 0, nullptr,
                              &machine, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(SetString(machine, u"", u"/opt/tool"), ERROR_SUCCESS);
    RegCloseKey(key);
    RegCloseKey(machine);

    plat::SetRegistryFile(store_);  // forget memory; read the file again
    key = Open();
    EXPECT_EQ(ReadInt(key, u"DYN\\NUM", 0), 120u);
    EXPECT_EQ(ReadString(key, u"misc\\mat"), u"N 23 %@\u00e9\u20ac");
    EXPECT_EQ(ReadInt(key, u"", 0), 9u);
    RegCloseKey(key);

    // The launcher's narrow reads of a default value.
    HKEY narrow = nullptr;
    // RegOpenKeyA only opens. Unlike RegCreateKeyExW it makes no key, so the missing path further
    // down is an error.
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\app paths\\tool.EXE", &narrow), ERROR_SUCCESS);
    char buf[64] = {};
    LONG size = sizeof buf;
    EXPECT_EQ(RegQueryValueA(narrow, nullptr, buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "/opt/tool");
    // Narrow sizes count bytes with the terminator: 9 characters and 1.
    EXPECT_EQ(size, 10);
    size = 4;
    EXPECT_EQ(RegQueryValueA(narrow, nullptr, buf, &size), ERROR_MORE_DATA);
    RegCloseKey(narrow);
    EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "software\\missing", &narrow), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, InterruptedWritesKeepTheOldStore) {
    HKEY key = Open();
    ASSERT_EQ(SetDword(key, u"SND\\MUTE", 1), ERROR_SUCCESS);
    // Compared at the very end with the later snapshot, to prove that the successful write of 2
    // really changed the file.
    const std::string before = dir_.Read("config/registry");

    // A stale half-written temporary file beside the store is ignored by the
    // reader and replaced by the next write.
    dir_.Write("config/registry.tmp", "TARVEX-REGISTRY 1\nV HKEY_CURRENT_USER\\Software x 4 0");
    plat::SetRegistryFile(store_);
    key = Open();
    EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 0), 1u);
    ASSERT_EQ(SetDword(key, u"SND\\MUTE", 2), ERROR_SUCCESS);
    EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 0), 2u);

    // A write that cannot complete (here its temporary file cannot be made)
    // fails, and both the file and the values read keep the last good state.
    const std::string good = dir_.Read("config/registry");
    std::remove(dir_.File("config/registry.tmp").c_str());
    // A folder now occupies the temporary file's name, and the file put inside keeps it from being
    // removed as an empty folder.
    ASSERT_EQ(mkdir(dir_.File("config/registry.tmp").c_str(), 0700), 0);
    dir_.Write("config/registry.tmp/keep", "x");
    EXPECT_NE(SetDword(key, u"SND\\MUTE", 3), ERROR_SUCCESS);
    // The rejected 3 must not linger in memory either, or the running program and the file would
    // disagree until the next start.
    EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 0), 2u);
    EXPECT_EQ(dir_.Read("config/registry"), good);
    plat::SetRegistryFile(store_);
    key = Open();
    EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 0), 2u);
    EXPECT_NE(before, good);
}

TEST_F(Registry, TornStoreKeepsWhatParsesAndIsKeptUntilAWrite) {
    // A value line holds key, name, type number and the data in hex. The first case stops after
    // two of the four bytes. The second has a bad escape, an unknown root, lines without fields
    // and a type number too large for 32 bits.
    const std::string cases[] = {
        "TARVEX-REGISTRY 1\nV HKEY_CURRENT_USER\\Software\\Dave'r%20Ariz\\Aerivo SND\\MUTE 4 0100",  // torn
        "TARVEX-REGISTRY 1\nV HKEY_CURRENT_USER %zz 4 01000000\nV BOGUS\\key n 4 01000000\nK\nV\n"
        "V HKEY_CURRENT_USER\\Software\\Dave'r%20Ariz\\Aerivo SND\\MUTE 99999999999 01000000\n",
    };
    for (const std::string& garbage : cases) {
        dir_.Write("config/registry", garbage);
        plat::SetRegistryFile(store_);
        HKEY key = Open();
        DWORD type = 0, size = 0;
        // A damaged line must yield no value at all, not a number built from the bytes that were
        // there.
        EXPECT_EQ(RegQueryValueExW(key, u"SND\\MUTE", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
        // Loading and opening leave the damaged file byte for byte as it was; only the write below
        // replaces it.
        EXPECT_EQ(dir_.Read("config/registry"), garbage);
        ASSERT_EQ(SetDword(key, u"SND\\MUTE", 4), ERROR_SUCCESS);
        plat::SetRegistryFile(store_);
        key = Open();
        EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 0), 4u);
        RegCloseKey(key);
    }
}

TEST_F(Registry, AFileThatIsNoStoreIsKeptAsBadAndNeverReplaced) {
    // The first text starts with a zero byte, so its length of 14 is given explicitly. The second
    // and third hold a complete value line and differ from a store in the version or the line
    // ends, so the first line alone must decide.
    const std::string cases[] = {
        std::string("\x00\xff\x13garbage\n\n V", 14),
        "TARVEX-REGISTRY 2\nV HKEY_CURRENT_USER\\Software\\Dave'r%20Ariz\\Aerivo SND\\MUTE 4 01000000\n",
        "TARVEX-REGISTRY 1\r\nV HKEY_CURRENT_USER\\Software\\Dave'r%20Ariz\\Aerivo SND\\MUTE 4 01000000\r\n",
        "[Settings]\nMute=1",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        // Frees the plain .bad name for each case, as a kept file already there would push the
        // next one to a numbered name.
        std::remove(dir_.File("config/registry.bad").c_str());
        dir_.Write("config/registry", bytes);
        dir_.Write("config/registry.lock", "held");
        ::testing::internal::CaptureStderr();
        plat::SetRegistryFile(store_);
        HKEY key = Open();
        // Two of the cases carry a stored 1 for this name, so 7 proves that nothing was taken from
        // the rejected file.
        EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 7), 7u);  // the defaults
        plat::SetRegistryFile(store_);                   // read again: nothing more to say
        key = Open();
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The whole output is compared, so it also shows that the second load printed nothing.
        EXPECT_EQ(said, "Tarvex: the settings file " + store_ + " cannot be read; it is kept as " + store_ +
                            ".bad and the settings start from their defaults\n");
        EXPECT_EQ(dir_.Read("config/registry.bad"), bytes);
        // The file was moved to its .bad name, not copied, and no empty store was put in its
        // place.
        EXPECT_FALSE(StoreExists());

        // The next write makes a new store; what the user had stays beside
        // it, and the single-instance lock is left alone.
        ASSERT_EQ(SetDword(key, u"SND\\MUTE", 1), ERROR_SUCCESS);
        EXPECT_EQ(ReadInt(key, u"SND\\MUTE", 0), 1u);
        EXPECT_EQ(dir_.Read("config/registry.bad"), bytes);
        EXPECT_EQ(dir_.Read("config/registry.lock"), "held");
        RegCloseKey(key);
    }

    // An older kept file is not replaced by a newer one.
    dir_.Write("config/registry", "again");
    ::testing::internal::CaptureStderr();
    plat::SetRegistryFile(store_);
    RegCloseKey(Open());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(store_ + ".bad.1"), std::string::npos);
    // The first kept file still holds the last case of the loop.
    EXPECT_EQ(dir_.Read("config/registry.bad"), "[Settings]\nMute=1");
    EXPECT_EQ(dir_.Read("config/registry.bad.1"), "again");

    // An empty file holds nothing to keep; a file that is no store is never
    // written over, even by a save that did not read it first.
    dir_.Write("config/registry", "");
    ::testing::internal::CaptureStderr();
    plat::SetRegistryFile(store_);
    RegCloseKey(Open());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    dir_.Write("config/registry", "not a store");
    // Called directly, without a load that would have moved the file aside. The save has to look
    // at what is there and refuse.
    EXPECT_FALSE(plat::SaveRegistryFile(store_, plat::RegStore()));
    EXPECT_EQ(dir_.Read("config/registry"), "not a store");
}

TEST(RegistryPath, DefaultLocationAndOverride) {
    plat::SetRegistryFile("");
    const char* saved = getenv("XDG_CONFIG_HOME");
    // The text is copied because the pointer from getenv may no longer hold it once setenv changes
    // the variable.
    std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    EXPECT_EQ(plat::RegistryFilePath(), "/x/config/tarvex/registry");
    unsetenv("XDG_CONFIG_HOME");
    // Only the tail is checked, since the home folder differs from one machine to another.
    EXPECT_NE(plat::RegistryFilePath().find("/.config/tarvex/registry"), std::string::npos);
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved) setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    plat::SetRegistryFile("/some/where/reg");
    EXPECT_EQ(plat::RegistryFilePath(), "/some/where/reg");
}

}  // namespace
