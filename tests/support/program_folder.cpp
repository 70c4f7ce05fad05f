/*
 * Fills test folders from the built program folder, keeping the two generated situations apart
 * from whatever else its stn holds.
 */
#include "tests/support/program_folder.h"

#include <filesystem>

namespace fs = std::filesystem;

void CopyGeneratedSituations(const std::string& stn)
{
    std::error_code error;
    fs::create_directories(stn, error);
    for (const char* name : {"DEFAULT.stn", "Aerotow.stn"}) {
        const fs::path from = fs::path(TARVEX_BIN_DIR) / "stn" / name;
        // A situation that was not built is skipped, and the error code keeps file system failures
        // from throwing.
        if (fs::exists(from, error))
            fs::copy_file(from, fs::path(stn) / name, fs::copy_options::overwrite_existing, error);
    }
}

void ResetGeneratedSituations(const std::string& stn)
{
    std::error_code error;
    fs::remove_all(stn, error);
    CopyGeneratedSituations(stn);
}

std::string CopyProgramFolder(const TempDir& dir)
{
    const fs::path target = fs::path(dir.Path()) / "program";
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVEX_BIN_DIR)) {
        // The executables stay behind: the copy is a folder of data.
        const bool executable =
            entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
        // Leaves out stn, which a recursive copy would bring over with its saved situations.
        // fs::copy throws when a file is already in the target, so give each copy a fresh TempDir.
        if (!executable && entry.path().filename() != "stn")
            fs::copy(entry.path(), target / entry.path().filename(), fs::copy_options::recursive);
    }
    CopyGeneratedSituations((target / "stn").string());
    return target.string();
}
