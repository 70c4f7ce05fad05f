// The state dump's groups of lines. A part of the program adds its group
// by adding its writer to kWriters.
#include "shell/state_dump.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "flight/flight_model.h"
#include "platform/utf8.h"
#include "shell/main_window.h"
#include "shell/radio_tuning.h"
#include "world/aircraft_objects.h"
#include "world/atc_station.h"
#include "world/traffic.h"
#include "world/world.h"

namespace {

// Takes a text snapshot of the running simulation and saves it. WriteStateDump needs the main
// window and hands it to BuildStateDump, which runs the functions in kWriters in order over one
// shared CStateLines. The writers read the window, its view, the world and the user's flight
// model, and several add nothing when the object they need is missing, so a reader of the dump
// must allow for absent lines. The Add overloads append one finished line per call, with numbers
// formatted by Number.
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
    // A null is passed down the chain, so the one test of fm covers a missing world, user object
    // or model. The cast relies on the user object being a CUserAircraft.
    const CUserAircraft* user = world ? static_cast<const CUserAircraft*>(world->m_pUserObject) : nullptr;
    const CFlightModel* fm = user ? user->m_pFlightModel : nullptr;
    if (!fm)
        return;
    const CVector3& p = fm->m_Body.m_Position;
    lines.Add("user.x", {p.x});
    lines.Add("user.y", {p.y});
    lines.Add("user.z", {p.z});
    // Height above ground is a difference of two world heights: y 4800 over ground at 3200 gives
    // 1600, which is 10 feet at 160 units to the foot.
    lines.Add("user.agl", {p.y - fm->m_Body.m_GroundHeight});
    // Comparing with 0 first makes any nonzero flag print as 1.
    lines.Add("user.crashed", {static_cast<double>(fm->m_Crashed != 0)});
    lines.Add("user.shotdown", {static_cast<double>(user->m_ShotDownTick != 0)});
    lines.Add("user.crashes", {static_cast<double>(g_UserCrashes)});
}

void ViewLines(const CMainWindow& window, CStateLines& lines)
{
    lines.Add("view.mode", {static_cast<double>(window.m_View.GetViewMode())});
}

CFlightModel* UserModel(const CMainWindow& window)
{
    // The model is returned non-const although the window is const, because const does not reach
    // through the world's pointer. NavLines needs that to call CourseDeviation.
    const CWorld* world = window.m_View.GetWorld();
    return world ? world->m_pUserFlightModel : nullptr;
}

void NavLines(const CMainWindow& window, CStateLines& lines)
{
    CFlightModel* fm = UserModel(window);
    if (!fm)
        return;
    // The deviation is asked of a copy: asking sets the receiver's TO/FROM
    // flag, and the dump leaves the receivers as they were.
    CNavReceiver nav1 = fm->m_Nav[0];
    // Must come before the nav1.tofrom line, which reads the flag this call leaves in the copy.
    // The frequencies are still read from the real receivers.
    const double deviation = nav1.CourseDeviation(fm);
    lines.Add("nav1.freq", {fm->m_Nav[0].m_Frequency});
    lines.Add("nav1.tofrom", {static_cast<double>(nav1.m_ToFrom)});
    lines.Add("nav1.dev", {deviation});
    lines.Add("nav2.freq", {fm->m_Nav[1].m_Frequency});
    lines.Add("adf.freq", {fm->m_Adf.m_Frequency});
    lines.Add("dme", {fm->GetDmeDistance()});
    lines.Add("com.freq", {fm->m_ComFrequency});
}

void RadioLines(const CMainWindow& window, CStateLines& lines)
{
    // A dump line holds one line of text: line breaks become blanks.
    std::string text = Narrow(window.m_View.m_RadioLine);
    // Working byte by byte is sound in UTF-8, where these two values never occur inside a longer
    // sequence. A CR LF pair becomes two blanks.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    lines.Add("radio.line", text);
    lines.Add("radio.alert", {static_cast<double>(window.m_View.m_bRadioAlert != 0)});
    const CFlightModel* fm = UserModel(window);
    const CAtisStation* atis =
        fm ? dynamic_cast<const CAtisStation*>(FindStationByFrequency(static_cast<float>(fm->m_ComFrequency)))
           : nullptr;
    // The dynamic_cast gives null for a station of another kind, so -1 covers no model, no station
    // on the frequency, and a station that is not ATIS.
    lines.Add("atis.index", {atis ? static_cast<double>(atis->m_nPart) : -1.0});
}

void TowAndAutopilotLines(const CMainWindow& window, CStateLines& lines)
{
    const CWorld* world = window.m_View.GetWorld();
    const CFlightModel* fm = UserModel(window);
    if (!world || !fm)
        return;
    // The tow model is used only while a tow plane exists; otherwise tow.step is written as -1.
    const CFlightModel* tow = world->m_pTowPlane ? world->m_pTowFlightModel : nullptr;
    lines.Add("tow.active", {static_cast<double>(world->m_bTowActive != 0)});
    lines.Add("tow.winch", {static_cast<double>(world->m_bWinchMode != 0)});
    lines.Add("tow.tension", {world->m_fRopeTension});
    lines.Add("tow.plane", {static_cast<double>(world->m_pTowPlane != nullptr)});
    lines.Add("tow.step", {tow ? static_cast<double>(tow->m_AutoPilot.m_nCurrentStep) : -1.0});
    lines.Add("autopilot.engaged", {static_cast<double>(fm->m_AutopilotEngaged != 0)});
    lines.Add("autopilot.heading", {RadiansToDegrees360(static_cast<float>(fm->m_SelectedHeading))});
    lines.Add("autopilot.altitude", {fm->m_AutoPilot.m_TargetAltitude});
    lines.Add("autopilot.vs", {fm->m_AutoPilot.m_VerticalSpeedSetting});
}

void TrafficLines(const CMainWindow& window, CStateLines& lines)
{
    const CWorld* world = window.m_View.GetWorld();
    if (!world)
        return;
    CTrafficList* traffic = world->m_pTraffic;
    // Without a traffic list the count is written as 0 and the loop below does not run.
    const int count = traffic ? traffic->GetCount() : 0;
    lines.Add("traffic.count", {static_cast<double>(count)});
    lines.Add("traffic.drawn", {static_cast<double>(world->m_nTrafficDrawn)});
    for (int i = 0; i < count; ++i) {
        const CTrafficAircraft* a = traffic->Aircraft(i);
        // The number is the aircraft's place in the list, so two aircraft give traffic.0 and
        // traffic.1, each followed by registration, x, y, z and leg.
        const std::string name = "traffic." + std::to_string(i);
        lines.Add(name.c_str(), Narrow(a->m_Registration),
                  {static_cast<double>(a->m_x), static_cast<double>(a->m_y), static_cast<double>(a->m_z),
                   static_cast<double>(a->m_nLeg)});
    }
}

void TimeLines(const CMainWindow& window, CStateLines& lines)
{
    lines.Add("time.compression", {window.m_TimeCompression});
    lines.Add("hour", {window.m_fHour});
}

// The groups, in the order the dump lists them.
constexpr StateLineWriter kWriters[] = {
    WorldLines,
    UserLines,
    ViewLines,
    NavLines,
    RadioLines,
    TowAndAutopilotLines,
    TrafficLines,
    TimeLines,
};

std::string Number(double v)
{
    // Infinities take this path too and are also written as nan.
    if (!std::isfinite(v))
        return "nan";
    char buffer[40];
    // Whole numbers below 1e15 keep all their digits: 12345678901 is written in full, where %.10g
    // would give 1.23456789e+10. A third becomes 0.3333333333. The limit also keeps the %.0f text
    // well within the buffer.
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
    Add(name, text, {});
}

void CStateLines::Add(const char* name, const std::string& text, std::initializer_list<double> values)
{
    m_Text += name;
    // An empty text still leaves its blank after the name.
    m_Text += " " + text;
    for (double v : values)
        m_Text += " " + Number(v);
    m_Text += "\n";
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
    // The temporary stands beside the target because a rename cannot cross file systems.
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename. Binary mode keeps each line end a
        // single LF.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered data may fail only when it is written out, so the flush has to precede the test
        // of the stream.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The target is touched only here, after a complete write; an earlier failure leaves the
    // previous dump in place.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
