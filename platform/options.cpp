// The command line of the program.
#include "platform/options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// The one copy of the run's options, shared by GetOptions and SetOptions. ParseOptions doesn't
// write here: it fills the struct its caller passes, so the defaults stay in force until
// SetOptions is called with the result.
Options g_options;

// Accepts text only if all of it is one finite number within lo..hi, both ends included. On
// failure *out is left untouched, so callers must not read it then.
bool ParseNumber(const char* text, double lo, double hi, double* out) {
    // Without the empty check, "" would pass as 0 wherever the range allows 0, because strtod
    // stops at the terminator at once.
    if (!text || !*text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // strtod leaves end at the first character it could not use, so "3x" stops at 'x' and "abc" at
    // 'a', and both fail here. NaN needs the isfinite test, since it compares false against both
    // bounds.
    if (*end || !std::isfinite(v) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

}  // namespace

// TARVEX_VERSION comes from the build and must expand to something that converts to const char*,
// such as a string literal; a build without it reports "0".
const char* VersionText() {
#ifdef TARVEX_VERSION
    return TARVEX_VERSION;
#else
    return "0";
#endif
}

// One literal joined from adjacent pieces, so it needs no freeing. The ranges and the default
// scale are typed in by hand: change them together with the checks in ParseOptions and the
// defaults in Options.
const char* HelpText() {
    return "Usage: Tarvex [options]\n"
           "\n"
           "Options:\n"
           "  --help              show this text and the key map\n"
           "  --version           show the version\n"
           "  --headless          run without a window on the virtual clock\n"
           "                      (the default when no display exists)\n"
           "  --data-dir DIR      the program folder (default: the executable's folder)\n"
           "  --registry FILE     the settings store (default: $XDG_CONFIG_HOME/tarvex/registry)\n"
           "  --scale N           desktop window scale, 1 to 16 (default 3)\n"
           "  --seconds S         quit after S seconds of clock time (0.001 to 2000000)\n"
           "  --keys SCRIPT       timed key, stylus and screenshot events\n"
           "  --screenshot FILE   write the screen as PNG at the end\n"
           "  --audio-out FILE    write the sound as a WAV file\n"
           "  --state-out FILE    write the state dump (name value lines) at the end\n"
           "\n"
           "Headless with neither --seconds nor a 'quit' event in the key script, the\n"
           "program runs on its virtual clock at full speed until it exits by itself.\n"
           "The desktop window uses SDL's software renderer with no accelerated window\n"
           "surface (SDL_RENDER_DRIVER=software, SDL_FRAMEBUFFER_ACCELERATION=0) unless\n"
           "those variables are set in the environment.\n"
           "\n"
           "Key script: one event per line, time in ms from the start, '#' comments:\n"
           "  1500 down 0x35      key down (code, or 0-9 A-Z SOFT1 SOFT2 BACK UP DOWN\n"
           "  1600 up 0x35          LEFT RIGHT ACTION STAR POUND F1-F12 SPACE TAB HOME\n"
           "  1700 key 5            END PGUP PGDN INS DEL PRTSC ADD SUBTRACT MULTIPLY DIVIDE)\n"
           "  2000 tap 88 100     stylus tap at a screen point (176x220)\n"
           "  2100 press 20 60    stylus down; 'move x y' drags, 'release x y' lifts\n"
           "  3000 screenshot out.png\n"
           "  4000 state out.txt  the state dump at that time\n"
           "  9000 quit\n"
           "\n"
           "Keys (desktop window):\n"
           "  F1, F2              left and right soft key\n"
           "  arrows              direction pad\n"
           "  Enter               action key\n"
           "  Esc, Backspace      Back\n"
           "  0-9, number pad     keypad digits\n"
           "  * (pad or Shift+8)  star        # (Shift+3)  pound\n"
           "  letters, Space, Home, End, PgUp, PgDn, Ins, Del, pad + - /\n"
           "                      their own keys (the desktop key layout)\n"
           "  P                   slew mode on and off (arrows and view buttons move the aircraft)\n"
           "  Ins, Del, PrtSc     EFIS HSI: arc or rose, zoom out, zoom in\n"
           "  SPACE               fire (an aircraft with guns)\n"
           "  F5                  next target, and back\n"
           "  T                   Talk ATC (the station on the COM frequency)\n"
           "  A                   autopilot on and off    H  heading hold    J  altitude hold\n"
           "  N                   NAV1 steering           K  release the tow rope or winch cable\n"
           "                      (Autopilot VS+ and VS- have no key in the default maps)\n"
           "  F12                 screenshot\n"
           "  mouse               the stylus: click to tap, drag to move\n"
           "\n"
           "Menus (soft keys):\n"
           "  Fly      Sel. Scenery, Sel. Aircraft, Load situation, Save situation,\n"
           "           Scenery > Airports / Vors / Ndbs, Day hour > Day / Night / Twilight,\n"
           "           Avionics, Talk ATC\n"
           "  Options  Compress > 1/2x .. 16x, Weather, Sound, Help, About, Exit\n"
           "  Dialogs: left soft key Ok, right Cancel (Sel. Aircraft: View); Back cancels.\n"
           "  Lists: up/down scroll, left/right pick a blue item, Enter or Ok use it.\n";
}

// Walks the arguments from left to right, collecting into a local struct that is copied to
// *options only on Run; after any other result the caller's struct is unchanged. A repeated option
// keeps its last value. Both options and error must point to real objects.
ParseResult ParseOptions(int argc, const char* const* argv, Options* options, std::string* error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&](const char** out) {
            if (i + 1 >= argc) {
                *error = std::string("option ") + a + " needs a value";
                return false;
            }
            *out = argv[++i];
            // The lambda holds i by reference, so taking the value also moves the loop past it.
            // The next argument is taken whatever it looks like: "--keys --headless" makes
            // "--headless" the script.
            return true;
        };
        const char* v = nullptr;
        // Returns at once, so later arguments are not checked: "--help --bogus" gives Help, while
        // "--bogus --help" gives Error.
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) return ParseResult::Help;
        if (!std::strcmp(a, "--version")) return ParseResult::Version;
        if (!std::strcmp(a, "--headless")) {
            o.headless = true;
        } else if (!std::strcmp(a, "--data-dir")) {
            if (!value(&v)) return ParseResult::Error;
            o.dataDir = v;
        } else if (!std::strcmp(a, "--registry")) {
            if (!value(&v)) return ParseResult::Error;
            o.registry = v;
        } else if (!std::strcmp(a, "--scale")) {
            double s;
            if (!value(&v)) return ParseResult::Error;
            // The order matters: s is set only once ParseNumber succeeds. "2.5" lies in range but
            // differs from its floor of 2 and is refused; "3.0" passes as 3.
            if (!ParseNumber(v, 1, 16, &s) || s != std::floor(s)) {
                *error = std::string("--scale takes a whole number from 1 to 16, not ") + v;
                return ParseResult::Error;
            }
            o.scale = static_cast<int>(s);
        } else if (!std::strcmp(a, "--seconds")) {
            double s;
            if (!value(&v)) return ParseResult::Error;
            // A run shorter than a millisecond would end at its start, before
            // the program's loop runs, and so would never end.
            if (!ParseNumber(v, 0.001, 2000000, &s)) {
                *error = std::string("--seconds takes a number of seconds from 0.001 to 2000000, not '") + v + "'";
                return ParseResult::Error;
            }
            // The lower limit keeps a given time positive, so it can't be confused with the
            // default of -1, which means no limit.
            o.seconds = s;
        } else if (!std::strcmp(a, "--keys")) {
            if (!value(&v)) return ParseResult::Error;
            // Stored as given; the script is not examined during parsing.
            o.keys = v;
        } else if (!std::strcmp(a, "--screenshot")) {
            if (!value(&v)) return ParseResult::Error;
            o.screenshot = v;
        } else if (!std::strcmp(a, "--audio-out")) {
            if (!value(&v)) return ParseResult::Error;
            o.audioOut = v;
        } else if (!std::strcmp(a, "--state-out")) {
            if (!value(&v)) return ParseResult::Error;
            o.stateOut = v;
        } else {
            *error = std::string("unknown option ") + a;
            // Names are compared whole, so "--scale=4" ends up here, as does a bare word.
            return ParseResult::Error;
        }
    }
    *options = o;
    return ParseResult::Run;
}

// Returns a reference to the shared struct, not a copy, so a reference kept by a caller shows the
// new values after a later SetOptions.
const Options& GetOptions() { return g_options; }
void SetOptions(const Options& options) { g_options = options; }

}  // namespace plat
