// The options of the program's command line, parsed by main before WinMain
// runs and kept for the parts of the platform that need them (the front end,
// the sound capture).
#pragma once

#include <string>

namespace plat {

struct Options {
    bool headless = false;
    std::string dataDir;     // --data-dir DIR
    std::string registry;    // --registry FILE
    int scale = 3;           // --scale N: desktop window scale
    double seconds = -1;     // --seconds S: quit after S seconds of clock time (< 0: never)
    std::string keys;        // --keys SCRIPT
    std::string screenshot;  // --screenshot FILE: PNG of the screen at the end
    std::string audioOut;    // --audio-out FILE: the sound written as WAV
    std::string stateOut;    // --state-out FILE: the state dump at the end
};

enum class ParseResult { Run, Help, Version, Error };

// Parses argv[1..]; on Error, `error` says what was wrong.
ParseResult ParseOptions(int argc, const char* const* argv, Options* options, std::string* error);
// The text of --help: the options and the key map.
const char* HelpText();
// The program's version, as --version shows it.
const char* VersionText();

// The options of this run (defaults until main sets them).
const Options& GetOptions();
void SetOptions(const Options& options);

}  // namespace plat
