// A temporary folder for tests; see tempdir.h.
#include "tests/support/tempdir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/files.h"

namespace {

// The folders still in use, with the process that made each. A death
// test's child ends in the program's own fatal exit, past every destructor:
// the folders it made itself go when it exits; those a forked child shares
// with the test that forked it stay for that test.
std::mutex g_LiveLock;
std::map<std::string, pid_t>& LiveFolders() {
    static auto* folders = new std::map<std::string, pid_t>;
    return *folders;
}

void RemoveLiveFolders() {
    std::lock_guard<std::mutex> hold(g_LiveLock);
    std::error_code ignored;
    for (const auto& [folder, maker] : LiveFolders()) {
        if (maker == getpid()) std::filesystem::remove_all(folder, ignored);
    }
}

}  // namespace

TempDir::TempDir() {
    char pattern[] = "/tmp/tarvex-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
    widePath_ = plat::ToSystemPath(path_);
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(RemoveLiveFolders); });
    std::lock_guard<std::mutex> hold(g_LiveLock);
    LiveFolders()[path_] = getpid();
}

TempDir::~TempDir() {
    {
        std::lock_guard<std::mutex> hold(g_LiveLock);
        LiveFolders().erase(path_);
    }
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
