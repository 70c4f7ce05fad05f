// One instance per settings store across processes: a second process finds
// the first by its window's title and brings it to the front; runs with
// different registry files never meet. And ShellExecuteEx's document URLs.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/shell_instance.h"
#include "tests/platform/test_dialog_util.h"
#include "tests/support/tempdir.h"

extern char** environ;

namespace {

constexpr WCHAR kTitle[] = u"Dazo's Flight Simulator";

// The part the second process plays: run by the parent test as a child
// process of this same test program.
TEST(InstanceChild, DISABLED_FindsTheFirstOrNot) {
    const char* registry = std::getenv("TARVEX_INSTANCE_REGISTRY");
    const char* expect = std::getenv("TARVEX_INSTANCE_EXPECT");
    ASSERT_TRUE(registry && expect);
    plat::ResetPlatform();
    plat::SetRegistryFile(registry);
    plat::UseSingleInstance(true);
    HWND found = FindWindowW(nullptr, kTitle);
    if (std::string(expect) == "found") {
        ASSERT_NE(found, nullptr);
        EXPECT_FALSE(IsWindow(found));  // it stands for the other process's window
        EXPECT_EQ(FindWindowW(nullptr, u"No such title"), nullptr);
        EXPECT_TRUE(SetForegroundWindow(found));
    } else {
        EXPECT_EQ(found, nullptr);
    }
    // Tells the parent that this part ran at all.
    FILE* mark = std::fopen((std::string(registry) + ".child").c_str(), "w");
    if (mark) std::fclose(mark);
}

int RunChild(const std::string& registry, const char* expect, const std::function<void()>& whileWaiting) {
    std::string exe = "/proc/self/exe";
    std::string regEnv = "TARVEX_INSTANCE_REGISTRY=" + registry;
    std::string expEnv = std::string("TARVEX_INSTANCE_EXPECT=") + expect;
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.push_back(*e);
    envs.push_back(regEnv);
    envs.push_back(expEnv);
    std::vector<char*> envp;
    for (std::string& s : envs) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=InstanceChild.DISABLED_FindsTheFirstOrNot";
    std::string also = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe.data(), filter.data(), also.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    auto start = std::chrono::steady_clock::now();
    while (waitpid(pid, &status, WNOHANG) == 0) {
        whileWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
    }
    if (access((registry + ".child").c_str(), F_OK) != 0) return -2;  // the child's part never ran
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstanceTest : public dlgtest::ShellTest {
protected:
    void TearDown() override {
        plat::UseSingleInstance(false);
        plat::SetRegistryFile("");
        dlgtest::ShellTest::TearDown();
    }
    TempDir dir;
};

TEST_F(InstanceTest, ASecondProcessFindsTheFirstByItsTitleAndBringsItToTheFront) {
    plat::SetRegistryFile(dir.File("registry"));
    plat::UseSingleInstance(true);
    HWND main = dlgtest::MakeMainWindow(kTitle, 0);
    HWND other = dlgtest::MakeMainWindow(u"View VORs", 0);
    plat::RunUntilIdle();
    ASSERT_EQ(GetForegroundWindow(), other);
    EXPECT_EQ(RunChild(dir.File("registry"), "found", [] { plat::RunUntilIdle(); }), 0);
    // The request is looked at every 50 ms of real time.
    for (int i = 0; i < 200 && GetForegroundWindow() != main; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        plat::RunUntilIdle();
    }
    EXPECT_EQ(GetForegroundWindow(), main);
}

TEST_F(InstanceTest, RunsWithDifferentRegistryFilesDoNotMeet) {
    plat::SetRegistryFile(dir.File("a/registry"));
    dir.Write("a/.keep", "");
    dir.Write("b/.keep", "");
    plat::UseSingleInstance(true);
    dlgtest::MakeMainWindow(kTitle, 0);
    plat::RunUntilIdle();
    EXPECT_EQ(RunChild(dir.File("b/registry"), "missing", [] { plat::RunUntilIdle(); }), 0);
    // The first one's own search does not find itself elsewhere either.
    EXPECT_EQ(FindWindowW(nullptr, u"View VORs"), nullptr);
}

TEST_F(InstanceTest, WithoutTheProtocolNothingIsPublished) {
    plat::SetRegistryFile(dir.File("registry"));
    dlgtest::MakeMainWindow(kTitle, 0);
    plat::RunUntilIdle();
    EXPECT_EQ(dir.Read("registry.instance"), "");
    EXPECT_EQ(RunChild(dir.File("registry"), "missing", [] { plat::RunUntilIdle(); }), 0);
}

TEST_F(InstanceTest, TheHelpPageBecomesAFileUrlOfTheProgramFolderGivenAsOneArgument) {
    dir.Write("Data Dir;x/zurivizi.htm", "<html></html>");
    // The folder ends with a backslash and the name starts with one.
    std::u16string folder = dir.WideFile(u"data dir;x") + u"\\";
    std::u16string url = u"file://" + folder + u"\\zurivizi.htm";
    EXPECT_EQ(plat::DocumentUrl(url), "file://" + dir.Path() + "/Data%20Dir%3Bx/zurivizi.htm");

    plat::ClearOpenedDocuments();
    SHELLEXECUTEINFO info{};
    info.cbSize = 60;
    info.lpFile = url.c_str();
    info.lpDirectory = u"";
    EXPECT_TRUE(ShellExecuteEx(&info));  // headless: recorded, nothing started
    ASSERT_EQ(plat::OpenedDocuments().size(), 1u);
    EXPECT_EQ(plat::OpenedDocuments()[0], plat::DocumentUrl(url));
    SHELLEXECUTEINFO none{};
    EXPECT_FALSE(ShellExecuteEx(&none));
    EXPECT_FALSE(ShellExecuteEx(nullptr));
}

}  // namespace
