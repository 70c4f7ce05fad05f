// ShellExecuteEx: opens a phone path given as a "file://" URL with the
// desktop's handler. The path is resolved like every path of the system
// (backslashes, any case; a doubled backslash counts once), made an absolute
// file URL with unsafe bytes percent-encoded, and given to xdg-open as its
// one argument: no shell ever sees it. Headless runs only record the URL.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/shell_testing.h"
#include "platform/utf8.h"

extern char** environ;

namespace plat {
namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> list;
    return list;
}

std::string PercentEncode(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Launch(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    // Reaped aside, so the UI never waits for the desktop's handler.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

// The file URL of a phone path ("file://\folder\\name.htm" or a bare path).
std::string DocumentUrl(const std::u16string& target) {
    std::u16string path = target;
    const std::u16string scheme = u"file://";
    if (path.size() >= scheme.size() && std::equal(scheme.begin(), scheme.end(), path.begin(),
                                                   [](char16_t a, char16_t b) { return a == (b | 0x20) || a == b; }))
        path = path.substr(scheme.size());
    std::u16string single;
    for (char16_t c : path) {
        if (c == u'/') c = u'\\';
        if (c == u'\\' && !single.empty() && single.back() == u'\\') continue;
        single += c;
    }
    std::string host = ResolvePath(single.c_str());
    if (host.empty() || host[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) host = std::string(cwd) + "/" + host;
    }
    return "file://" + PercentEncode(host);
}

const std::vector<std::string>& OpenedDocuments() { return Opened(); }
void ClearOpenedDocuments() { Opened().clear(); }

}  // namespace plat

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
    if (!info || !info->lpFile || !info->lpFile[0]) return FALSE;
    std::string url = plat::DocumentUrl(info->lpFile);
    plat::Opened().push_back(url);
    const plat::Backend* b = plat::ActiveBackend();
    if (!b || b->virtualClock) return TRUE;  // headless: recorded only
    return plat::Launch(url) ? TRUE : FALSE;
}
