#include "tests/flight/flight_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tools/datagen/aircraft_source.h"

AircraftFolder::AircraftFolder()
{
    saved_ = g_ProgramFolder;
    g_ProgramFolder = (dir_.WidePath() + u"\\").c_str();
}

AircraftFolder::~AircraftFolder()
{
    // Each folder puts back what it saved, so nested ones must end in reverse order.
    g_ProgramFolder = saved_;
}

void AircraftFolder::Write(const std::string& name, const AirImage& image)
{
    const std::vector<uint8_t> bytes = WriteAir(image);
    WriteBytes(name, std::string(bytes.begin(), bytes.end()));
}

void AircraftFolder::WriteBytes(const std::string& name, const std::string& bytes)
{
    dir_.Write("aircraft/" + name + ".air", bytes);
}

std::string AircraftFolder::WriteSource(const std::string& source)
{
    AircraftSource s;
    std::string error;
    const std::string path = std::string(TARVEX_SOURCE_DIR) + "/data/aircraft/" + source + ".toml";
    EXPECT_TRUE(ReadAircraftSource(path, s, error)) << path << ": " << error;
    // The test folder holds no models: the shadow model stays out.
    s.image.SetText(air::ShadowModel, 16, "");
    Write(s.file, s.image);
    return s.file;
}

void TestAircraft::Load(const std::string& name)
{
    fm->Load(CWString(name.c_str()), 0);
}

void TestAircraft::PlaceOnGround()
{
    CRigidBody& b = fm->m_Body;
    b.m_Position = CVector3(0.0, fm->m_ContactHeight, 0.0);
    b.m_Velocity = CVector3();
    b.m_AngularVelocity = CVector3();
    b.Integrate(fm.get(), 0.0);
}

void TestAircraft::PlaceInFlight(double height, double speed)
{
    CRigidBody& b = fm->m_Body;
    b.m_Position = CVector3(0.0, height, 0.0);
    b.m_AngularVelocity = CVector3();
    b.Integrate(fm.get(), 0.0);
    // The first column of the orientation gives the nose direction, with height left out so that
    // the flight is level: with the nose along +x, speed 75 gives (75, 0, 0).
    b.m_Velocity = CVector3(b.m_Orientation.At(0, 0) * speed, 0.0, b.m_Orientation.At(2, 0) * speed);
    fm->m_Speed = speed;
}

void TestAircraft::Frame(double dt)
{
    // As the pilot controls set it every frame in the program: the braking
    // friction while the brakes are held, else the rolling friction. As the
    // user's aircraft with no keys: the autopilot flies only when the test
    // engages it.
    fm->m_GroundFriction = brakes ? fm->m_BrakingFriction : fm->m_RollingFriction;
    fm->Tick(nullptr, dt, 1);
}

void TestAircraft::Frames(int n, double dt)
{
    for (int i = 0; i < n; i++)
        Frame(dt);
}
