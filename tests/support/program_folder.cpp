#include "tests/support/program_folder.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string CopyProgramFolder(const TempDir& dir)
{
    const fs::path target = fs::path(dir.Path()) / "program";
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVEX_BIN_DIR)) {
        // The executables stay behind: the copy is a folder of data.
        const bool executable =
            entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (!executable)
            fs::copy(entry.path(), target / entry.path().filename(), fs::copy_options::recursive);
    }
    return target.string();
}
