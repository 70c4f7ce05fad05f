// The key script (--keys FILE) and the timed events of tests.
//
// One event per line, the time in milliseconds from the start of the run
// first; '#' starts a comment:
//   1500 down 0x35        key down (a virtual-key code, or a key name)
//   1600 up 0x35          key up
//   1700 key 5            key down and up
//   2000 tap 88 100       stylus down and up at a screen point
//   2100 press 20 60      stylus down      2200 move 40 60   stylus move
//   2300 release 40 60    stylus up
//   3000 screenshot out.png
//   4000 state out.txt    the state dump
//   9000 quit
// Key names: 0-9, A-Z, SOFT1, SOFT2, BACK, UP, DOWN, LEFT, RIGHT, ACTION,
// STAR, POUND, F1-F12, and the desktop keys SPACE, TAB, HOME, END, PGUP,
// PGDN, INS, DEL, PRTSC, ADD, SUBTRACT, MULTIPLY, DIVIDE.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input_internal.h"
#include "platform/state_hook.h"
#include "platform/window.h"

namespace plat {
namespace {

// Turns a text key script into timed events and holds them in one time-ordered list that the
// message loop drains. main parses the whole script first and passes its events to Schedule only
// when parsing succeeded. From then on PeekCore runs due events with idle false on each poll, and
// Idle runs them with idle true, the only time a screenshot may go. NextWakeTime reads the front
// of the list to decide how long to wait. Times are compared by signed difference, so the order
// survives a wrap of the tick counter.
std::vector<ScheduledEvent> g_schedule;  // ordered by time, stable

struct KeyName {
    const char* name;
    UINT vk;
};

const KeyName kKeyNames[] = {
    {"SOFT1", VK_F1}, {"SOFT2", VK_F2},     {"BACK", VK_ESCAPE},   {"UP", VK_UP},
    {"DOWN", VK_DOWN}, {"LEFT", VK_LEFT},   {"RIGHT", VK_RIGHT},   {"ACTION", VK_RETURN},
    {"ENTER", VK_RETURN}, {"STAR", VK_F8},  {"POUND", VK_F9},      {"SPACE", VK_SPACE},
    {"TAB", VK_TAB},  {"HOME", VK_HOME},    {"END", VK_END},       {"PGUP", VK_PRIOR},
    {"PGDN", VK_NEXT}, {"INS", VK_INSERT},  {"DEL", VK_DELETE},    {"ADD", VK_ADD},
    {"PRTSC", VK_SNAPSHOT},
    {"SUBTRACT", VK_SUBTRACT}, {"MULTIPLY", VK_MULTIPLY}, {"DIVIDE", VK_DIVIDE},
};

// Accepts a single digit or letter, a numeric code, a table name or F1 to F12, tried in that order
// and ignoring case. The order matters: "5" is the digit key, code 0x35, and not virtual key 5,
// which has to be written 0x5.
bool ParseKey(const std::string& word, UINT* vk) {
    if (word.empty()) return false;
    if (word.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            *vk = static_cast<UINT>(c);
            return true;
        }
    }
    if (std::isdigit(static_cast<unsigned char>(word[0]))) {
        char* end = nullptr;
        // Base 0 lets the prefix choose the radix: "0x35" is 53, "35" is decimal 35 and "010" is
        // octal 8. Trailing characters, zero and anything above 255 are refused; an overflowing
        // number comes back as the largest long and fails the same range check.
        long v = std::strtol(word.c_str(), &end, 0);
        if (*end || v <= 0 || v > 255) return false;
        *vk = static_cast<UINT>(v);
        return true;
    }
    std::string up = word;
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const KeyName& k : kKeyNames) {
        if (up == k.name) {
            *vk = k.vk;
            return true;
        }
    }
    if (up.size() >= 2 && up[0] == 'F') {
        int n = std::atoi(up.c_str() + 1);
        // atoi stops at the first non-digit and skips leading zeros, so the number is turned back
        // into text and compared. "F5" passes and gives VK_F1 + 4, while "F05" and "F5x" do not.
        if (n >= 1 && n <= 12 && up == "F" + std::to_string(n)) {
            *vk = static_cast<UINT>(VK_F1 + n - 1);
            return true;
        }
    }
    return false;
}

// Reads one coordinate within the signed 16-bit range. Reading into a long long lets 40000 be seen
// and refused before the narrowing to int.
bool ParseCoord(std::istringstream& in, int* v) {
    long long x;
    if (!(in >> x) || x < -32768 || x > 32767) return false;
    *v = static_cast<int>(x);
    return true;
}

}  // namespace

bool ParseKeyScript(const std::string& text, DWORD startTick, std::vector<ScheduledEvent>* out,
                    std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string timeWord;
        if (!(in >> timeWord)) continue;
        char* end = nullptr;
        unsigned long long t = std::strtoull(timeWord.c_str(), &end, 10);
        if (*end || !std::isdigit(static_cast<unsigned char>(timeWord[0])) || t > 0x7FFFFFFFull)
            return fail("a time in milliseconds comes first");
        std::string verb;
        if (!(in >> verb)) return fail("an action follows the time");
        ScheduledEvent e;
        e.at = startTick + static_cast<DWORD>(t);
        if (verb == "down" || verb == "up" || verb == "key") {
            std::string k;
            if (!(in >> k) || !ParseKey(k, &e.vk)) return fail("unknown key");
            e.kind = verb == "up" ? ScheduledEvent::KeyUp : ScheduledEvent::KeyDown;
            out->push_back(e);
            if (verb == "key") {
                e.kind = ScheduledEvent::KeyUp;
                out->push_back(e);
            }
        } else if (verb == "tap" || verb == "press" || verb == "move" || verb == "release") {
            if (!ParseCoord(in, &e.x) || !ParseCoord(in, &e.y)) return fail("a point x y follows");
            e.kind = verb == "tap"     ? ScheduledEvent::Tap
                     : verb == "press" ? ScheduledEvent::StylusDown
                     : verb == "move"  ? ScheduledEvent::StylusMove
                                       : ScheduledEvent::StylusUp;
            out->push_back(e);
        } else if (verb == "screenshot") {
            if (!(in >> e.path)) return fail("a file name follows");
            e.kind = ScheduledEvent::Screenshot;
            out->push_back(e);
        } else if (verb == "state") {
            if (!(in >> e.path)) return fail("a file name follows");
            e.kind = ScheduledEvent::State;
            out->push_back(e);
        } else if (verb == "quit") {
            e.kind = ScheduledEvent::Quit;
            out->push_back(e);
        } else {
            return fail("unknown action '" + verb + "'");
        }
        std::string rest;
        if (in >> rest) return fail("unexpected '" + rest + "'");
    }
    return true;
}

void Schedule(const ScheduledEvent& event) {
    // upper_bound finds the place after all events of the same time, which keeps the list stable.
    // The signed difference handles a wrap: 0xFFFFFFF0 - 0x10 is -32, so the first tick counts as
    // earlier. This holds while the times lie within 2^31 ticks of each other.
    auto pos = std::upper_bound(g_schedule.begin(), g_schedule.end(), event,
                                [](const ScheduledEvent& a, const ScheduledEvent& b) {
                                    return static_cast<int32_t>(a.at - b.at) < 0;
                                });
    g_schedule.insert(pos, event);
}

void ClearSchedule() { g_schedule.clear(); }

// Leaves `*at` untouched when the list is empty.
bool NextScheduledTime(DWORD* at) {
    if (g_schedule.empty()) return false;
    *at = g_schedule.front().at;
    return true;
}

void RunDueScheduledEvents(bool idle) {
    while (!g_schedule.empty()) {
        const ScheduledEvent& front = g_schedule.front();
        if (static_cast<int32_t>(GetTickCount() - front.at) < 0) return;
        if (front.kind == ScheduledEvent::Screenshot && !idle) return;
        ScheduledEvent e = front;
        g_schedule.erase(g_schedule.begin());
        switch (e.kind) {
            case ScheduledEvent::KeyDown: QueueKeyEvent(e.vk, true); break;
            case ScheduledEvent::KeyUp: QueueKeyEvent(e.vk, false); break;
            case ScheduledEvent::Tap:
                QueueStylusEvent(StylusAction::Down, e.x, e.y);
                QueueStylusEvent(StylusAction::Up, e.x, e.y);
                break;
            case ScheduledEvent::StylusDown: QueueStylusEvent(StylusAction::Down, e.x, e.y); break;
            case ScheduledEvent::StylusMove: QueueStylusEvent(StylusAction::Move, e.x, e.y); break;
            case ScheduledEvent::StylusUp: QueueStylusEvent(StylusAction::Up, e.x, e.y); break;
            case ScheduledEvent::Screenshot: SaveScreenshot(e.path); break;
            case ScheduledEvent::State: WriteStateFile(e.path); break;
            case ScheduledEvent::Quit: PostQuitMessage(0); break;
        }
    }
}

}  // namespace plat
