// Loading an aircraft description into the flight model, in the file's
// order of use.
#include <cstring>

#include "core/datafile.h"
#include "core/settings_defaults.h"
#include "flight/air_file.h"
#include "flight/engines.h"
#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "render/model.h"

namespace {

// Builds the value from single bytes, lowest first, so neither the alignment of p nor the host's
// byte order matters. The casts come before the shifts because a top byte of 0x80 or more would
// overflow a signed int.
uint32_t Le32(const BYTE* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

float F32At(const BYTE* p)
{
    // The bits are copied rather than read through a cast pointer, which the aliasing rules
    // forbid. Bytes 00 00 80 3F give 0x3F800000, which is 1.0.
    const uint32_t bits = Le32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A table takes 100 bytes: three columns 32 bytes apart, then the entry count at 96. For the table
// at 1636 the lifts start at 1668, the drags at 1700 and the count is at 1732, so the next table
// can begin at 1736.
void ReadAirfoil(const CAirFile& file, int offset, AirfoilTable& out)
{
    out.reserved[0] = out.reserved[1] = 0;
    for (int k = 0; k < AirfoilTable::MaxEntries; k++) {
        out.angle[k] = file.F32(offset + 4 * k);
        out.lift[k] = file.F32(offset + 32 + 4 * k);
        out.drag[k] = file.F32(offset + 64 + 4 * k);
    }
    out.count = file.I32(offset + 96);
}

void ReadEngineTable(const CAirFile& file, int offset, EngineTable& out)
{
    for (int k = 0; k < EngineTable::MaxEntries; k++) {
        out.power[k] = file.F32(offset + 4 * k);
        out.altitude[k] = file.F32(offset + 32 + 4 * k);
        out.fuelFlow[k] = file.F32(offset + 64 + 4 * k);
    }
    out.count = file.I32(offset + 96);
}

CWString HeaderText(const CAirFile& file, int offset)
{
    return CWString(file.Text(offset));
}

// A zero in the file means that the value was not given, so a real zero cannot be asked for
// through this helper. With a fallback of 20.0, a stored 0.0 gives 20.0 while 0.5 stays 0.5.
double OrDefault(float value, double fallback)
{
    return value == 0.0f ? fallback : static_cast<double>(value);
}

} // namespace

// Old elements are freed first, then come the header fields, guns, tables and force elements, and
// the autopilot parameters last. Freeing has to stay ahead of the allocations, because the
// pointers overwritten below would otherwise leak what an earlier load left.
INT CFlightModel::Load(const CWString& name, INT withPanel)
{
    const CWString path = g_ProgramFolder + u"aircraft\\" + name + u".air";
    FreeElements();
    // The user aircraft's image stays filled for its panel; every other
    // aircraft (tow plane, computer pilots) reads into an image of its own
    // so that the panel keeps its descriptions.
    CAirFile local;
    CAirFile& file = withPanel ? g_AirFile : local;
    file.Read(path);

    // Copied before the loop clears parts of the image, so bytes 48 and 49 of a set survive in the
    // model's copy, while bytes 52 to 55 are cleared in both.
    std::memcpy(m_AutopilotSets, file.m_Header + CAirFile::ParameterSetOffset, sizeof m_AutopilotSets);
    for (int k = 0; k < 3; k++) {
        m_AutopilotPrograms[k].RemoveAll();
        const int n = file.m_Programs[k].GetSize();
        m_AutopilotPrograms[k].SetSize(n);
        for (int e = 0; e < n; e++)
            m_AutopilotPrograms[k][e] = file.m_Programs[k][e];
        file.m_Programs[k].RemoveAll();
        BYTE* set = file.m_Header + CAirFile::ParameterSetOffset + CAirFile::ParameterSetSize * k;
        std::memset(set + 48, 0, 2);
        std::memset(set + 52, 0, 4);
        std::memset(m_AutopilotSets[k].bytes + 52, 0, 4);
    }

    m_Name = name;
    m_Crashed = 0;
    m_Description = HeaderText(file, 852);
    m_nAircraftType = file.I32(1940);

    m_MomentOfInertia = file.F32(1520);
    m_GroundFriction = 1.0;
    m_WingIncidence = file.F32(1524);
    m_WingArm = file.F32(1528);
    // The sign is turned round here and for the tail arm: a stored arm of 5.0 becomes -5.0, the
    // form of the default m_TailArm.
    m_Dihedral = -static_cast<double>(file.F32(1532));
    m_SizeValue = file.F32(1556) * 0.7;
    m_CentreOfGravityX = file.F32(1536);
    m_BellyContactX = file.F32(1548);
    m_UpdraftFactor = OrDefault(file.F32(1632), 0.12);
    // Both x values must have been read by now. The defaults, 0.102 against 0.1, give 1, which is
    // also the flag's default.
    m_TailContact = m_BellyContactX > m_CentreOfGravityX ? 1 : 0;
    for (int i = 0; i < 3; i++)
        m_ModelOffsets[i] = file.I32(1504 + 4 * i);
    m_GroundPitchLimit = file.F32(1552);
    m_TailArm = -static_cast<double>(file.F32(1560));
    m_LaunchMode = file.I32(1488);
    m_FinHeight = file.F32(1564);
    m_WingX = file.F32(1576);
    m_TrimStep = file.F32(1588);
    m_ElevatorKeyRate = file.F32(1592);
    m_StallAngle = file.F32(1600);
    m_BaseDrag = file.F32(1604);
    m_VerticalDrag = file.F32(1608);
    m_LateralDrag = file.F32(1612);
    m_AileronKeyRate = file.F32(1620);
    m_FuelCapacity = file.F32(1580);
    m_Fuel = m_FuelCapacity;
    m_FuelShare = file.F32(1584);
    m_AileronRange = file.F32(1836);
    m_GearTravelTime = file.F32(1516);
    m_SpoolRate = file.F32(1876);
    std::memcpy(m_ModelName, file.m_Header + 628, sizeof m_ModelName - 1);
    m_ModelName[sizeof m_ModelName - 1] = 0;
    m_EmptyMass = file.F32(1616);
    m_BrakingFriction = OrDefault(file.F32(1924), 20.0);
    m_RotorMastTilt = file.F32(1932);
    m_RollingFriction = OrDefault(file.F32(1928), 1.0);
    m_MaxRpm = file.F32(1840);
    m_IdleRpm = file.F32(1844);
    m_RudderRange = file.F32(1884);
    m_RudderKeyRate = file.F32(1880);

    const INT engines = file.I32(556);
    // The file's count may be lower or higher than the number of slots, so both limits are tested.
    // Engine 1 takes its position from 32, 36 and 40 and its thrust from 8; slots past the count
    // keep their former values.
    for (int i = 0; i < engines && i < MaxEngines; i++) {
        m_EnginePosition[i] = CVector3(file.F32(20 + 12 * i), file.F32(24 + 12 * i), file.F32(28 + 12 * i));
        m_MaxThrust[i] = file.F32(4 + 4 * i);
        m_ThrustAngleFlapsDown[i] = file.F32(84 + 4 * i);
        m_ThrustAngleFlapsUp[i] = file.F32(68 + 4 * i);
        m_EngineStopped[i] = file.I32(500 + 4 * i);
        m_EngineVerticalRef = file.F32(516 + 4 * i);
        m_EngineLateralRef = file.F32(532 + 4 * i);
    }
    m_GearUpDrag = file.F32(1628);
    m_nEngines = engines;
    m_PropellerSpinStep = file.I32(560);
    m_SelfCentringRate = file.F32(1848) * 0.2;
    m_TailLiftSlope = file.F32(1568) * 3.0f;
    m_FinSlope = file.F32(1572) * 2.0f;

    // A reload replaces the guns: they do not pile up.
    m_Guns.RemoveAll();
    for (int g = 0; g < file.GetGunCount(); g++) {
        CGunRecord record;
        std::memcpy(record.bytes, &file.m_Guns[static_cast<size_t>(g) * CAirFile::GunSize], sizeof record.bytes);
        m_Guns.Add(record);
    }

    m_SimpleModel = file.I32(2372);
    m_ElevatorRange = file.F32(1852);
    m_ContactHeight = file.F32(1856);
    m_WindmillFactor = file.F32(1860);
    m_Body.m_Orientation.Transposed(m_Body.m_Transposed);
    m_ElevatorNeutral = file.F32(1864);
    m_AutopilotParamA = file.F32(1868);
    m_AutopilotParamB = file.F32(1872);
    m_Elevator = file.F32(1864);
    m_ReactionReduction = file.F32(1540);
    m_ElevatorReactionReduction = file.F32(1544);
    m_ThrottleLiftFactor = file.F32(2464);
    std::memcpy(m_Seats, file.m_Header + 2376, sizeof m_Seats);
    std::memcpy(m_Body.m_AnimationChannels, file.m_Header + 1944, sizeof m_Body.m_AnimationChannels);
    m_Body.m_nAnimationChannels = file.I32(2200);
    m_Body.m_nVisibilityRecords = file.I32(1484);
    m_AirframeKind = file.I32(1936);
    std::memcpy(m_Body.m_VisibilityRecords, file.m_Header + 1388, sizeof m_Body.m_VisibilityRecords);

    m_Flaps = m_FlapTarget = m_MeanThrottle = m_Airbrake = 0.0;
    m_AirbrakeDrag = file.F32(1916);
    m_AirbrakeLiftLoss = file.F32(1920);
    m_FlapMin = file.F32(1908);
    m_FlapMax = OrDefault(file.F32(1912), 1.0);
    m_FlapDrag = file.F32(1896);
    m_FlapIncidenceFactor = file.F32(1904);
    m_FlapLiftFactor = file.F32(1900);

    m_pShadowModel = file.Text(836)[0] ? GetModel(file.Name(836, 16)) : nullptr;

    // Only in this branch is file the shared g_AirFile, so the pointer handed to the host stays
    // valid after the call; the local image is gone on return.
    if (withPanel) {
        GetFlightHost().setPanel(this, &g_AirFile);
        // The header lists the sounds in another order than the fields.
        struct SoundSlot {
            int field;
            int offset;
            const WCHAR* fallback;
        };
        static const SoundSlot kSlots[] = {
            {SoundEngine, 692, u"ENGINE"}, {SoundStall, 708, u"STALL"}, {SoundGear, 724, u"GEAR"},
            {SoundCrash, 756, u"CRASH"},   {SoundTouch, 772, u"TOUCH"}, {SoundHit, 788, u"HIT"},
            {SoundFire, 804, u"FIRE"}};
        for (const SoundSlot& slot : kSlots)
            m_SoundNames[slot.field] = file.Text(slot.offset)[0] ? file.Name(slot.offset, 16) : CWString(slot.fallback);
        // Flaps have no fallback: a blank entry leaves the name that is already set, which is
        // FLAPS after construction.
        if (file.Text(740)[0])
            m_SoundNames[SoundFlaps] = file.Name(740, 16);
        GetFlightHost().loadSounds(this);
        GetFlightHost().panelChanged();
    }
    m_TowPlaneName = HeaderText(file, 820);
    m_SecondName = HeaderText(file, 1364);

    // Each slot gets a table of its own, even where two are filled from the same offset, because
    // FreeElements deletes every slot and a shared table would be deleted twice.
    for (AirfoilTable*& table : m_pAirfoils)
        table = new AirfoilTable;
    ReadAirfoil(file, 1636, *m_pAirfoils[0]);
    ReadAirfoil(file, 1636, *m_pAirfoils[1]);
    ReadAirfoil(file, 1736, *m_pAirfoils[2]);
    ReadAirfoil(file, 1736, *m_pAirfoils[3]);
    // The tables follow each other without a gap: engine 3 reads 400 to 499, just below the
    // stopped flags at 500.
    for (int i = 0; i < engines && i < MaxEngines; i++) {
        m_pEngineTables[i] = new EngineTable;
        ReadEngineTable(file, 100 + 100 * i, *m_pEngineTables[i]);
    }

    m_Body.m_Registration = GetFlightHost().readSettingString(SETTING_MISC_MAT);
    m_Adf.m_Frequency = 190.0;
    for (CNavReceiver& nav : m_Nav)
        nav.m_Frequency = 108.0;

    // For a simple model neither builder runs, so only the auxiliary elements below are added.
    if (!m_SimpleModel) {
        if (m_AirframeKind == 0)
            BuildDefaultElements();
        else
            BuildRotorElements();
    }
    for (int a = 0; a < file.GetAuxCount(); a++) {
        const BYTE* r = &file.m_AuxElements[static_cast<size_t>(a) * CAirFile::AuxSize];
        // The list holds bare pointers that FreeElements deletes. In a record the kind is a signed
        // 16-bit number at byte 16, and the five parameters start at 44, 48, 52, 56 and 60.
        CAuxiliaryElement* e = new CAuxiliaryElement;
        e->m_Position = CVector3(F32At(r + 20), F32At(r + 24), F32At(r + 28));
        e->m_Direction = CVector3(F32At(r + 32), F32At(r + 36), F32At(r + 40));
        e->m_Kind = static_cast<SHORT>(r[16] | (r[17] << 8));
        for (int p = 0; p < 5; p++)
            e->m_P[p] = F32At(r + 44 + 4 * p);
        m_AuxElements.Add(e);
    }
    m_pTowHook = nullptr;
    m_HookTension = 0.0;
    // Has to follow the copying of the sets; without it the autopilot would go on with the
    // parameters it was given before the load.
    SelectAutopilotParameters(0);
    return 1;
}
