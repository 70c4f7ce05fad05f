// Aircraft sources. Every scalar of the header has a readable name; the
// airfoil and engine tables, the engines, the autopilot parameter sets and
// the panel descriptions are tables of their own.
#include "tools/datagen/aircraft_source.h"

#include <cstring>

#include <toml++/toml.h>

namespace {

// Ties one key of the [airframe] table to the header offset its value goes to. The integer flag
// picks SetI32 over SetF32 and has to agree with the field's type, since the two forms differ in
// their bytes: 1 as a float is 0x3F800000.
struct Scalar {
    const char* name;
    int offset;
    bool integer;
};

// Header scalars by name, in header order.
constexpr Scalar kScalars[] = {
    {"propeller_spin", air::PropellerSpin, true},
    {"visibility_count", air::VisibilityCount, true},
    {"launch_mode", air::LaunchMode, true},
    {"gear_travel_ms", air::GearTravel, false},
    {"moment_of_inertia", air::Inertia, false},
    {"wing_incidence", air::WingIncidence, false},
    {"wing_arm", air::WingArm, false},
    {"dihedral", air::Dihedral, false},
    {"centre_of_gravity_x", air::CentreOfGravity, false},
    {"reaction_reduction", air::ReactionReduction, false},
    {"elevator_reaction_reduction", air::ElevatorReactionReduction, false},
    {"belly_contact_x", air::BellyContact, false},
    {"ground_pitch_limit", air::GroundPitchLimit, false},
    {"size", air::Size, false},
    {"tail_arm", air::TailArm, false},
    {"fin_height", air::FinHeight, false},
    {"tail_lift_slope", air::TailLiftSlope, false},
    {"fin_slope", air::FinSlope, false},
    {"wing_x", air::WingX, false},
    {"fuel_capacity", air::FuelCapacity, false},
    {"fuel_share", air::FuelShare, false},
    {"trim_step", air::TrimStep, false},
    {"elevator_key_rate", air::ElevatorKeyRate, false},
    {"stall_angle", air::StallAngle, false},
    {"base_drag", air::BaseDrag, false},
    {"vertical_drag", air::VerticalDrag, false},
    {"lateral_drag", air::LateralDrag, false},
    {"empty_mass", air::Mass, false},
    {"aileron_key_rate", air::AileronKeyRate, false},
    {"gear_up_drag", air::GearUpDrag, false},
    {"updraft_factor", air::UpdraftFactor, false},
    {"aileron_range", air::AileronRange, false},
    {"max_rpm", air::MaxRpm, false},
    {"idle_rpm", air::IdleRpm, false},
    {"self_centring", air::SelfCentring, false},
    {"elevator_range", air::ElevatorRange, false},
    {"contact_height", air::ContactHeight, false},
    {"windmill_factor", air::WindmillFactor, false},
    {"elevator_neutral", air::ElevatorNeutral, false},
    {"autopilot_a", air::AutopilotA, false},
    {"autopilot_b", air::AutopilotB, false},
    {"spool_rate", air::SpoolRate, false},
    {"rudder_key_rate", air::RudderKeyRate, false},
    {"rudder_range", air::RudderRange, false},
    {"flap_drag", air::FlapDrag, false},
    {"flap_lift", air::FlapLift, false},
    {"flap_incidence", air::FlapIncidence, false},
    {"flap_min", air::FlapMin, false},
    {"flap_max", air::FlapMax, false},
    {"airbrake_drag", air::AirbrakeDrag, false},
    {"airbrake_lift_loss", air::AirbrakeLiftLoss, false},
    {"braking_friction", air::BrakingFriction, false},
    {"rolling_friction", air::RollingFriction, false},
    {"rotor_mast_tilt", air::RotorMastTilt, false},
    {"airframe_kind", air::AirframeKind, true},
    {"aircraft_type", air::AircraftType, true},
    {"simple_model", air::SimpleModel, true},
    {"throttle_lift", air::ThrottleLift, false},
};

// A text key of the source and its field in the header. The size includes the terminating zero, so
// a 16-byte field holds at most 15 characters.
struct Text {
    const char* name;
    int offset;
    int size;
};

// These are keys at the top level of the source. The sizes follow from the offsets: model starts
// at 628 and takes 64 bytes, which ends at 692, where sound_engine begins.
constexpr Text kTexts[] = {
    {"model", air::ModelName, 64},          {"sound_engine", air::SoundEngine, 16},
    {"sound_stall", air::SoundStall, 16},   {"sound_gear", air::SoundGear, 16},
    {"sound_flaps", air::SoundFlaps, 16},   {"sound_crash", air::SoundCrash, 16},
    {"sound_touch", air::SoundTouch, 16},   {"sound_hit", air::SoundHit, 16},
    {"sound_fire", air::SoundFire, 16},     {"tow_plane", air::TowPlane, 16},
    {"shadow", air::ShadowModel, 16},       {"description", air::Description, 512},
    {"second_name", air::SecondName, 16},
};

// Stores a table of 100 bytes: three rows of 8 floats, 32 bytes a row, then the point count at
// offset 96. Point 3 of row 2 therefore lands at 64 + 12 = 76 bytes from the start. A missing
// table is not an error and leaves the header as it was; false comes back only for a row that is
// too long, with its name in the error.
bool Table(AirImage& image, const toml::table* t, int offset, const char* const rows[3], std::string& error)
{
    if (!t)
        return true;
    size_t count = 0;
    for (int r = 0; r < 3; r++) {
        const toml::array* a = (*t)[rows[r]].as_array();
        if (!a)
            continue;
        // A ninth float would spill into the next row, or from the last row into the count.
        if (a->size() > 8) {
            error = std::string(rows[r]) + ": more than 8 points";
            return false;
        }
        count = a->size();
        for (size_t k = 0; k < a->size(); k++)
            image.SetF32(offset + 32 * r + 4 * static_cast<int>(k), static_cast<float>((*a)[k].value_or(0.0)));
    }
    image.SetI32(offset + 96, static_cast<int32_t>(count));
    return true;
}

// Copies at most count numbers from an array. A short array fills only the leading elements, and a
// node that is no array changes nothing, so the caller sets the defaults in out beforehand.
void Floats(const toml::node_view<const toml::node> n, float* out, int count)
{
    if (const toml::array* a = n.as_array()) {
        for (int i = 0; i < count && static_cast<size_t>(i) < a->size(); i++)
            out[i] = static_cast<float>((*a)[static_cast<size_t>(i)].value_or(0.0));
    }
}

} // namespace

// Parses the TOML source and fills the header and record lists of out.image, which WriteAir can
// then turn into file bytes. On failure it returns false with a message in error; out may then be
// partly filled and should not be used. Absent optional keys mostly store zero or an empty text,
// whereas an absent airframe key keeps what the AirImage constructor set.
bool ReadAircraftSource(const std::string& path, AircraftSource& out, std::string& error)
{
    toml::table doc;
    try {
        doc = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        // A file that cannot be opened ends up here as well as one with a syntax error. At this
        // point out has not been touched.
        error = std::string(e.description());
        return false;
    }
    const toml::table& cdoc = doc;
    // Starting from a fresh object keeps guns, panels and program steps of an earlier read from
    // piling up, because the loops below append to the vectors.
    out = AircraftSource();
    out.file = cdoc["file"].value_or(std::string());
    if (out.file.empty()) {
        error = "no file name";
        return false;
    }
    AirImage& image = out.image;
    for (const Text& t : kTexts) {
        const std::string text = cdoc[t.name].value_or(std::string());
        if (!image.SetText(t.offset, t.size, text)) {
            error = std::string(t.name) + ": too long";
            return false;
        }
    }
    if (const toml::table* airframe = cdoc["airframe"].as_table()) {
        for (const auto& [key, value] : *airframe) {
            const Scalar* scalar = nullptr;
            for (const Scalar& s : kScalars) {
                if (key.str() == s.name)
                    scalar = &s;
            }
            // A misspelt scalar stops the read here instead of silently leaving its field at the
            // default.
            if (!scalar) {
                error = "unknown field " + std::string(key.str());
                return false;
            }
            if (scalar->integer)
                image.SetI32(scalar->offset, static_cast<int32_t>(value.value_or(int64_t{0})));
            else
                image.SetF32(scalar->offset, static_cast<float>(value.value_or(0.0)));
        }
    }
    static const char* const kAirfoilRows[3] = {"angle", "lift", "drag"};
    static const char* const kEngineRows[3] = {"power", "altitude", "fuel_flow"};
    // The tables lie back to back: the wing's 100 bytes from 1636 end at 1736, where the tail's
    // begin. Both use the same row names.
    if (!Table(image, cdoc["wing_airfoil"].as_table(), air::WingAirfoil, kAirfoilRows, error) ||
        !Table(image, cdoc["tail_airfoil"].as_table(), air::TailAirfoil, kAirfoilRows, error))
        return false;

    int engines = 0;
    if (const toml::array* list = cdoc["engine"].as_array()) {
        for (const toml::node& node : *list) {
            const toml::table* e = node.as_table();
            // The header has four slots for each engine field, so a fifth engine would overwrite
            // the field that follows. An entry that is not a table is refused with the same
            // message.
            if (!e || engines >= 4) {
                error = "at most 4 engines";
                return false;
            }
            const int i = engines++;
            image.SetF32(air::EngineMaxThrust + 4 * i, static_cast<float>((*e)["max_thrust"].value_or(0.0)));
            float position[3] = {0, 0, 0};
            Floats((*e)["position"], position, 3);
            // Positions are stored as three floats per engine, 12 bytes apart: the last coordinate
            // of engine 1 goes to 20 + 12 + 8 = 40.
            for (int c = 0; c < 3; c++)
                image.SetF32(air::EnginePosition + 12 * i + 4 * c, position[c]);
            image.SetF32(air::EngineAngleFlapsUp + 4 * i, static_cast<float>((*e)["angle_flaps_up"].value_or(0.0)));
            image.SetF32(air::EngineAngleFlapsDown + 4 * i, static_cast<float>((*e)["angle_flaps_down"].value_or(0.0)));
            image.SetI32(air::EngineStopped + 4 * i, static_cast<int32_t>((*e)["stopped"].value_or(int64_t{0})));
            image.SetF32(air::EngineVerticalRef + 4 * i, static_cast<float>((*e)["vertical_ref"].value_or(0.0)));
            image.SetF32(air::EngineLateralRef + 4 * i, static_cast<float>((*e)["lateral_ref"].value_or(0.0)));
            // Four tables of 100 bytes fill 100 to 499, right up to EngineStopped at 500.
            if (!Table(image, (*e)["table"].as_table(), air::EngineTable + 100 * i, kEngineRows, error))
                return false;
        }
    }
    // Engines live in the header and have no vector in the image, so their number is set here. It
    // stays 0 when the source has no engine array.
    image.SetI32(air::EngineCount, engines);

    if (const toml::array* sets = cdoc["autopilot"].as_array()) {
        // Three sets of 56 bytes from 2204 end at 2372, where SimpleModel starts, and
        // image.programs also has three elements.
        if (sets->size() > 3) {
            error = "at most 3 autopilot sets";
            return false;
        }
        // Fields of a set at their offsets.
        static const std::pair<const char*, int> kSetFields[] = {
            {"p4", 4},  {"h1", 8},  {"h2", 12}, {"h3", 16}, {"g1", 20}, {"g2", 24},
            {"g3", 28}, {"p1", 32}, {"vs", 36}, {"p2", 40}, {"p3", 44}};
        for (size_t k = 0; k < sets->size(); k++) {
            const toml::table* s = (*sets)[k].as_table();
            // A skipped entry still uses up its index, so the sets after it keep their places.
            if (!s)
                continue;
            const int base = air::ParameterSets + 56 * static_cast<int>(k);
            image.SetI32(base, static_cast<int32_t>((*s)["mode"].value_or(int64_t{0})));
            for (const auto& [name, offset] : kSetFields)
                image.SetF32(base + offset, static_cast<float>((*s)[name].value_or(0.0)));
            // The set's program: [type, a, b] per step, a and b stored as
            // floats (the tow plane's circuit of set 2).
            if (const toml::array* steps = (*s)["program"].as_array()) {
                for (const toml::node& node : *steps) {
                    const toml::array* step = node.as_array();
                    if (!step || step->size() != 3) {
                        error = "a program step is [type, a, b]";
                        return false;
                    }
                    std::array<int32_t, 3> entry{};
                    entry[0] = static_cast<int32_t>((*step)[0].value_or(int64_t{0}));
                    for (size_t w = 1; w < 3; w++) {
                        const float f = static_cast<float>((*step)[w].value_or(0.0));
                        // The entry holds 32-bit integers, so the float's bits are copied
                        // unchanged rather than converted: 1.0 is kept as 0x3F800000, not as 1.
                        std::memcpy(&entry[w], &f, sizeof f);
                    }
                    image.programs[k].push_back(entry);
                }
            }
        }
    }
    // Guns: [[gun]] with period_ms (between shots) and range_ms (the
    // projectile's lifetime; 0 or less: 5000 ms).
    if (const toml::array* guns = cdoc["gun"].as_array()) {
        for (const toml::node& node : *guns) {
            const toml::table* g = node.as_table();
            if (!g)
                continue;
            std::array<uint8_t, 52> record{};
            const uint32_t period = static_cast<uint32_t>((*g)["period_ms"].value_or(int64_t{0}));
            const int32_t range = static_cast<int32_t>((*g)["range_ms"].value_or(int64_t{0}));
            // Shifting writes the lowest byte first whatever the host's byte order. A period of
            // 300 is 0x12C and gives 2C 01 00 00 at bytes 32 to 35. The range is shifted as
            // unsigned, so -1 becomes four FF bytes.
            for (int b = 0; b < 4; b++) {
                record[static_cast<size_t>(32 + b)] = static_cast<uint8_t>(period >> (8 * b));
                record[static_cast<size_t>(40 + b)] = static_cast<uint8_t>(static_cast<uint32_t>(range) >> (8 * b));
            }
            image.guns.push_back(record);
        }
    }
    if (const toml::array* panels = cdoc["panel"].as_array()) {
        for (const toml::node& node : *panels) {
            const toml::table* p = node.as_table();
            if (!p)
                continue;
            AirPanel panel;
            const int32_t kind = static_cast<int32_t>((*p)["kind"].value_or(int64_t{0}));
            // The kind takes the first four bytes of the panel record, lowest byte first; the name
            // follows from byte 4.
            for (int b = 0; b < 4; b++)
                panel.record[static_cast<size_t>(b)] = static_cast<uint8_t>(static_cast<uint32_t>(kind) >> (8 * b));
            const std::string bitmap = (*p)["bitmap"].value_or(std::string());
            // With at most 79 characters the name ends by byte 82, and the zeroed record supplies
            // its terminating zero.
            if (bitmap.size() >= 80) {
                error = "panel bitmap name too long";
                return false;
            }
            std::copy(bitmap.begin(), bitmap.end(), panel.record.begin() + 4);
            image.panels.push_back(panel);
        }
    }
    return true;
}
