// The single-instance lock and the published window titles (see
// shell_instance.h).
#include "platform/shell_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/utf8.h"
#include "platform/window.h"
#include "platform/window_internal.h"

namespace plat {
namespace {

constexpr uintptr_t kRemoteWindow = 0x7FFF0001;
// The longest title and the most titles read from a published file.
constexpr size_t kMaxTitle = 256;
constexpr size_t kMaxTitles = 64;

bool g_on = false;
int g_lockFd = -1;
std::string g_lockedFor;  // the registry file the lock belongs to
std::string g_published;  // the text last written
std::string g_remoteTitle;
std::chrono::steady_clock::time_point g_lastFrontCheck;

std::string Base() { return RegistryFilePath(); }

// Closing the descriptor releases the lock. The published text is forgotten too, so the next
// holder's titles are written afresh.
void DropLock() {
    if (g_lockFd >= 0) close(g_lockFd);
    g_lockFd = -1;
    g_lockedFor.clear();
    g_published.clear();
}

// True when this process holds (or now took) the lock of the registry in use.
bool HoldLock() {
    std::string base = Base();
    // A lock counts only for the registry file it was taken for; if the path has changed, the old
    // one is dropped first.
    if (g_lockFd >= 0 && g_lockedFor == base) return true;
    DropLock();
    int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // LOCK_NB fails at once when another process holds the lock, so the message loop never waits
    // here.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    g_lockFd = fd;
    g_lockedFor = base;
    return true;
}

// Writes a temporary file and renames it, so a reader sees the old text or the new, never half.
// The process id keeps two writers off the same temporary file.
bool WriteAtomically(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

std::string ReadSmall(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    // Caps the read at 256 * 65 = 16640 bytes; the buffer is then cut to what was read.
    std::string text(kMaxTitle * (kMaxTitles + 1), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

std::string CurrentTitles() {
    std::string text;
    for (HWND h : TopLevelWindows()) {
        Window* w = FromHandle(h);
        if (!w || w->destroying || w->text.empty()) continue;
        std::string t = Utf16ToUtf8(w->text);
        for (char& c : t)
            if (c == '\n' || c == '\r') c = ' ';
        text += t.substr(0, kMaxTitle) + "\n";
    }
    return text;
}

HWND LocalWindowTitled(const std::u16string& title) {
    for (HWND h : TopLevelWindows()) {
        Window* w = FromHandle(h);
        if (w && !w->destroying && w->text == title) return h;
    }
    return nullptr;
}

}  // namespace

void UseSingleInstance(bool on) {
    g_on = on;
    if (!on) DropLock();
}

HWND FindInstanceWindow(LPCWSTR, LPCWSTR title) {
    // HoldLock takes a free lock, so the first caller becomes the instance and finds nothing here.
    if (!g_on || !title || HoldLock()) return nullptr;
    // Another process holds the lock: look through its published titles.
    std::istringstream in(ReadSmall(Base() + ".instance"));
    std::string wanted = Utf16ToUtf8(title), line;
    for (size_t n = 0; n < kMaxTitles && std::getline(in, line); ++n) {
        if (line == wanted) {
            g_remoteTitle = wanted;
            return reinterpret_cast<HWND>(kRemoteWindow);
        }
    }
    return nullptr;
}

bool BringInstanceWindowToFront(HWND hwnd) {
    if (!g_on || reinterpret_cast<uintptr_t>(hwnd) != kRemoteWindow || g_remoteTitle.empty()) return false;
    return WriteAtomically(Base() + ".front", g_remoteTitle + "\n");
}

void PollInstance() {
    if (!g_on || !HoldLock()) return;
    std::string titles = CurrentTitles();
    // Remembered only after a successful write, so a failed one is tried again at the next poll.
    if (titles != g_published && WriteAtomically(Base() + ".instance", titles)) g_published = titles;
    // Requests to come to the front, looked for every 50 ms of real time.
    auto now = std::chrono::steady_clock::now();
    if (now - g_lastFrontCheck < std::chrono::milliseconds(50)) return;
    g_lastFrontCheck = now;
    std::string front = Base() + ".front";
    struct stat st;
    if (stat(front.c_str(), &st) != 0) return;
    std::string request = ReadSmall(front);
    // Removed once read, so a request is acted on once.
    unlink(front.c_str());
    // With no line break, end is npos and the limit of 256 applies.
    size_t end = request.find('\n');
    if (HWND h = LocalWindowTitled(Utf8ToUtf16(request.substr(0, std::min(end, kMaxTitle)))))
        SetForegroundWindow(h);
}

}  // namespace plat
