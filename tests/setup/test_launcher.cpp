// The desktop launcher end to end: a copy of setup in a folder of its own,
// install descriptions beside it, a registry store naming a stand-in manager
// that logs what it was started with.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// Each test lays out a private temporary folder, stores a manager path in a registry file, runs
// the copied setup as a child process, then judges it by its exit code, its standard error and the
// lines the manager logged. Registry and log reach the child by different routes: the registry
// file as the --registry argument, the log path through the environment, which the manager
// inherits from setup. The fixture only prepares paths, so a test that needs a manager entry must
// call WriteManagerPath before RunProgram.
const char16_t kAppMgrKey[] = u"software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";

// An exitCode of -1 means that no normal exit was seen: the fork or the wait failed, or a signal
// ended the child.
struct RunResult {
    int exitCode = -1;
    std::string errors;
};

// Runs the program with its arguments from another folder, without a
// shell (the test's names hold quotes and '$'), capturing its standard error.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& log,
                     const std::string& errFile)
{
    pid_t pid = fork();
    // Everything in this branch changes the child alone; the test process keeps its own folder,
    // environment and standard error. Starting from "/" means a working folder found in the log
    // later must have been set by setup.
    if (pid == 0) {
        int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, 2) < 0 || chdir("/") != 0)
            _exit(126);
        setenv("FAKE_APPMGR_LOG", log.c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> argv;
        // The strings must all be in place before their pointers are taken, since a growing vector
        // could move them; execv also needs the closing null pointer.
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit ends the child without running the exit handlers
        // and stream flushes it shares with the test process.
        _exit(127);
    }
    RunResult r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.errors = ss.str();
    return r;
}

// Polls every 20 ms for up to 10 seconds, because the managers may still be writing after setup
// has returned. The file is read from the start each time, so lines never add up across rounds. On
// a timeout the lines found so far come back, and the caller's comparison shows what is absent.
std::vector<std::string> WaitForLines(const std::string& log, size_t count)
{
    std::vector<std::string> lines;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        lines.clear();
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        if (lines.size() >= count)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lines;
}

// The test's paths are ASCII.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Writes the manager's path as the default value of its App Paths key.
void WriteManagerPath(const std::string& registry, const std::u16string& value)
{
    plat::SetRegistryFile(registry);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAppMgrKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and counts the terminating null: a path of 3 characters is stored as (3
    // + 1) * 2 = 8 bytes.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.File("inst $ 'x'");
        fs::create_directories(folder);
        setup = folder + "/setup";
        fs::copy_file(std::string(TARVEX_BIN_DIR) + "/setup", setup);
        fs::permissions(setup, fs::perms::owner_all);
        manager = dir.File("app mgr \"q\"");
        fs::copy_file(std::string(TARVEX_TESTS_DIR) + "/fake_appmgr", manager);
        fs::permissions(manager, fs::perms::owner_all);
        registry = dir.File("registry");
        log = dir.File("log");
    }
    void TearDown() override { plat::SetRegistryFile(""); }

    TempDir dir;
    std::string folder, setup, manager, registry, log;
};

// Of the five entries only three count: C.INI shows that the extension matches in either case,
// while notes.txt and the folder d.ini must be passed over. Both lists are sorted because the
// order of the log lines is not fixed. Whole lines are compared, so a manager that inherited an
// ignored SIGCHLD fails too, through the suffix it would log.
TEST_F(LauncherTest, StartsTheManagerOnceForEachDescriptionInItsOwnFolder)
{
    for (const char* name : {"a.ini", "b c.ini", "C.INI", "notes.txt"})
        std::ofstream(folder + "/" + name) << "[x]\n";
    fs::create_directory(folder + "/d.ini");
    // One pair of quotes around the stored path is removed.
    WriteManagerPath(registry, u"\"" + Wide(manager) + u"\"");

    RunResult r = RunProgram(setup, {"--registry", registry}, log, dir.File("err"));
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    std::vector<std::string> lines = WaitForLines(log, 3);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected;
    for (const char* name : {"C.INI", "a.ini", "b c.ini"})
        expected.push_back("argc=2 arg=[" + folder + "/" + name + "] cwd=[" + folder + "]");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

TEST_F(LauncherTest, WithoutTheManagerItSaysSoAndStartsNothing)
{
    std::ofstream(folder + "/a.ini") << "[x]\n";
    RunResult r = RunProgram(setup, {"--registry", registry}, log, dir.File("err"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.errors.find("AppMgr not found. Be sure that the WindowsCE services are installed"),
              std::string::npos)
        << r.errors;
    // Gives a manager started by mistake time to create the log before its absence is taken as
    // proof.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(LauncherTest, AFailedStartIsReported)
{
    std::ofstream(folder + "/a.ini") << "[x]\n";
    WriteManagerPath(registry, Wide(dir.File("no such manager")));
    RunResult r = RunProgram(setup, {"--registry", registry}, log, dir.File("err"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.errors.find("cannot start"), std::string::npos) << r.errors;
}

}  // namespace
