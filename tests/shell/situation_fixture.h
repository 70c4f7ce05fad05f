// A main window over the test process's own program folder, with its
// situation folder emptied to what the build wrote (stn\DEFAULT.stn) before
// each test, and helpers that read, change and write situation files.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings_defaults.h"
#include "flight/flight_model.h"
#include "platform/files.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/program_folder.h"
#include "world/world.h"

class SituationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetShell(dir_);
        plat::SetResourceBundle(&g_ProgramResources);
        app_.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
        ResetSituationFolder();
        plat::ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        if (app_.m_pMainWindow)
            app_.DestroyMainWindow();
    }
    void Start()
    {
        ASSERT_TRUE(app_.CreateMainWindow());
        window_ = app_.m_pMainWindow;
    }
    void Quit()
    {
        app_.DestroyMainWindow();
        window_ = nullptr;
    }
    CWorld* World() const { return window_->m_View.GetWorld(); }
    CFlightModel* User() const { return World()->m_pUserFlightModel; }

    static std::filesystem::path Stn() { return std::filesystem::path(plat::DataDir()) / "stn"; }
    static void ResetSituationFolder() { ResetGeneratedSituations(Stn().string()); }
    static std::string Read(const std::string& name)
    {
        std::ifstream in(Stn() / name, std::ios::binary);
        if (!in)
            return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(Stn() / name, std::ios::binary) << bytes;
    }
    static bool Exists(const std::string& name) { return std::filesystem::exists(Stn() / name); }

    TempDir dir_;
    CTestApplication app_;
    CMainWindow* window_ = nullptr;
};

// Offsets in a saved file of the scenery "New York" and the aircraft
// "Cessna 150" with an empty text.
struct SituationOffsets {
    static constexpr size_t head = 4 + 18 + 22 + 2;
    static constexpr size_t state = head;
    static constexpr size_t camera = state + 816;
    static constexpr size_t weather = camera + 3508;
    static constexpr size_t hour = weather + 224;
    static constexpr size_t tow = hour + 4;
};

template <typename T>
void Poke(std::string& bytes, size_t offset, T value)
{
    std::memcpy(&bytes[offset], &value, sizeof value);
}
