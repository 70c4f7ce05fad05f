// The state dump of the program: "name value [value...]" lines, one group
// of lines per part of the program, written whole to a temporary file that
// is then moved over the named one, so a reader never sees half a dump.
//
// Units: lengths, positions and heights in world units (160 to the foot);
// speeds in knots as the airspeed indicator shows them; angles in degrees
// 0-360; autopilot altitudes in tens of feet.
#pragma once

#include <string>
#include <vector>

class CMainWindow;

class CStateLines {
public:
    // One line: the name, then each value. Numbers are written with up to
    // ten significant digits, whole numbers without a fraction.
    void Add(const char* name, std::initializer_list<double> values);
    void Add(const char* name, const std::string& text);
    // The name, a text, then each value.
    void Add(const char* name, const std::string& text, std::initializer_list<double> values);
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

// A group of lines; the window may have no world.
using StateLineWriter = void (*)(const CMainWindow& window, CStateLines& lines);

// Every group in order, for the main window.
std::string BuildStateDump(const CMainWindow& window);
// Writes the dump of the main window to the file; false when there is no
// main window or the file could not be written.
bool WriteStateDump(const std::string& path);
