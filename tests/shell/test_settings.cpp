/*
 * Checks the settings calls of CApplication against a registry kept in a file of a temporary
 * folder, then the message and fatal-error helpers, and last the whole program run as a process.
 * Fixture tests start with no such file and the settings key open; what they write is read back
 * through the same calls or with raw registry queries. The registry file, the resource bundle and
 * the recorded message boxes are shared by the whole process, so a test sets up those it uses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings_defaults.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "shell/application.h"
#include "shell/messages.h"
#include "tests/support/program_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/tempdir.h"

namespace {

std::u16string Text(const CWString& s)
{
    return std::u16string(s.GetString());
}

// The ASCII names of the settings, for failure messages.
std::string Ascii(const char16_t* text)
{
    // Right for ASCII names alone: each unit is cut to one char.
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// app_ is declared after dir_ and so is destroyed first, while the folder of the registry file
// still exists.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Before OpenSettingsKey, so that the key is opened in this test's own empty store.
        plat::SetRegistryFile(dir_.File("registry"));
        app_.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
    }

    bool StoreExists() const { return std::filesystem::exists(dir_.File("registry")); }

    TempDir dir_;
    CApplication app_;
};

} // namespace

TEST_F(SettingsTest, EmptyStoreGivesEveryDefaultAndWritesNothing)
{
    struct IntDefault {
        const char16_t* section;
        const char16_t* entry;
        int32_t value;
    };
    // In the order of g_IntSettings: the loop pairs the two by index, so a new setting needs its
    // row at the same place.
    const IntDefault ints[] = {
        {u"CRASH", u"DETECT", 1}, {u"UI", u"FixedGuides", 0}, {u"SND", u"MUTE", 0},      {u"MISC", u"REFRESH", 10},
        {u"MISC", u"QUALITY", 24}, {u"RENDER", u"SIMPLE", 0}, {u"MISC", u"FASTTEX", 0},  {u"MISC", u"MIDMAP", 1},
        {u"VIEW", u"FAST", 0},     {u"MISC", u"DEFAULT", 1},  {u"RENDER", u"FAR", 5},    {u"Dyn", u"Num", 120},
        {u"Dyn", u"ATC", 1},       {u"GLID", u"TERM", 1},     {u"GLID", u"TERM_ACT", 50}, {u"GLID", u"TERM_EASY", 1},
        {u"GLID", u"WINCH", 0},
    };
    struct StringDefault {
        const char16_t* section;
        const char16_t* entry;
        const char16_t* value;
    };
    const StringDefault strings[] = {
        {u"SCEN", u"FILE", u"New York"},
        {u"MISC", u"MAT", u"N2345M"},
        {u"MISC", u"PLANE", u"Cessna 150"},
        {u"GLID", u"OTHER", u"Cessna 150"},
    };

    // An assertion, because the loop indexes both arrays by one count.
    ASSERT_EQ(std::size(g_IntSettings), std::size(ints));
    for (size_t i = 0; i < std::size(ints); ++i) {
        const CIntSetting& s = *g_IntSettings[i];
        SCOPED_TRACE(Ascii(ints[i].section) + "\\" + Ascii(ints[i].entry));
        EXPECT_EQ(std::u16string(s.section), ints[i].section);
        EXPECT_EQ(std::u16string(s.entry), ints[i].entry);
        EXPECT_EQ(s.defaultValue, ints[i].value);
        EXPECT_EQ(app_.ReadSettingInt(s), ints[i].value);
        // -77 is the default of no setting in the table, so it must come from the caller's own
        // argument.
        EXPECT_EQ(app_.ReadSettingInt(s.section, s.entry, -77), -77);
    }
    ASSERT_EQ(std::size(g_StringSettings), std::size(strings));
    for (size_t i = 0; i < std::size(strings); ++i) {
        const CStringSetting& s = *g_StringSettings[i];
        EXPECT_EQ(std::u16string(s.section), strings[i].section);
        EXPECT_EQ(std::u16string(s.entry), strings[i].entry);
        EXPECT_EQ(Text(app_.ReadSettingString(s)), strings[i].value);
    }
    EXPECT_FALSE(StoreExists());
}

TEST_F(SettingsTest, WritesRoundTripAsFlatTypedValuesUnderTheProgramKey)
{
    EXPECT_EQ(app_.WriteSettingInt(SETTING_SND_MUTE, 1), 1);
    EXPECT_EQ(app_.WriteSettingInt(u"Dyn", u"Num", -5), 1);
    EXPECT_EQ(app_.WriteSettingString(SETTING_SCEN_FILE, u"Zurich"), 1);
    // An empty text is a stored value, not a missing one: it reads back as empty below, not as the
    // default N2345M.
    EXPECT_EQ(app_.WriteSettingString(u"MISC", u"MAT", u""), 1);
    EXPECT_TRUE(StoreExists());

    EXPECT_EQ(app_.ReadSettingInt(SETTING_SND_MUTE), 1);
    EXPECT_EQ(app_.ReadSettingInt(SETTING_DYN_NUM), -5);
    EXPECT_EQ(Text(app_.ReadSettingString(SETTING_SCEN_FILE)), u"Zurich");
    EXPECT_EQ(Text(app_.ReadSettingString(SETTING_MISC_MAT)), u"");
    EXPECT_EQ(Text(g_SettingsKeyName), u"Dave'r Ariz\\Aerivo");

    // A fresh start reads the same values from the file, and they lie as one
    // flat value "SND\MUTE" directly under "\Software\Dave'r Ariz\Aerivo".
    plat::SetRegistryFile(dir_.File("registry"));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Dave'r Ariz\\Aerivo", 0, nullptr, 0, 0, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = sizeof(value);
    ASSERT_EQ(RegQueryValueExW(key, u"SND\\MUTE", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 1u);
    WCHAR text[16] = {};
    // The query before left the size of its data in size, so the size of the buffer is set again.
    size = sizeof(text);
    ASSERT_EQ(RegQueryValueExW(key, u"SCEN\\FILE", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 14u); // "Zurich" and its terminator
    RegCloseKey(key);

    CApplication again;
    again.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
    EXPECT_EQ(again.ReadSettingInt(SETTING_SND_MUTE), 1);
    EXPECT_EQ(Text(again.ReadSettingString(SETTING_SCEN_FILE)), u"Zurich");
}

TEST_F(SettingsTest, ValueOfAnotherTypeGivesTheDefault)
{
    // The text 1 is not turned into a number: a value stored as text gives the setting's default
    // 0, or the caller's 3.
    ASSERT_EQ(app_.WriteSettingString(u"SND", u"MUTE", u"1"), 1);
    EXPECT_EQ(app_.ReadSettingInt(SETTING_SND_MUTE), 0);
    EXPECT_EQ(app_.ReadSettingInt(u"SND", u"MUTE", 3), 3);

    ASSERT_EQ(app_.WriteSettingInt(u"SCEN", u"FILE", 7), 1);
    EXPECT_EQ(Text(app_.ReadSettingString(SETTING_SCEN_FILE)), u"New York");

    const BYTE blob[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(RegSetValueExW(g_hSettingsKey, u"RENDER\\FAR", 0, REG_BINARY, blob, sizeof(blob)), ERROR_SUCCESS);
    EXPECT_EQ(app_.ReadSettingInt(SETTING_RENDER_FAR), 5);
    // Four bytes are the size of a DWORD and would read as 9, so this shows that the type is
    // checked and not just the size.
    const BYTE four[4] = {9, 0, 0, 0};
    ASSERT_EQ(RegSetValueExW(g_hSettingsKey, u"RENDER\\FAR", 0, REG_BINARY, four, sizeof(four)), ERROR_SUCCESS);
    EXPECT_EQ(app_.ReadSettingInt(SETTING_RENDER_FAR), 5);
}

TEST_F(SettingsTest, StringsThatDoNotFitGiveTheDefaultAndReadsAreTerminated)
{
    // 127 units and the terminator make 128 units, 256 bytes, the most a read takes. With one unit
    // more the default comes back, though the write itself succeeded.
    const std::u16string longest(127, u'x');
    ASSERT_EQ(app_.WriteSettingString(SETTING_MISC_PLANE, longest.c_str()), 1);
    EXPECT_EQ(Text(app_.ReadSettingString(SETTING_MISC_PLANE)), longest);

    const std::u16string tooLong(128, u'y');
    ASSERT_EQ(app_.WriteSettingString(SETTING_MISC_PLANE, tooLong.c_str()), 1);
    EXPECT_EQ(Text(app_.ReadSettingString(SETTING_MISC_PLANE)), u"Cessna 150");

    // Stored without a terminator: the text read still ends where the data do;
    // 128 units with no room left for a terminator do not fit.
    const char16_t bare[4] = {u'A', u'B', u'C', u'D'};
    // Set through the registry directly, to store 8 bytes with no terminator.
    ASSERT_EQ(RegSetValueExW(g_hSettingsKey, u"GLID\\OTHER", 0, REG_SZ, reinterpret_cast<const BYTE*>(bare),
                             sizeof(bare)),
              ERROR_SUCCESS);
    EXPECT_EQ(Text(app_.ReadSettingString(SETTING_GLID_OTHER)), u"ABCD");
    ASSERT_EQ(RegSetValueExW(g_hSettingsKey, u"GLID\\OTHER", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(tooLong.data()), 256),
              ERROR_SUCCESS);
    EXPECT_EQ(Text(app_.ReadSettingString(SETTING_GLID_OTHER)), u"Cessna 150");
}

TEST(SettingsWithoutKey, ReadsGiveDefaultsAndWritesFail)
{
    CApplication app; // the settings key is none until it is opened
    EXPECT_EQ(g_pCurrentApp, &app);
    EXPECT_EQ(app.ReadSettingInt(SETTING_GLID_TERM_ACT), 50);
    EXPECT_EQ(Text(app.ReadSettingString(SETTING_MISC_MAT)), u"N2345M");
    // With no key open a write reports its failure as 0, and the caller goes on.
    EXPECT_EQ(app.WriteSettingInt(SETTING_GLID_TERM_ACT, 3), 0);
    EXPECT_EQ(app.WriteSettingString(SETTING_MISC_MAT, u"X"), 0);
}

TEST(Messages, ShowMessageShowsTheStringTableTextTitledAerivo)
{
    plat::SetResourceBundle(&g_ProgramResources);
    // The record outlives a test, so boxes left from an earlier one would spoil the count of 1.
    plat::ClearRecordedMessageBoxes();
    // 267 picks the text from the string table and 16 is passed on as the box's type.
    EXPECT_EQ(ShowMessage(267, 16, -1), IDOK);
    const std::vector<plat::RecordedMessageBox>& boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Nobody is listening. Select the correct COMM frequency.");
    EXPECT_EQ(boxes[0].title, u"Aerivo");
    EXPECT_EQ(boxes[0].type, 16u);
    plat::ClearRecordedMessageBoxes();
}

// The block is released with std::free, so it must come from the malloc family and not from new.
// EXPECT_EXIT runs its statement in a child process, so the exit does not end the test program.
TEST(FatalErrors, AllocOrDieGivesMemoryOrEndsWithCodeZeroAfterItsBox)
{
    void* block = AllocOrDie(64);
    ASSERT_NE(block, nullptr);
    std::free(block);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reports a failed allocation itself";
#else
    // The box is printed on standard error as it is recorded.
    EXPECT_EXIT(AllocOrDie(SIZE_MAX / 2), ::testing::ExitedWithCode(0), "FATAL: SIN MEMORIA");
#endif
}

TEST(FatalErrors, DeletePointerDeletesAndClearsTheSlot)
{
    // The counter lives outside the object, so the destructor's work can be read after the object
    // is gone.
    struct Counted {
        explicit Counted(int* n) : count(n) {}
        ~Counted() { ++*count; }
        int* count;
    };
    int deleted = 0;
    Counted* slot = new Counted(&deleted);
    DeletePointer(slot);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(slot, nullptr);
    DeletePointer(slot); // an empty slot is left alone
    EXPECT_EQ(deleted, 1);
    DebugTrace(0, 0, __FILE__, __LINE__); // does nothing, and returns
}

TEST(SettingsFileTest, AFileThatIsNoStoreSurvivesTheProgramsRuns)
{
    // The user's own file where the store belongs: the program keeps it
    // whole, run after run, and never writes over it.
    TempDir dir;
    const std::string mine = "[Settings]\nPlane=Rallye\n";
    dir.Write("registry", mine);
    const std::string program = std::string(TARVEX_BIN_DIR) + "/Tarvex";
    const std::string folder = CopyProgramFolder(dir);
    // The first run moves the file to registry.bad. The second must leave that copy alone: setting
    // a file aside again would make registry.bad.1, which is checked for at the end.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(RunProgram({program, "--headless", "--data-dir", folder, "--registry", dir.File("registry"),
                              "--seconds", "1"}),
                  0);
        EXPECT_EQ(dir.Read("registry.bad"), mine) << run;
        // The program writes a store only once a setting changes.
        if (std::filesystem::exists(dir.File("registry")))
            EXPECT_EQ(dir.Read("registry").rfind("TARVEX-REGISTRY 1\n", 0), 0u) << run;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("registry.bad.1")));
}
