// The help page: data/zurivizi.htm copied into the program folder as it is.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/datagen/datagen.h"

// Loads the whole page before WriteDataFile truncates the target, so an unreadable source leaves
// an earlier copy intact.
bool WriteHelpPage(const std::string& folder)
{
    // Three parent_path calls strip the file name, datagen and tools; moving this file to another
    // depth breaks the path.
    const std::filesystem::path source =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "zurivizi.htm";
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "datagen: cannot read %s\n", source.c_str());
        return false;
    }
    // The extra parentheses keep this from parsing as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return WriteDataFile(folder, "zurivizi.htm", bytes);
}
