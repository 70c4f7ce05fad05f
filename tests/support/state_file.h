// Reading the program's state dump ("name value [value...]" lines) and
// running a key script of tests/scripts whose dumps land in a folder of the
// test's own.
#pragma once

#include <map>
#include <string>

#include "tests/support/tempdir.h"

// Name to the rest of its line (the values, blank-separated); empty when
// the file is missing.
using StateDump = std::map<std::string, std::string>;
StateDump ParseStateDump(const std::string& text);
StateDump ReadStateDump(const std::string& path);

// Runs the program headless for `seconds` on a copy of the program folder
// in dir, with the key script tests/scripts/<script>, started in dir so
// that the script's "state NAME" dumps are written there; the dump at the
// end is dir/end.txt. Returns the exit code.
int RunKeyScript(const TempDir& dir, const std::string& script, int seconds);
