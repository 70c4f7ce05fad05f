// A stand-in for the device application manager: appends its one argument,
// its current folder and whether it inherited an ignored SIGCHLD to the log
// named by FAKE_APPMGR_LOG, one line each, so the launcher's test can see
// exactly what it was started with.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* log = std::getenv("FAKE_APPMGR_LOG");
    if (!log)
        return 3;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return 4;
    FILE* out = std::fopen(log, "a");
    if (!out)
        return 5;
    struct sigaction child = {};
    sigaction(SIGCHLD, nullptr, &child);
    std::fprintf(out, "argc=%d arg=[%s] cwd=[%s]%s\n", argc, argc > 1 ? argv[1] : "", cwd,
                 child.sa_handler == SIG_IGN ? " sigchld=ignored" : "");
    std::fclose(out);
    return 0;
}
