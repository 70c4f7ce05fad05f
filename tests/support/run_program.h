// Runs a program of the build (the simulator itself, headless) as a child
// process with an argument list, never through a shell, and waits for it.
#pragma once

#include <string>
#include <vector>

// The child's exit code, or -1 when it could not start or did not exit.
int RunProgram(const std::vector<std::string>& args);
// The same, started in the folder (the current folder of the child), so that
// a key script's relative file names land there.
int RunProgramIn(const std::string& folder, const std::vector<std::string>& args);
