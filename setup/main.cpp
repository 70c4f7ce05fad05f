// setup: the desktop launcher. It finds the device application manager
// through the registry and starts it once for each install description
// ("*.ini") that lies in the launcher's own folder.
//
// The manager is started with an argument list, never through a shell, so
// names with quotes, spaces or '$' reach it intact. Each start runs on its
// own: the launcher does not wait for the manager.
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/utf8.h"

#ifdef TARVEX_HAVE_SDL
#include <SDL.h>
#endif

extern char** environ;

namespace {

const char kAppMgrKey[] = "software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";

int Usage(const char* self, FILE* out, int code)
{
    std::fprintf(out,
                 "Usage: %s [--registry FILE]\n"
                 "Starts the device application manager once for each install\n"
                 "description (*.ini) beside this program.\n"
                 "  --registry FILE  the registry store to read (default: the user's)\n"
                 "  --help           this text\n",
                 self);
    return code;
}

std::string UnquotePath(const std::string& value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// The manager's path: the default value of its App Paths key. One pair of
// quotes around the value is removed.
bool ReadAppManagerPath(std::string* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, kAppMgrKey, &key) != ERROR_SUCCESS)
        return false;
    // Ask for the size first, so no path is ever cut at a fixed buffer size.
    LONG size = 0;
    bool ok = RegQueryValueA(key, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 1;
    if (ok) {
        std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
        LONG got = size;
        ok = RegQueryValueA(key, nullptr, buffer.data(), &got) == ERROR_SUCCESS;
        if (ok)
            *path = UnquotePath(buffer.data());
    }
    RegCloseKey(key);
    return ok && !path->empty();
}

// Where a desktop exists, message boxes are real ones; otherwise the
// platform prints them on standard error.
void InstallMessageBox()
{
#ifdef TARVEX_HAVE_SDL
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        return;
    plat::SetMessageBoxHandler([](HWND, const std::u16string& text, const std::u16string& title, UINT) {
        std::string narrowText = plat::Utf16ToUtf8(text), narrowTitle = plat::Utf16ToUtf8(title);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, narrowTitle.c_str(), narrowText.c_str(), nullptr);
        return IDOK;
    });
#endif
}

// The launcher's own folder: its path up to the last '/'.
bool OwnFolder(std::string* folder)
{
    std::vector<char> buffer(4096);
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n > 0)
            break;
        if (buffer.size() >= (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
    std::string path(buffer.data());
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return false;
    *folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    return true;
}

std::vector<std::string> ListInstallDescriptions()
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("*.ini", &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

bool StartManager(const std::string& manager, const std::string& description)
{
    std::vector<char*> argv;
    std::string arg0 = manager, arg1 = description;
    argv.push_back(arg0.data());
    argv.push_back(arg1.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, manager.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        std::fprintf(stderr, "setup: cannot start %s for %s: %s\n", manager.c_str(),
                     description.c_str(), std::strerror(rc));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--registry") == 0 && i + 1 < argc) {
            plat::SetRegistryFile(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            return Usage(argv[0], stdout, 0);
        } else {
            std::fprintf(stderr, "setup: unknown option %s\n", argv[i]);
            return Usage(argv[0], stderr, 2);
        }
    }
    InstallMessageBox();

    std::string manager;
    if (!ReadAppManagerPath(&manager)) {
        MessageBoxA(nullptr, "AppMgr not found. Be sure that the WindowsCE services are installed",
                    "Fatal", MB_OK);
        return 1;
    }
    std::string folder;
    if (!OwnFolder(&folder) || chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "setup: cannot find or enter its own folder\n");
        return 1;
    }
    // The managers are not waited for: the launcher ends at once and they
    // pass to the system. Their signals keep their default actions (an
    // ignored SIGCHLD would be inherited and break a manager that waits for
    // its own children).
    int failures = 0;
    for (const std::string& name : ListInstallDescriptions()) {
        std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        if (!StartManager(manager, path))
            ++failures;
    }
    return failures ? 1 : 0;
}
