// The state dump's groups of lines. A part of the program adds its group
// by adding its writer to kWriters.
#include "shell/state_dump.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "flight/flight_model.h"
#include "platform/utf8.h"
#include "shell/main_window.h"
#include "world/aircraft_objects.h"
#include "world/world.h"

namespace {

std::string Narrow(const CWString& text)
{
    return plat::Utf16ToUtf8(text.GetString());
}

void WorldLines(const CMainWindow& window, CStateLines& lines)
{
    const CWorld* world = window.m_View.GetWorld();
    if (!world)
        return;
    lines.Add("scenery", Narrow(world->m_SceneryName));
    lines.Add("aircraft", Narrow(world->m_AircraftName));
}

void UserLines(const CMainWindow& window, CStateLines& lines)
{
    const CWorld* world = window.m_View.GetWorld();
    const CUserAircraft* user = world ? static_cast<const CUserAircraft*>(world->m_pUserObject) : nullptr;
    const CFlightModel* fm = user ? user->m_pFlightModel : nullptr;
    if (!fm)
        return;
    const CVector3& p = fm->m_Body.m_Position;
    lines.Add("user.x", {p.x});
    lines.Add("user.y", {p.y});
    lines.Add("user.z", {p.z});
    lines.Add("user.agl", {p.y - fm->m_Body.m_GroundHeight});
    lines.Add("user.crashed", {static_cast<double>(fm->m_Crashed != 0)});
    lines.Add("user.shotdown", {static_cast<double>(user->m_ShotDownTick != 0)});
    lines.Add("user.crashes", {static_cast<double>(g_UserCrashes)});
}

void ViewLines(const CMainWindow& window, CStateLines& lines)
{
    lines.Add("view.mode", {static_cast<double>(window.m_View.GetViewMode())});
}

// The groups, in the order the dump lists them.
constexpr StateLineWriter kWriters[] = {
    WorldLines,
    UserLines,
    ViewLines,
};

std::string Number(double v)
{
    if (!std::isfinite(v))
        return "nan";
    char buffer[40];
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
    else
        std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

} // namespace

void CStateLines::Add(const char* name, std::initializer_list<double> values)
{
    m_Text += name;
    for (double v : values)
        m_Text += " " + Number(v);
    m_Text += "\n";
}

void CStateLines::Add(const char* name, const std::string& text)
{
    m_Text += name;
    m_Text += " " + text + "\n";
}

std::string BuildStateDump(const CMainWindow& window)
{
    CStateLines lines;
    for (StateLineWriter writer : kWriters)
        writer(window, lines);
    return lines.Text();
}

bool WriteStateDump(const std::string& path)
{
    if (!g_pMainWindow)
        return false;
    const std::string text = BuildStateDump(*g_pMainWindow);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
