// Reads any bytes as the registry's store file. Whatever is read must be
// written back and read again unchanged, the registry calls must answer
// from it without harm, and bytes that are no store are kept aside whole.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/registry.h"
#include "platform/registryfile.h"

namespace {

// Compares two loaded stores entry by entry, which lets the fuzz target check that saving and
// loading lose nothing. The target writes its input to a file, loads it, inspects what was kept
// aside, then saves a copy and reloads it. After that it points the registry calls at the input
// file and queries two keys. The files are removed last, so one input leaves nothing for the next.
bool SameStore(const plat::RegStore& a, const plat::RegStore& b) {
    if (a.size() != b.size()) return false;
    // Equal sizes were checked above, so testing i against its end is enough to keep j in range
    // too.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.path != j->second.path) return false;
        const auto& va = i->second.values;
        const auto& vb = j->second.values;
        if (va.size() != vb.size()) return false;
        for (auto x = va.begin(), y = vb.begin(); x != va.end(); ++x, ++y) {
            if (x->first != y->first || x->second.name != y->second.name || x->second.type != y->second.type ||
                x->second.data != y->second.data) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) return 0;
    // The process id keeps fuzzers running in parallel from overwriting each other's files.
    static const std::string path = "/tmp/fuzz_registry_" + std::to_string(getpid());
    static const std::string copy = path + ".copy";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    plat::RegStore store = plat::LoadRegistryFile(path);
    const std::string header = "TARVEX-REGISTRY 1";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // With no newline, find returns npos and the whole input is compared, so a bare header still
    // counts as a store. Empty input is exempt.
    if (size && bytes.substr(0, bytes.find('\n')) != header) {
        std::FILE* kept = std::fopen((path + ".bad").c_str(), "rb");
        std::string back;
        // c is an int so that a 0xFF byte is not taken for EOF. If the file did not open, the loop
        // ends at once and the next line aborts.
        for (int c; kept && (c = std::fgetc(kept)) != EOF;) back += static_cast<char>(c);
        if (!kept || back != bytes) std::abort();
        std::fclose(kept);
    }
    // A failed save is tolerated; the comparison runs only when the copy was written.
    if (plat::SaveRegistryFile(copy, store) && !SameStore(store, plat::LoadRegistryFile(copy))) std::abort();

    plat::SetRegistryFile(path);
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"\\Software\\Dave'r Ariz\\Aerivo", 0, nullptr, 0, 0, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        BYTE buf[256];
        DWORD type = REG_DWORD, bytes = sizeof buf;
        RegQueryValueExW(key, u"SND\\MUTE", nullptr, &type, buf, &bytes);
        // The first query may have changed bytes, which is both input and output. Offering only 4
        // also tries values longer than the stated room.
        bytes = 4;
        RegQueryValueExW(key, u"SCEN\\FILE", nullptr, &type, buf, &bytes);
        RegCloseKey(key);
    }
    HKEY narrow = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, "software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe",
                    &narrow) == ERROR_SUCCESS) {
        char text[1024] = {};
        LONG bytes = sizeof text;
        // A null subkey asks for the default value of the opened key itself.
        RegQueryValueA(narrow, nullptr, text, &bytes);
        RegCloseKey(narrow);
    }
    plat::SetRegistryFile(copy + ".unused");
    std::remove(path.c_str());
    std::remove((path + ".bad").c_str());  // a file that was no store, kept aside
    std::remove(copy.c_str());
    return 0;
}
