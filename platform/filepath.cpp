// Path resolution and name matching of the file layer; see files.h and
// filepath.h.
#include "platform/filepath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/files.h"
#include "platform/utf8.h"
#include "platform/wstr.h"

namespace plat {

// Gives the file layer its handle numbers, its case-blind name comparison and wildcard matching,
// its time conversion and its path translation. ResolvePath splits a path at either slash and
// walks the components from the left, asking Exists for the exact name first and letting
// FindIgnoringCase scan the folder only when that fails. The scan compares names through
// SameNameIgnoringCase, so lookup and comparison fold case in the same way. The one piece of state
// kept between calls is the handle counter.
HANDLE NewHandleValue() {
    // Small numbers, distinct from null and from INVALID_HANDLE_VALUE.
    static uintptr_t next = 0x100;
    return reinterpret_cast<HANDLE>(next++);
}

bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (WToLower(a[i]) != WToLower(b[i])) return false;
    }
    return true;
}

// Folded units decide first, then length, so a prefix sorts before the longer name. "Ab" and "aB"
// fold alike, so the raw units settle it and "Ab" comes first.
bool NameLess(const std::u16string& a, const std::u16string& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        WCHAR la = WToLower(a[i]), lb = WToLower(b[i]);
        if (la != lb) return la < lb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Only the latest star is remembered. On a mismatch that star takes one more character and
// matching resumes after it. For "aab" against "*ab", 'b' fails on the second 'a', so the star
// swallows the first 'a' and the rest fits.
bool MatchPattern(const std::u16string& name, const std::u16string& pattern) {
    size_t n = 0, p = 0;
    size_t starP = std::u16string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || WToLower(pattern[p]) == WToLower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

FILETIME UnixTimeToFileTime(int64_t seconds, long nanoseconds) {
    const int64_t k1601To1970 = 11644473600LL;
    // FILETIME counts units of 100 ns from 1601, hence the shift and the two scales. Second 0 of
    // 1970 becomes 116444736000000000; moments before 1601 are held at 0.
    int64_t units = (seconds + k1601To1970) * 10000000LL + nanoseconds / 100;
    if (units < 0) units = 0;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(units));
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(units) >> 32);
    return ft;
}

namespace {

bool Exists(const std::string& path) {
    // lstat does not follow links, so a dangling link still counts as an exact match.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals component without regard to case;
// of several, the first in byte order. Empty when none.
std::string FindIgnoringCase(const std::string& folder, const std::u16string& component) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string best;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!SameNameIgnoringCase(Utf8ToUtf16(name), component)) continue;
        // readdir promises no order, so the whole folder is scanned and the smallest name kept;
        // stopping at the first hit could give varying results.
        if (!found || name < best) {
            best = name;
            found = true;
        }
    }
    closedir(dir);
    return best;
}

}  // namespace

std::string ResolvePath(const WCHAR* path) {
    if (!path) return std::string();
    std::u16string text(path);
    std::vector<std::u16string> components;
    std::u16string current;
    for (WCHAR c : text) {
        if (c == u'\\' || c == u'/') {
            components.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    components.push_back(current);

    const bool absolute = !text.empty() && (text[0] == u'\\' || text[0] == u'/');
    std::string result = absolute ? "/" : "";
    bool missing = false;  // below a missing folder nothing can match
    for (size_t i = 0; i < components.size(); ++i) {
        const std::u16string& component = components[i];
        // A leading, doubled or trailing separator leaves an empty component, which is dropped
        // here.
        if (component.empty() || component == u".") continue;
        std::string exact = Utf16ToUtf8(component);
        if (!result.empty() && result.back() != '/') result += '/';
        std::string next;
        // ".." is passed on as written, so the system resolves it, links included.
        if (missing || component == u".." || Exists(result + exact)) {
            next = exact;
        } else {
            std::string match = FindIgnoringCase(result, component);
            if (match.empty()) {
                // With only "/logs" present, "\Logs\New\a.txt" becomes "/logs/New/a.txt": "New" is
                // not found, and the rest is copied without touching the disk.
                missing = true;
                next = exact;
            } else {
                next = match;
            }
        }
        result += next;
    }
    if (result.empty()) result = ".";
    // A trailing separator names a folder; keep it.
    if (!text.empty() && (text.back() == u'\\' || text.back() == u'/') && result.back() != '/') {
        result += '/';
    }
    return result;
}

std::u16string ToSystemPath(const std::string& path) {
    std::u16string wide = Utf8ToUtf16(path);
    for (WCHAR& c : wide) {
        if (c == u'/') c = u'\\';
    }
    return wide;
}

}  // namespace plat
