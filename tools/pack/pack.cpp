// Build-time packer for the program folder.
//
//   pack cmp INPUT [OUTPUT]     packs INPUT into OUTPUT (INPUT + ".cmp")
//   pack sto ARCHIVE FILE...    writes a store archive holding each FILE
//                               under its bare file name
//
// Paths are Linux paths. Archive names must be unique without regard to
// case, in the ANSI code page and at most 127 bytes long; the archive is not
// written otherwise.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/keyedfile.h"
#include "core/stream.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "platform/wstr.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: pack cmp INPUT [OUTPUT]\n"
                 "       pack sto ARCHIVE FILE...\n");
    return 2;
}

// The system's form of a Linux path, for the system's own streams.
std::u16string SystemPath(const std::string& path)
{
    return plat::ToSystemPath(std::filesystem::absolute(path).lexically_normal().string());
}

bool OpenInput(CFileStream& stream, const std::string& path)
{
    if (!std::filesystem::is_regular_file(path) || !stream.Open(SystemPath(path).c_str(), 0)) {
        std::fprintf(stderr, "pack: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

int PackFile(const std::string& input, const std::string& output)
{
    CFileStream source;
    if (!OpenInput(source, input))
        return 1;
    CFileStream destination;
    if (!destination.Open(SystemPath(output).c_str(), 1 | STREAM_MODE_NEW_FILE)) {
        std::fprintf(stderr, "pack: cannot write %s\n", output.c_str());
        return 1;
    }
    CHuffmanCodec codec;
    if (!codec.CompressStream(source, destination)) {
        std::fprintf(stderr, "pack: writing %s failed\n", output.c_str());
        destination.Close();
        std::filesystem::remove(output);
        return 1;
    }
    return 0;
}

// Why a bare name cannot be an archive name, or null when it can.
const char* RefuseName(const std::u16string& name)
{
    if (name.empty())
        return "empty name";
    BOOL usedDefault = FALSE;
    char ansi[STORE_NAME_MAX + 1];
    if (name.size() > STORE_NAME_MAX ||
        WideCharToMultiByte(CP_ACP, 0, name.c_str(), (int)name.size(), ansi, STORE_NAME_MAX, nullptr,
                            &usedDefault) <= 0)
        return "name longer than 127 bytes";
    if (usedDefault)
        return "name not in the ANSI code page";
    return nullptr;
}

int BuildArchive(const std::string& archivePath, const std::vector<std::string>& files)
{
    std::vector<std::u16string> names;
    for (const std::string& file : files) {
        std::u16string name = plat::Utf8ToUtf16(std::filesystem::path(file).filename().string());
        if (const char* why = RefuseName(name)) {
            std::fprintf(stderr, "pack: %s: %s\n", file.c_str(), why);
            return 1;
        }
        for (const std::u16string& other : names)
            if (_wcsicmp(other.c_str(), name.c_str()) == 0) {
                std::fprintf(stderr, "pack: %s: name already in the archive\n", file.c_str());
                return 1;
            }
        names.push_back(name);
    }

    CKeyedFile archive;
    if (!archive.Create(SystemPath(archivePath).c_str())) {
        std::fprintf(stderr, "pack: cannot write %s\n", archivePath.c_str());
        return 1;
    }
    int status = 0;
    for (size_t i = 0; i < files.size() && status == 0; ++i) {
        CFileStream source;
        if (!OpenInput(source, files[i]) || !archive.AddFile(names[i].c_str(), source)) {
            std::fprintf(stderr, "pack: cannot add %s\n", files[i].c_str());
            status = 1;
        }
    }
    // Closing writes the directory; a seek or write that failed there leaves
    // an archive without entries for a reader.
    archive.Close();
    if (status == 0 && archive.m_bWriteFailed) {
        std::fprintf(stderr, "pack: writing the directory of %s failed\n", archivePath.c_str());
        status = 1;
    }
    // And the archive counts as written only when it reads back whole.
    if (status == 0) {
        CKeyedFile check;
        if (!check.Open(SystemPath(archivePath).c_str()) || check.m_directory.GetSize() != (int)files.size()) {
            std::fprintf(stderr, "pack: writing %s failed\n", archivePath.c_str());
            status = 1;
        }
    }
    if (status != 0)
        std::filesystem::remove(archivePath);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    if (command == "cmp" && argc <= 4)
        return PackFile(argv[2], argc == 4 ? argv[3] : std::string(argv[2]) + ".cmp");
    if (command == "sto" && argc >= 4)
        return BuildArchive(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    return Usage();
}
