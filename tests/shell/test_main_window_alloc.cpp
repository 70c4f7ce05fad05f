// A main window that cannot be allocated ends the program as AllocOrDie
// does: "SIN MEMORIA" titled "FATAL", exit code 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/shell/shell_fixture.h"

namespace {
bool g_failNothrowNew = false;
}

// The nothrow allocation, failing on request.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_failNothrowNew)
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

TEST(MainWindowAllocDeathTest, FailedAllocationIsFatalWithExitCodeZero)
{
    EXPECT_EXIT(
        {
            TempDir dir;
            ResetShell(dir);
            CApplication app;
            g_failNothrowNew = true;
            app.CreateMainWindow();
            g_failNothrowNew = false;
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "FATAL: SIN MEMORIA");
}
