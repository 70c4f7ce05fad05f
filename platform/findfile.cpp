// Folder listings for FindFirstFile / FindNextFile; see files.h.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/filepath.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace {

// Takes a snapshot of a folder's matching entries and hands them out one at a time. The wide and
// narrow entry points split their pattern into folder and name part, then share First, which
// lists, sorts and stores the snapshot under a new handle and fetches the first entry through
// Next. Each later Next call moves the position stored with that handle. Files added or removed
// after the first call therefore do not alter a running listing, and FindClose drops the snapshot.
struct FoundFile {
    std::string nativeName;
    std::u16string name;
    DWORD attributes;
    uint64_t size;
    FILETIME written;
    FILETIME accessed;
    FILETIME changed;
};

struct Listing {
    std::vector<FoundFile> files;
    // Index of the first entry not yet looked at; entries that Next skips are passed for good.
    size_t next = 0;
};

// This table is separate from that of open files, but both draw their numbers from NewHandleValue,
// so a find handle never equals a file handle.
std::map<uintptr_t, Listing>& Listings() {
    static std::map<uintptr_t, Listing> listings;
    return listings;
}

// Every entry of folder whose name matches pattern, in the fixed order.
std::vector<FoundFile> List(const std::string& folder, const std::u16string& pattern) {
    std::vector<FoundFile> files;
    const std::string base = folder.empty() ? "." : folder;
    DIR* dir = opendir(base.c_str());
    // A folder that cannot be opened gives an empty list, which First reports in the same way as
    // no match.
    if (!dir) return files;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::u16string wide = plat::Utf8ToUtf16(name);
        if (!plat::MatchPattern(wide, pattern)) continue;
        struct stat st;
        std::string full = base + (base.back() == '/' ? "" : "/") + name;
        // stat follows links, so a link to a folder is listed as a folder, and a file link carries
        // the size and times of its target.
        if (stat(full.c_str(), &st) != 0) continue;  // a dangling link
        FoundFile f;
        f.nativeName = name;
        f.name = wide;
        f.attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        if (!(st.st_mode & S_IWUSR)) {
            // FILE_ATTRIBUTE_NORMAL is valid only by itself, so it gives way to the read-only bit.
            // A folder keeps its own bit and gets both. The test looks at the owner's write bit,
            // not at what the current user may do.
            f.attributes = (f.attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_READONLY;
        }
        f.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        f.written = plat::UnixTimeToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        f.accessed = plat::UnixTimeToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
        f.changed = plat::UnixTimeToFileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
        files.push_back(std::move(f));
    }
    closedir(dir);
    // readdir's order depends on the file system; sorting makes it repeatable.
    std::sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) {
        return plat::NameLess(a.name, b.name);
    });
    return files;
}

template <typename Data>
void FillCommon(const FoundFile& f, Data* data) {
    data->dwFileAttributes = f.attributes;
    // The creation field is filled from st_ctim, the time of the last status change.
    data->ftCreationTime = f.changed;
    data->ftLastAccessTime = f.accessed;
    data->ftLastWriteTime = f.written;
    data->nFileSizeHigh = static_cast<DWORD>(f.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(f.size);
}

// Names that do not fit cFileName with its terminator are left out.
bool Fill(const FoundFile& f, WIN32_FIND_DATAW* data) {
    if (f.name.size() >= MAX_PATH) return false;
    FillCommon(f, data);
    // Clearing the whole array also provides the terminator, as the copy does not write one.
    std::memset(data->cFileName, 0, sizeof data->cFileName);
    std::copy(f.name.begin(), f.name.end(), data->cFileName);
    return true;
}

// The limit here counts UTF-8 bytes, not UTF-16 units, so a name with many non-ASCII letters may
// appear in the wide listing and be left out of this one.
bool Fill(const FoundFile& f, WIN32_FIND_DATAA* data) {
    if (f.nativeName.size() >= MAX_PATH) return false;
    FillCommon(f, data);
    std::memset(data->cFileName, 0, sizeof data->cFileName);
    std::copy(f.nativeName.begin(), f.nativeName.end(), data->cFileName);
    return true;
}

template <typename Data>
BOOL Next(HANDLE find, Data* data) {
    auto it = Listings().find(reinterpret_cast<uintptr_t>(find));
    if (it == Listings().end() || !data) return FALSE;
    Listing& listing = it->second;
    while (listing.next < listing.files.size()) {
        // The index moves on before the result of Fill is known, so a name that is too long is
        // stepped over and cannot stall the loop.
        if (Fill(listing.files[listing.next++], data)) return TRUE;
    }
    return FALSE;
}

template <typename Data>
HANDLE First(const std::string& folder, const std::u16string& pattern, Data* data) {
    if (!data || pattern.empty()) return INVALID_HANDLE_VALUE;
    Listing listing;
    // "*.*" names every file, dot or no dot, as on the phone.
    listing.files = List(folder, pattern == u"*.*" ? u"*" : pattern);
    HANDLE handle = plat::NewHandleValue();
    Listings()[reinterpret_cast<uintptr_t>(handle)] = std::move(listing);
    // The listing must be stored before this call, because Next finds it by handle. If no entry
    // can be delivered, it is removed again and the caller has nothing to close.
    if (!Next(handle, data)) {
        FindClose(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
    if (!pattern) return INVALID_HANDLE_VALUE;
    std::u16string text(pattern);
    size_t cut = text.find_last_of(u"\\/");
    std::string folder;
    if (cut != std::u16string::npos) {
        // The separator stays with the folder part. For "\*.air" that part is "\", which resolves
        // to "/"; an empty part would resolve to the current folder.
        std::u16string folderPart = text.substr(0, cut + 1);
        folder = plat::ResolvePath(folderPart.c_str());
        text = text.substr(cut + 1);
    }
    return First(folder, text, data);
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data) {
    return Next(find, data);
}

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    if (!pattern) return INVALID_HANDLE_VALUE;
    std::string text(pattern);
    size_t cut = text.rfind('/');
    std::string folder;
    if (cut != std::string::npos) {
        folder = text.substr(0, cut + 1);
        text = text.substr(cut + 1);
    }
    return First(folder, plat::Utf8ToUtf16(text), data);
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
    // Entries hold both name forms, so either Next variant can continue a listing begun by the
    // other.
    return Next(find, data);
}

BOOL FindClose(HANDLE find) {
    return Listings().erase(reinterpret_cast<uintptr_t>(find)) ? TRUE : FALSE;
}
