// The ".air" writer: builds aircraft description files for the program
// folder and for tests. The header is kept as its 2468 bytes and filled by
// offset; the records that follow it are kept as their bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct AirPanel {
    std::array<uint8_t, 504> record{};
    std::vector<std::array<uint8_t, 64>> needles;
    std::vector<std::array<uint8_t, 68>> cards;
    std::vector<std::array<uint8_t, 72>> controls;
};

struct AirAuxElement {
    int16_t kind = 0;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    float p[5] = {0, 0, 0, 0, 0};
};

struct AirImage {
    enum { HeaderSize = 2468, Version = 258 };

    // A header with the version, the flap maximum 1.0 and nothing else.
    AirImage();

    void SetF32(int offset, float value);
    void SetI32(int offset, int32_t value);
    void SetI16(int offset, int16_t value);
    // Stores text in a field of `size` bytes; false when it does not fit
    // with its terminating zero.
    bool SetText(int offset, int size, const std::string& text);
    float GetF32(int offset) const;
    int32_t GetI32(int offset) const;

    std::array<uint8_t, HeaderSize> header{};
    std::vector<std::array<uint8_t, 52>> guns;
    std::vector<AirAuxElement> aux;
    std::vector<std::array<int32_t, 3>> programs[3];
    std::vector<AirPanel> panels;
};

// The file bytes: magic, header (with the counts of the records that follow
// set from the image), guns, auxiliary elements, programs, panels.
std::vector<uint8_t> WriteAir(const AirImage& image);

// Header offsets of the fields the aircraft sources name.
namespace air {
enum : int {
    EngineMaxThrust = 4,
    EnginePosition = 20,
    EngineAngleFlapsUp = 68,
    EngineAngleFlapsDown = 84,
    EngineTable = 100,
    EngineStopped = 500,
    EngineVerticalRef = 516,
    EngineLateralRef = 532,
    PanelCount = 552,
    EngineCount = 556,
    PropellerSpin = 560,
    ModelName = 628,
    SoundEngine = 692,
    SoundStall = 708,
    SoundGear = 724,
    SoundFlaps = 740,
    SoundCrash = 756,
    SoundTouch = 772,
    SoundHit = 788,
    SoundFire = 804,
    TowPlane = 820,
    ShadowModel = 836,
    Description = 852,
    SecondName = 1364,
    VisibilityCount = 1484,
    LaunchMode = 1488,
    GunCount = 1492,
    AuxCount = 1500,
    ModelOffsets = 1504,
    GearTravel = 1516,
    Inertia = 1520,
    WingIncidence = 1524,
    WingArm = 1528,
    Dihedral = 1532,
    CentreOfGravity = 1536,
    ReactionReduction = 1540,
    ElevatorReactionReduction = 1544,
    BellyContact = 1548,
    GroundPitchLimit = 1552,
    Size = 1556,
    TailArm = 1560,
    FinHeight = 1564,
    TailLiftSlope = 1568,
    FinSlope = 1572,
    WingX = 1576,
    FuelCapacity = 1580,
    FuelShare = 1584,
    TrimStep = 1588,
    ElevatorKeyRate = 1592,
    StallAngle = 1600,
    BaseDrag = 1604,
    VerticalDrag = 1608,
    LateralDrag = 1612,
    Mass = 1616,
    AileronKeyRate = 1620,
    GearUpDrag = 1628,
    UpdraftFactor = 1632,
    WingAirfoil = 1636,
    TailAirfoil = 1736,
    AileronRange = 1836,
    MaxRpm = 1840,
    IdleRpm = 1844,
    SelfCentring = 1848,
    ElevatorRange = 1852,
    ContactHeight = 1856,
    WindmillFactor = 1860,
    ElevatorNeutral = 1864,
    AutopilotA = 1868,
    AutopilotB = 1872,
    SpoolRate = 1876,
    RudderKeyRate = 1880,
    RudderRange = 1884,
    FlapDrag = 1896,
    FlapLift = 1900,
    FlapIncidence = 1904,
    FlapMin = 1908,
    FlapMax = 1912,
    AirbrakeDrag = 1916,
    AirbrakeLiftLoss = 1920,
    BrakingFriction = 1924,
    RollingFriction = 1928,
    RotorMastTilt = 1932,
    AirframeKind = 1936,
    AircraftType = 1940,
    AnimationChannels = 1944,
    AnimationCount = 2200,
    ParameterSets = 2204,
    SimpleModel = 2372,
    Seats = 2376,
    ThrottleLift = 2464,
};
} // namespace air
