// The program's path and the program folder override; see files.h.
#include <limits.h>
#include <unistd.h>

#include <cstring>

#include "platform/files.h"
#include "platform/utf8.h"

namespace {

// Reports the program's path the Win32 way, built from /proc/self/exe or, once SetDataDir has
// stored a folder, from that folder joined to a file name. The folder sits in a function-local
// static, empty until set, which both GetModuleFileName forms read on every call. A path fetched
// before SetDataDir runs therefore still names the old place.
std::string& DataDirOverride() {
    static std::string dir;
    return dir;
}

// The executable's own path, as the kernel knows it.
std::string ExecutablePath() {
    char buf[PATH_MAX + 1];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return std::string("/Tarvex");
    return std::string(buf, static_cast<size_t>(n));
}

std::string BaseName(const std::string& path) {
    size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

namespace plat {

void SetDataDir(const std::string& dir) {
    std::string path = dir;
    if (!path.empty() && path[0] != '/') {
        char cwd[PATH_MAX + 1];
        // Made absolute now so that a later chdir cannot move it: "data/" set from /home/u is
        // stored as "/home/u/data". If getcwd fails, the path stays relative.
        if (getcwd(cwd, sizeof cwd)) path = JoinFolder(cwd, path);
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    DataDirOverride() = path;
}

const std::string& DataDir() {
    return DataDirOverride();
}

}  // namespace plat

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
    const std::string& dir = plat::DataDir();
    std::string path = dir.empty() ? ExecutablePath() : JoinFolder(dir, "Tarvex");
    std::u16string wide = plat::ToSystemPath(path);
    // The size counts the terminating zero: a path of 11 units needs a size of at least 12.
    if (!buffer || wide.size() + 1 > size) {
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    return static_cast<DWORD>(wide.size());
}

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
    const std::string& dir = plat::DataDir();
    std::string exe = ExecutablePath();
    std::string path = dir.empty() ? exe : JoinFolder(dir, BaseName(exe));
    if (!buffer || path.size() + 1 > size) {
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
