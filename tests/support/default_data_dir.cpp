// Compiled into every test program: the tests run from their own folder, so
// the program folder they read (models, aircraft, sceneries) is pointed at
// the built one before any test starts. A test that needs another folder
// sets its own.
//
// The program writes its situations into the folder's "stn": each test
// process gets a folder of its own whose entries link to the built folder's,
// with the generated situations copied into its own "stn", so that no test
// writes into the built folder, none meets what runs of the built program
// saved there, and tests running side by side never share a situation file.
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/files.h"
#include "tests/support/program_folder.h"

namespace fs = std::filesystem;

namespace {

struct ProcessProgramFolder {
    fs::path folder;
    pid_t owner = getpid();
    ProcessProgramFolder()
    {
        std::error_code error;
        const fs::path built = TARVEX_BIN_DIR;
        folder = fs::temp_directory_path(error) / ("tarvex-tests-" + std::to_string(getpid()));
        fs::remove_all(folder, error);
        if (!fs::create_directories(folder, error)) {
            plat::SetDataDir(TARVEX_BIN_DIR);
            folder.clear();
            return;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(built, error)) {
            const fs::path target = folder / entry.path().filename();
            if (entry.path().filename() != "stn")
                fs::create_symlink(entry.path(), target, error);
        }
        CopyGeneratedSituations((folder / "stn").string());
        plat::SetDataDir(folder.string());
    }
    ~ProcessProgramFolder()
    {
        // A death test's child ends through exit too: only the process that
        // made the folder removes it.
        std::error_code error;
        if (!folder.empty() && getpid() == owner)
            fs::remove_all(folder, error);
    }
};

const ProcessProgramFolder kProgramFolder;

} // namespace
