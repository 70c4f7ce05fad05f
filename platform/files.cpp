// File handles over POSIX descriptors; see files.h.
#include "platform/files.h"

#include <errno.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "platform/filepath.h"

namespace {

// Keeps a table from handle numbers to POSIX descriptors and carries out the Win32-style file
// calls on it. CreateFileW opens the descriptor and adds the entry; reading, writing, seeking and
// sizing look the entry up, and CloseHandle removes it, after which the number finds nothing and
// those calls fail. The access asked for at opening is stored with the descriptor, so a read or
// write without that right is refused before any system call. DeleteFileW and MoveFileW work on
// resolved paths and never touch the table.
struct OpenFile {
    int fd;
    bool canRead;
    bool canWrite;
};

std::map<uintptr_t, OpenFile>& Files() {
    static std::map<uintptr_t, OpenFile> files;
    return files;
}

// The pointer stays good while other files are opened or closed, since std::map does not move its
// entries; it dies when this handle is closed.
OpenFile* Lookup(HANDLE handle) {
    auto it = Files().find(reinterpret_cast<uintptr_t>(handle));
    return it == Files().end() ? nullptr : &it->second;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, void*, DWORD creation, DWORD, HANDLE) {
    if (!path || !*path) return INVALID_HANDLE_VALUE;
    const bool canRead = (access & GENERIC_READ) != 0;
    const bool canWrite = (access & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC;
    flags |= canWrite ? (canRead ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (creation) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
        if (!canWrite) return INVALID_HANDLE_VALUE;
        flags |= O_TRUNC;
        break;
    default: return INVALID_HANDLE_VALUE;
    }
    const std::string native = plat::ResolvePath(path);
    struct stat st;
    // A plain read-only open() would succeed on a folder, so folders are turned away first. A
    // failed stat is no error here: the file may be about to be created.
    if (stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return INVALID_HANDLE_VALUE;
    int fd;
    do {
        fd = open(native.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    // The number is taken only once the descriptor exists, so a failed open leaves no entry
    // behind.
    HANDLE handle = plat::NewHandleValue();
    Files()[reinterpret_cast<uintptr_t>(handle)] = OpenFile{fd, canRead, canWrite};
    return handle;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void*) {
    if (read) *read = 0;
    OpenFile* f = Lookup(file);
    if (!f || !f->canRead || (!buffer && toRead)) return FALSE;
    DWORD done = 0;
    auto* bytes = static_cast<char*>(buffer);
    // One read may deliver less than asked, so the loop goes on until the count is full or the
    // file ends. Asking for 16 bytes of a 10-byte file returns TRUE with *read at 10; at the end
    // of the file it is TRUE with 0.
    while (done < toRead) {
        ssize_t n = ::read(f->fd, bytes + done, toRead - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (read) *read = done;
            return FALSE;
        }
        if (n == 0) break;  // end of file
        done += static_cast<DWORD>(n);
    }
    if (read) *read = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void*) {
    if (written) *written = 0;
    OpenFile* f = Lookup(file);
    if (!f || !f->canWrite || (!buffer && toWrite)) return FALSE;
    DWORD done = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < toWrite) {
        ssize_t n = ::write(f->fd, bytes + done, toWrite - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Bytes written before the error stay in the file, so the count reports them along
            // with the FALSE.
            if (written) *written = done;
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    OpenFile* f = Lookup(file);
    if (!f) return INVALID_SET_FILE_POINTER;
    // With a high half, the low half is taken as unsigned: high 0 and distance -1 mean 4294967295,
    // while distance -1 alone means one byte back.
    int64_t offset = distanceHigh
        ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                               static_cast<uint32_t>(distance))
        : distance;
    int whence;
    switch (method) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: return INVALID_SET_FILE_POINTER;
    }
    off_t pos = lseek(f->fd, static_cast<off_t>(offset), whence);
    if (pos < 0) return INVALID_SET_FILE_POINTER;
    if (distanceHigh) {
        *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
    } else if (pos > 0xFFFFFFFELL) {
        // A larger position would not fit the 32-bit result, and 0xFFFFFFFF itself would read as
        // the failure value.
        return INVALID_SET_FILE_POINTER;
    }
    return static_cast<DWORD>(pos);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    OpenFile* f = Lookup(file);
    struct stat st;
    if (!f || fstat(f->fd, &st) != 0) return INVALID_FILE_SIZE;
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    return static_cast<DWORD>(st.st_size);
}

BOOL CloseHandle(HANDLE handle) {
    auto it = Files().find(reinterpret_cast<uintptr_t>(handle));
    if (it == Files().end()) return FALSE;
    const int closed = close(it->second.fd);
    // The entry goes even when close reports an error, because Linux has released the descriptor
    // by then and its number may soon belong to another file.
    Files().erase(it);
    // A write the system could not finish shows at the close too.
    return closed == 0 || errno == EINTR ? TRUE : FALSE;
}

BOOL DeleteFileW(LPCWSTR path) {
    if (!path || !*path) return FALSE;
    const std::string native = plat::ResolvePath(path);
    struct stat st;
    if (stat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
    return unlink(native.c_str()) == 0 ? TRUE : FALSE;
}

BOOL MoveFileW(LPCWSTR existing, LPCWSTR replaced) {
    if (!existing || !*existing || !replaced || !*replaced) return FALSE;
    const std::string from = plat::ResolvePath(existing);
    struct stat st;
    if (stat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
    // The target resolves to the file already there whatever its case, so
    // the rename replaces it rather than leaving two names that differ only
    // in case.
    const std::string to = plat::ResolvePath(replaced);
    // A target that does not exist passes, as only a folder is refused.
    if (stat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FALSE;
    return rename(from.c_str(), to.c_str()) == 0 ? TRUE : FALSE;
}
