// The registry's store file.
//
// A readable text, one line per key and per value, each ended by a newline:
//   TARVEX-REGISTRY 1
//   K <key path>
//   V <key path> <value name> <type> <data bytes in hex, "-" when none>
// Paths and names are UTF-8 with spaces, control bytes, bytes above 0x7E,
// '%' and '@' escaped as %XX; an empty name is written "@".
#include "platform/registryfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/utf8.h"
#include "platform/wstr.h"

namespace plat {

namespace {

// Turns the registry store into text and back. Saving escapes each path and name so that it holds
// no blank, which lets loading split a line into fields at white space. Loading checks the header,
// then takes each line on its own and skips those that fail a check, so one bad line does not cost
// the rest. Both directions rely on Escape and Unescape being exact opposites, and on LowerCase
// giving the map keys that lookups use.
const char kHeader[] = "TARVEX-REGISTRY 1";
// A store larger than this is not ours.
const std::streamoff kMaxStoreBytes = 64 << 20;

const char kHex[] = "0123456789abcdef";

// Returns -1 for anything but a hex digit, which callers must check before combining two digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Escape(const std::u16string& text) {
    if (text.empty()) return "@";
    std::string out;
    // The bytes are taken as unsigned so that those above 0x7F compare and shift as 128 to 255. A
    // space, 0x20, becomes "%20".
    for (unsigned char c : Utf16ToUtf8(text)) {
        // '%' is escaped because it starts an escape, and '@' because alone it stands for the
        // empty name: a value really named "@" is written "%40".
        if (c <= 0x20 || c >= 0x7F || c == '%' || c == '@') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool Unescape(const std::string& text, std::u16string& out) {
    if (text == "@") {
        out.clear();
        return true;
    }
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Two digits must follow the '%'. In "%4" the index 0 + 2 reaches the size 2, so the text
        // is refused.
        if (i + 2 >= text.size()) return false;
        int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    out = Utf8ToUtf16(bytes);
    return true;
}

bool ParseHex(const std::string& text, std::vector<BYTE>& out) {
    out.clear();
    if (text == "-") return true;
    // Each byte takes two digits, so an odd length means damaged data. The check also keeps text[i
    // + 1] inside the text.
    if (text.size() % 2) return false;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

// The path must be a root itself or continue with a backslash, so "hkey_current_userx" is refused.
// The caller passes it in lower case.
bool KnownRoot(const std::u16string& lowerPath) {
    for (const std::u16string root : {u"hkey_current_user", u"hkey_local_machine"}) {
        if (lowerPath.compare(0, root.size(), root) == 0 &&
            (lowerPath.size() == root.size() || lowerPath[root.size()] == u'\\')) {
            return true;
        }
    }
    return false;
}

// Finds or creates the key. The spelling that comes first is kept when later lines differ only in
// case.
RegKey& KeyFor(RegStore& store, const std::u16string& path) {
    std::u16string lower = LowerCase(path);
    RegKey& key = store[lower];
    if (key.path.empty()) key.path = path;
    return key;
}

// write may take only part of the text, so the loop goes on from what is done and retries after a
// signal. A result of 0 counts as failure, since it could otherwise loop forever.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// What a store file's path holds: nothing to read or lose (no file, an
// empty one, or no regular file), a store (its first line is the header),
// or a file that is not a store.
enum class StoreFile { Absent, Store, Foreign };

// Judges the file at path by its first line; the whole content of a store
// is read into *content when asked for.
StoreFile ReadStoreFile(const std::string& path, std::string* content) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return StoreFile::Absent;
    if (st.st_size > kMaxStoreBytes) return StoreFile::Foreign;
    std::ifstream in(path, std::ios::binary);
    if (!in) return StoreFile::Foreign;
    std::string head(sizeof kHeader, '\0');  // the header and its newline
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.substr(0, head.find('\n')) != kHeader) return StoreFile::Foreign;
    if (content) {
        *content = head;
        content->append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return StoreFile::Store;
}

// Moves a file that is not a store out of the store's way, to path + ".bad"
// (".bad.1", ".bad.2", ... when that name is taken), and says so on
// standard error: the next save would otherwise replace what the user had.
void KeepForeignFile(const std::string& path) {
    for (int n = 0; n < 100; ++n) {
        const std::string aside = path + ".bad" + (n ? "." + std::to_string(n) : std::string());
        struct stat st;
        if (lstat(aside.c_str(), &st) == 0) continue;
        if (rename(path.c_str(), aside.c_str()) != 0) break;
        std::fprintf(stderr,
                     "Tarvex: the settings file %s cannot be read; it is kept as %s and the settings start from "
                     "their defaults\n",
                     path.c_str(), aside.c_str());
        return;
    }
    std::fprintf(stderr, "Tarvex: the settings file %s cannot be read nor kept aside; it is left as it is and "
                         "settings are not saved\n", path.c_str());
}

// Creates each folder above the file, from the top down; "/a/b/reg" makes "/a" and then "/a/b".
// Results are ignored because the folders usually exist, and a real failure shows when the
// temporary file is opened.
void MakeFolders(const std::string& path) {
    for (size_t cut = path.find('/', 1); cut != std::string::npos; cut = path.find('/', cut + 1)) {
        mkdir(path.substr(0, cut).c_str(), 0700);
    }
}

}  // namespace

std::u16string LowerCase(const std::u16string& text) {
    std::u16string lower = text;
    for (WCHAR& c : lower) c = WToLower(c);
    return lower;
}

RegStore LoadRegistryFile(const std::string& path) {
    RegStore store;
    std::string content;
    const StoreFile file = ReadStoreFile(path, &content);
    if (file == StoreFile::Foreign) KeepForeignFile(path);
    if (file != StoreFile::Store) return store;
    // Only whole lines count: a line without its newline was cut short.
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(content.substr(start, end - start));
    }
    if (lines.empty() || lines[0] != kHeader) return store;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream fields(lines[i]);
        std::string tag, keyText, nameText, typeText, dataText, extra;
        fields >> tag >> keyText;
        std::u16string keyPath;
        if (!Unescape(keyText, keyPath) || keyPath.empty() || !KnownRoot(LowerCase(keyPath))) continue;
        if (tag == "K") {
            if (fields >> extra) continue;
            KeyFor(store, keyPath);
        } else if (tag == "V") {
            if (!(fields >> nameText >> typeText >> dataText) || (fields >> extra)) continue;
            RegValue value;
            if (!Unescape(nameText, value.name) || !ParseHex(dataText, value.data)) continue;
            if (typeText.empty() || typeText.size() > 10 ||
                typeText.find_first_not_of("0123456789") != std::string::npos) continue;
            unsigned long type = std::stoul(typeText);
            if (type > 0xFFFFFFFFul) continue;
            value.type = static_cast<DWORD>(type);
            KeyFor(store, keyPath).values[LowerCase(value.name)] = std::move(value);
        }
    }
    return store;
}

bool SaveRegistryFile(const std::string& path, const RegStore& store) {
    std::string text = kHeader;
    text += '\n';
    for (const auto& [lower, key] : store) {
        text += "K " + Escape(key.path) + '\n';
        for (const auto& [lowerName, value] : key.values) {
            text += "V " + Escape(key.path) + ' ' + Escape(value.name) + ' ' + std::to_string(value.type) + ' ';
            if (value.data.empty()) text += '-';
            for (BYTE b : value.data) {
                text += kHex[b >> 4];
                text += kHex[b & 15];
            }
            text += '\n';
        }
    }

    // A file that is not a store is never replaced: it was kept aside when
    // it was read, or could not be.
    if (ReadStoreFile(path, nullptr) == StoreFile::Foreign) return false;
    MakeFolders(path);
    const std::string temp = path + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    size_t cut = path.rfind('/');
    std::string folder = cut == std::string::npos ? "." : (cut == 0 ? "/" : path.substr(0, cut));
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

}  // namespace plat
