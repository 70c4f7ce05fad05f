// Reads any bytes as a store archive: its directory, every entry and the
// name lists. Names taken from the directory must be bare file names.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/array.h"
#include "core/keyedfile.h"
#include "platform/files.h"
#include "platform/wstr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    static const std::string path = "/tmp/fuzz_archive_" + std::to_string(getpid()) + ".STO";
    static const std::u16string widePath = plat::ToSystemPath(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CKeyedFile archive;
    archive.Open(widePath.c_str());
    for (int i = 0; i < archive.m_directory.GetSize(); ++i) {
        const CNamedOffset& entry = archive.m_directory[i];
        const WCHAR* name = entry.name;
        if (!name[0] || wcschr(name, u'\\') || wcschr(name, u'/') || entry.offset < 6 || entry.offset >= size)
            std::abort();
        CMemoryStream out;
        archive.Extract(name, out);
    }
    CWStringArray names;
    archive.FindNames(u".air", names);
    archive.Close();
    std::remove(path.c_str());
    return 0;
}
