// The build-time packer end to end: packed files and store archives that it
// writes read back through the system's own readers, and archives it must
// refuse are not written at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/keyedfile.h"
#include "core/stream.h"
#include "tests/support/tempdir.h"

namespace {

// Runs the packer with the arguments (paths quoted; the test's own folder
// names hold no quote) and returns its exit code.
int Pack(const std::vector<std::string>& args)
{
    std::string command = std::string("'") + TARVEX_TOOLS_DIR + "/pack'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the packer with files limited to limit bytes, so that a write past
// it fails as on a full disk; returns its exit code. Its standard error goes
// to the file `said` when one is named.
int PackWithFileLimit(const std::vector<std::string>& args, rlim_t limit, const std::string& said = "")
{
    pid_t pid = fork();
    if (pid == 0) {
        if (!said.empty()) {
            const int fd = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, 2) < 0)
                _exit(126);
        }
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        rlimit r = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        std::string program = std::string(TARVEX_TOOLS_DIR) + "/pack";
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(CFileStream& stream)
{
    std::string bytes(stream.GetLength(), '\0');
    stream.SeekToBegin();
    bytes.resize(stream.Read(bytes.data(), (DWORD)bytes.size()));
    return bytes;
}

std::string Unpack(const TempDir& dir, const std::u16string& packed)
{
    CFileStream source;
    EXPECT_EQ(source.Open(dir.WideFile(packed).c_str(), 0), 1);
    CMemoryStream out;
    CHuffmanCodec codec;
    EXPECT_EQ(codec.DecompressStream(source, out), 1);
    return ReadAll(out);
}

}  // namespace

TEST(PackTool, PackedFilesUnpackToTheirBytes)
{
    TempDir dir;
    std::string text;
    while (text.size() < 5000)
        text += "runway 27 left, cleared to land; ";
    dir.Write("model.ob3", text);
    dir.Write("empty.wav", "");

    ASSERT_EQ(Pack({"cmp", dir.File("model.ob3")}), 0);
    EXPECT_EQ(Unpack(dir, u"model.ob3.cmp"), text);
    ASSERT_EQ(Pack({"cmp", dir.File("empty.wav"), dir.File("other.cmp")}), 0);
    EXPECT_EQ(Unpack(dir, u"other.cmp"), "");
    EXPECT_NE(Pack({"cmp", dir.File("missing.ob3")}), 0);
}

TEST(PackTool, ArchivesHoldBareNamesOrAreNotWritten)
{
    TempDir dir;
    dir.Write("aircraft/Cessna.air", "aircraft bytes");
    dir.Write("models/hangar.ob3", std::string(3000, 'h'));

    ASSERT_EQ(Pack({"sto", dir.File("Main.STO"), dir.File("aircraft/Cessna.air"), dir.File("models/hangar.ob3")}), 0);
    CKeyedFile archive;
    ASSERT_EQ(archive.Open(dir.WideFile(u"Main.STO").c_str()), 1);
    ASSERT_EQ(archive.m_directory.GetSize(), 2);
    EXPECT_EQ(archive.m_directory[0].name, u"Cessna.air");
    CMemoryStream out;
    ASSERT_EQ(archive.Extract(u"CESSNA.AIR", out), 1);
    EXPECT_EQ(ReadAll(out), "aircraft bytes");
    archive.Close();

    // A name of 128 bytes, or two files of one name in different folders:
    // refused, and no archive is left behind.
    dir.Write(std::string(124, 'n') + ".air", "x");
    dir.Write("other/cessna.AIR", "y");
    struct Case {
        const char* what;
        std::vector<std::string> files;
    } refused[] = {
        {"name over 127 bytes", {dir.File(std::string(124, 'n') + ".air")}},
        {"same name twice", {dir.File("aircraft/Cessna.air"), dir.File("other/cessna.AIR")}},
        {"missing file", {dir.File("aircraft/Cessna.air"), dir.File("nothing.air")}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"sto", dir.File("Refused.STO")};
        args.insert(args.end(), c.files.begin(), c.files.end());
        EXPECT_NE(Pack(args), 0);
        EXPECT_FALSE(std::filesystem::exists(dir.File("Refused.STO")));
    }
}

TEST(PackTool, WritesThatFailAreFailuresAndLeaveNoFile)
{
    TempDir dir;
    dir.Write("a.air", std::string(4000, 'a'));
    dir.Write("b.air", "bravo");
    const std::vector<std::string> args = {"sto", dir.File("Full.STO"), dir.File("a.air"), dir.File("b.air")};
    ASSERT_EQ(Pack(args), 0);
    const rlim_t whole = std::filesystem::file_size(dir.File("Full.STO"));
    std::filesystem::remove(dir.File("Full.STO"));

    // The entries fit; the directory at the end does not, and the packer
    // says so (its one line is far below the limit).
    EXPECT_NE(PackWithFileLimit(args, whole - 4, dir.File("said.txt")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("Full.STO")));
    EXPECT_EQ(dir.Read("said.txt"), "pack: writing the directory of " + dir.File("Full.STO") + " failed\n");
    // Nor is a packed file left half written.
    EXPECT_NE(PackWithFileLimit({"cmp", dir.File("a.air")}, 40), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.air.cmp")));
}
