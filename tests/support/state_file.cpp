/*
 * Runs a key script in a test's folder and turns the dumps it leaves there into a map from name to
 * values.
 */
#include "tests/support/state_file.h"

#include <fstream>
#include <sstream>

#include "tests/support/program_folder.h"
#include "tests/support/run_program.h"

StateDump ParseStateDump(const std::string& text)
{
    StateDump values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Cuts at the first blank only: "pos 10 20" gives "pos" and "10 20". A line without a
        // blank is dropped, and a repeated name keeps its last value.
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            values[line.substr(0, space)] = line.substr(space + 1);
    }
    return values;
}

StateDump ReadStateDump(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return ParseStateDump(std::string(std::istreambuf_iterator<char>(in), {}));
}

int RunKeyScript(const TempDir& dir, const std::string& script, int seconds)
{
    // The child starts in dir, so a relative path among these arguments would be resolved there.
    return RunProgramIn(dir.Path(), {std::string(TARVEX_BIN_DIR) + "/Tarvex", "--headless", "--data-dir",
                                     CopyProgramFolder(dir), "--registry", dir.File("registry"), "--seconds",
                                     std::to_string(seconds), "--keys",
                                     std::string(TARVEX_SOURCE_DIR) + "/tests/scripts/" + script, "--state-out",
                                     dir.File("end.txt")});
}
