// One minute of the Cessna 150 from the New York start, flown twice: inside
// the program (in_program.cpp, which writes what it saw) and by the flight
// model alone (alone.cpp, linked with the flight, render, core and platform
// libraries only), which must end in the same state, bit for bit. Both share
// this script and the state record.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flight/flight_model.h"
#include "platform/types.h"
#include "render/placement.h"

namespace minute {

constexpr int kFrames = 3000;  // 60 s of 20 ms frames
constexpr int kFrameMs = 20;
constexpr int kKeyCount = 320;

// Action codes of the key maps that the script presses.
constexpr int kPowerUp = 109;
constexpr int kElevatorUp = 38;
constexpr int kAileronLeft = 37;

// The actions held during frame i: full power from the first second, a
// pull from 20 s to 30 s and a short bank from 40 s.
inline void KeysAt(int frame, WORD* keys)
{
    std::memset(keys, 0, sizeof(WORD) * kKeyCount);
    if (frame >= 50 && frame < 80)
        keys[kPowerUp] = 1;
    if (frame >= 1000 && frame < 1500)
        keys[kElevatorUp] = 1;
    if (frame >= 2000 && frame < 2020)
        keys[kAileronLeft] = 1;
}

inline void Put(std::vector<double>& out, const CVector3& v)
{
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}

// The state that must match: the rigid body, the controls, the engine and
// the placement the flight model publishes.
inline std::vector<double> StateOf(const CFlightModel& fm)
{
    std::vector<double> s;
    Put(s, fm.m_Body.m_Position);
    Put(s, fm.m_Body.m_Velocity);
    Put(s, fm.m_Body.m_AngularVelocity);
    for (double m : fm.m_Body.m_Orientation.m)
        s.push_back(m);
    s.push_back(fm.m_Body.m_GroundHeight);
    s.push_back(fm.m_Speed);
    s.push_back(fm.m_Elevator);
    s.push_back(fm.m_Aileron);
    s.push_back(fm.m_Throttle[0]);
    s.push_back(fm.m_Thrust[0]);
    s.push_back(fm.m_Fuel);
    s.push_back(fm.m_OnGround);
    s.push_back(fm.m_Crashed);
    if (const CPlacement* p = fm.m_Body.m_pOwner) {
        s.push_back(p->m_x);
        s.push_back(p->m_y);
        s.push_back(p->m_z);
        for (INT m : p->m_Matrix.m)
            s.push_back(m);
    }
    return s;
}

// What the world's flight hands to the flight model alone: where the
// aircraft starts (x, z and the heading of the scenery's start), the one
// terrain height the whole path lay on, and the final state.
struct Record {
    double startX = 0.0, startZ = 0.0, startHeading = 0.0, terrain = 0.0;
    std::vector<double> final;
};

inline std::string Hex(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::ostringstream out;
    out << std::hex << bits;
    return out.str();
}

inline double FromHex(const std::string& text)
{
    const uint64_t bits = std::stoull(text, nullptr, 16);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline bool Write(const std::string& path, const Record& r)
{
    std::ofstream out(path);
    out << Hex(r.startX) << ' ' << Hex(r.startZ) << ' ' << Hex(r.startHeading) << ' ' << Hex(r.terrain) << '\n';
    for (double v : r.final)
        out << Hex(v) << '\n';
    return bool(out);
}

inline bool Read(const std::string& path, Record& r)
{
    std::ifstream in(path);
    std::string a, b, c, d;
    if (!(in >> a >> b >> c >> d))
        return false;
    r.startX = FromHex(a);
    r.startZ = FromHex(b);
    r.startHeading = FromHex(c);
    r.terrain = FromHex(d);
    r.final.clear();
    for (std::string v; in >> v;)
        r.final.push_back(FromHex(v));
    return true;
}

// Where the world's run leaves its record for the flight model alone.
inline std::string RecordPath()
{
    return std::string(TARVEX_TESTS_DIR) + "/flight_minute.txt";
}

} // namespace minute
