// CFlightModel::WriteState and CFlightModel::ReadState: the flight state
// record, one stream call per field, in the record's order.
#include "flight/flight_state.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/stream.h"
#include "flight/flight_model.h"

static_assert(std::endian::native == std::endian::little, "the record is stored as the host lays its numbers out");

namespace {

enum class Kind { Doubles, Ints };

struct Field {
    void* data;
    DWORD size;
    Kind kind;
};

// The receiver's 64 bytes: station x and y, five doubles, four integers.
void AddReceiver(Field*& out, CNavReceiver& r)
{
    *out++ = {&r.m_StationX, 4, Kind::Ints};
    *out++ = {&r.m_StationY, 4, Kind::Ints};
    // Frequency, range, glide angle, selected course, station course.
    static_assert(sizeof(double) == 8);
    *out++ = {&r.m_Frequency, 8, Kind::Doubles};
    *out++ = {&r.m_Range, 8, Kind::Doubles};
    *out++ = {&r.m_GlideAngle, 8, Kind::Doubles};
    *out++ = {&r.m_SelectedCourse, 8, Kind::Doubles};
    *out++ = {&r.m_StationCourse, 8, Kind::Doubles};
    *out++ = {&r.m_ToFrom, 4, Kind::Ints};
    *out++ = {&r.m_BackCourse, 4, Kind::Ints};
    *out++ = {&r.m_GlideSlopeOffset, 4, Kind::Ints};
    *out++ = {&r.m_StationKind, 4, Kind::Ints};
}
constexpr size_t kFieldsPerReceiver = 11;
constexpr size_t kMaxFields = 32 + 5 * kFieldsPerReceiver;

// The record's fields of a flight model, in the record's order; returns the
// count.
size_t StateFields(CFlightModel& m, Field* fields)
{
    Field* f = fields;
    CRigidBody& b = m.m_Body;
    *f++ = {&b.m_Velocity, 24, Kind::Doubles};
    *f++ = {&b.m_AngularVelocity, 24, Kind::Doubles};
    *f++ = {&b.m_Position, 24, Kind::Doubles};
    *f++ = {&b.m_PreviousPosition, 24, Kind::Doubles};
    for (CNavReceiver& r : m.m_Nav)
        AddReceiver(f, r);
    AddReceiver(f, m.m_Adf);
    *f++ = {&b.m_PreviousAltitude, 8, Kind::Doubles};
    *f++ = {&b.m_Dt, 8, Kind::Doubles};
    *f++ = {&m.m_AirflowDirection, 24, Kind::Doubles};
    *f++ = {b.m_Orientation.m, 72, Kind::Doubles};
    *f++ = {b.m_Transposed.m, 72, Kind::Doubles};
    *f++ = {&b.m_Bank, 8, Kind::Doubles};
    *f++ = {&b.m_Pitch, 8, Kind::Doubles};
    *f++ = {&b.m_Heading, 8, Kind::Doubles};
    *f++ = {&m.m_PreviousRpm, 8, Kind::Doubles};
    *f++ = {&m.m_WindmillFactor, 8, Kind::Doubles};
    *f++ = {&m.m_Elevator, 8, Kind::Doubles};
    *f++ = {&m.m_ElevatorNeutral, 8, Kind::Doubles};
    *f++ = {&m.m_Rudder, 8, Kind::Doubles};
    *f++ = {&m.m_Aileron, 8, Kind::Doubles};
    *f++ = {&m.m_Flaps, 8, Kind::Doubles};
    *f++ = {&m.m_Speed, 8, Kind::Doubles};
    *f++ = {&m.m_StateWord, 8, Kind::Doubles};
    *f++ = {&m.m_GearDownCommand, 4, Kind::Ints};
    *f++ = {&m.m_StylusYoke, 4, Kind::Ints};
    *f++ = {&m.m_Lights, 4, Kind::Ints};
    *f++ = {&m.m_Strobes, 4, Kind::Ints};
    *f++ = {m.m_CommandedThrottle, 32, Kind::Doubles};
    *f++ = {m.m_Throttle, 32, Kind::Doubles};
    *f++ = {m.m_Thrust, 32, Kind::Doubles};
    *f++ = {&m.m_ComFrequency, 8, Kind::Doubles};
    return static_cast<size_t>(f - fields);
}

// The field layout alone, worked out once from a flight model of no
// aircraft: the offset and kind of every field.
struct Layout {
    size_t count = 0;
    size_t offset[kMaxFields] = {};
    DWORD size[kMaxFields] = {};
    Kind kind[kMaxFields] = {};
};

const Layout& RecordLayout()
{
    static const Layout layout = [] {
        Layout l;
        CFlightModel model(nullptr);
        Field fields[kMaxFields];
        l.count = StateFields(model, fields);
        size_t at = 0;
        for (size_t i = 0; i < l.count; ++i) {
            l.offset[i] = at;
            l.size[i] = fields[i].size;
            l.kind[i] = fields[i].kind;
            at += fields[i].size;
        }
        return l;
    }();
    return layout;
}

} // namespace

int CFlightModel::WriteState(CFileStream& stream)
{
    Field fields[kMaxFields];
    const size_t n = StateFields(*this, fields);
    int ok = 1;
    for (size_t i = 0; i < n; ++i)
        if (!stream.Write(fields[i].data, fields[i].size))
            ok = 0;
    return ok;
}

void CFlightModel::ReadState(CFileStream& stream)
{
    Field fields[kMaxFields];
    const size_t n = StateFields(*this, fields);
    for (size_t i = 0; i < n; ++i) {
        stream.Read(fields[i].data, fields[i].size);
        if (fields[i].data == &m_PreviousRpm)
            m_PreviousRpm = 0.0;
    }
    SetComFrequency(m_ComFrequency);
    // The derived state as a step of no time leaves it: previous position
    // and altitude, ground height, dt 0, the transpose, the owner's matrix
    // and position, the three angles.
    m_Body.Integrate(this, 0.0);
}

int FlightStateIsFinite(const BYTE* record)
{
    const Layout& l = RecordLayout();
    for (size_t i = 0; i < l.count; ++i) {
        if (l.kind[i] != Kind::Doubles)
            continue;
        for (DWORD k = 0; k < l.size[i]; k += 8) {
            double v;
            std::memcpy(&v, record + l.offset[i] + k, 8);
            if (!std::isfinite(v))
                return 0;
        }
    }
    return 1;
}
