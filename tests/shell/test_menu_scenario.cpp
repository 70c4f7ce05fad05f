// The program itself, headless: "Fly" > "Sel. Scenery" > "lakeside" > "Ok"
// (tests/scripts/select_lakeside.keys) writes SCEN\FILE, so the next start
// opens in that scenery.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/program_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/tempdir.h"

namespace {

// The registry file's hex form of a UTF-16 text with its terminator.
std::string Utf16Hex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : text + '\0') {
        out += digits[(c >> 4) & 15];
        out += digits[c & 15];
        out += "00";
    }
    return out;
}

TEST(MenuScenario, SelectSceneryWritesTheChoice)
{
    TempDir dir;
    const std::string folder = CopyProgramFolder(dir);
    ASSERT_EQ(RunProgram({std::string(TARVEX_BIN_DIR) + "/Tarvex", "--headless", "--data-dir", folder, "--registry",
                          dir.File("registry"), "--seconds", "4", "--keys",
                          std::string(TARVEX_SOURCE_DIR) + "/tests/scripts/select_lakeside.keys"}),
              0);
    std::ifstream in(dir.File("registry"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string registry = text.str();
    const size_t line = registry.find("SCEN\\FILE");
    ASSERT_NE(line, std::string::npos) << registry;
    EXPECT_EQ(registry.substr(line, registry.find('\n', line) - line), "SCEN\\FILE 1 " + Utf16Hex("lakeside"));
}

} // namespace
