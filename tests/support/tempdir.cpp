// A temporary folder for tests; see tempdir.h.
#include "tests/support/tempdir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/files.h"

// Makes a uniquely named folder when constructed and deletes its whole tree when destroyed. The
// constructor stores the path in both spellings, and the file methods build on those.
TempDir::TempDir() {
    // A writable array, since mkdtemp puts the chosen name over the X's in place.
    char pattern[] = "/tmp/tarvex-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
    widePath_ = plat::ToSystemPath(path_);
}

TempDir::~TempDir() {
    // With an error_code a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& relative) const {
    return path_ + "/" + relative;
}

std::u16string TempDir::WideFile(const std::u16string& relative) const {
    return widePath_ + u"\\" + relative;
}

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = File(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(File(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
