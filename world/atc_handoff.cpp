// Hand-offs between stations by distance, for the user aircraft and for
// traffic, the range test and new squawk codes.
#include <cstdint>

#include "core/frequency.h"
#include "flight/flight_model.h"
#include "platform/rand.h"
#include "world/atc_station.h"
#include "world/object3d.h"
#include "world/scenery_file.h"
#include "world/world.h"
#include "world/world_host.h"

namespace {

// Squared distance of the object to the airport, from the differences of
// their world coordinates shifted right by 16 (64-bit: far objects do not
// wrap).
int64_t ShiftedDistance2(const CObject3D* object, const ScnAirport* airport)
{
    // Both differences are taken before the shift. A gap of 3,276,800 world units becomes 50, and
    // its square 2500 lies inside kAtcNearRange; the two limits are the squares of 54 and 164.
    const int64_t dx = ((int64_t)object->m_x - airport->x) >> 16;
    const int64_t dz = ((int64_t)object->m_z - airport->z) >> 16;
    return dx * dx + dz * dz;
}

// An airport frequency of 0 never counts as tuned, whatever the radio is set to.
bool On(float frequency, float other)
{
    return other != 0.0f && FrequenciesEqual(frequency, other);
}

// Queues a hand-off unless the station already holds one of that kind for
// the aircraft: the callers ask every few seconds, the station speaks one
// message in six, so repeats would pile up without end.
bool QueueHandoff(CAtcStation* station, ScnAirport* from, CAtcStation* named, CObject3D* aircraft,
                  ScnAirport* destination, INT kind)
{
    // A null station queues nothing, so callers may pass on the result of a lookup that found
    // none. The same aircraft and kind are enough to refuse, even when the airports differ. The
    // user's path marks a hand-off pending only on a true result.
    if (!station || station->HasQueued(aircraft, kind))
        return false;
    station->m_Queue.AddTail(new CAtcMessage{from, named, aircraft, destination, kind, 0});
    return true;
}

} // namespace

int CAtcStation::IsInRange(const ScnAirport* airport, INT x, INT y, int nearRange)
{
    if (!airport)
        return 0;
    // The y parameter is matched with the airport's z. The differences are widened first so that
    // their squares do not overflow an INT.
    const int64_t dx = (int64_t)x - airport->x, dy = (int64_t)y - airport->z;
    return ((dy * dy) >> 15) + ((dx * dx) >> 15) < (nearRange ? kAtcNearRange : kAtcFarRange);
}

INT CAtcStation::NewSquawkCode()
{
    INT code;
    do {
        // Digits are appended from the left: 3, 0, 5, 1 give 3051. A draw of 7, 3, 1, 0 makes
        // 7310, which is too high, so all four are drawn again.
        code = 0;
        for (int i = 0; i < 4; ++i)
            code = code * 10 + (plat::rand() * 7) / 32767;
    } while (code > 7200);
    return code;
}

// The destination's bands are tried first and end the method: a shifted distance of 50 (2500)
// calls for the tower or multicom, 100 (10000) for the approach. At 200 (40000) the departure
// airport gets its turn.
void CAtcStation::UpdateUserHandoff(CFlightModel* model)
{
    if (!model || model->m_HandoffPending)
        return;
    CWorld* world = GetWorldHost().currentWorld();
    CObject3D* user = world ? world->m_pUserObject : nullptr;
    if (!user)
        return;
    ScnAirport* destination = model->m_pAtcAirports[0];
    ScnAirport* departure = model->m_pAtcAirports[1];
    if (destination) {
        const int64_t d2 = ShiftedDistance2(user, destination);
        // This band returns even when there is nothing to say, so an aircraft already on the tower
        // is not sent back to approach.
        if (d2 < kAtcNearRange) {
            if (destination->tower == 0.0f && destination->multicom == 0.0f)
                return;
            if (On(m_fFrequency, destination->tower) || On(m_fFrequency, destination->multicom))
                return;
            if (QueueHandoff(this, destination, this, user, destination, 16))
                model->SetHandoffPending();
            return;
        }
        if (d2 < kAtcFarRange) {
            if (destination->approx == 0.0f || On(m_fFrequency, destination->approx))
                return;
            if (QueueHandoff(this, destination, this, user, destination, 15))
                model->SetHandoffPending();
            return;
        }
    }
    if (departure && IsTower() && !IsMulticom() && ShiftedDistance2(user, departure) > kAtcNearRange &&
        departure->depart != 0.0f && !On(m_fFrequency, departure->depart)) {
        if (QueueHandoff(this, departure, this, user, departure, 17))
            model->SetHandoffPending();
    }
}

void CAtcStation::UpdateTrafficHandoff(CTrafficRadio* aircraft)
{
    if (!aircraft)
        return;
    CObject3D* object = aircraft->GetRadioObject();
    ScnAirport* destination = aircraft->GetDestination();
    ScnAirport* origin = aircraft->GetOrigin();
    if (!object || !destination)
        return;
    const int64_t d2 = ShiftedDistance2(object, destination);
    if (d2 < kAtcNearRange) {
        const float f = destination->tower != 0.0f ? destination->tower : destination->multicom;
        if (f == 0.0f)
            return;
        CAtcStation* next = FindStationByFrequency(f);
        // Equal pointers mean the aircraft is already there; two nulls (no station found, none
        // held) end here as well.
        if (next == aircraft->GetCurrentStation())
            return;
        // The farewell goes to the old station and the first call to the new one. If no station
        // was found, the call is dropped and the aircraft is left with none.
        QueueHandoff(this, destination, this, object, destination, 16);
        aircraft->SetCurrentStation(next);
        QueueHandoff(next, destination, next, object, destination, 14);
        return;
    }
    if (d2 >= kAtcFarRange) {
        // Until it is outside the origin's near range, an aircraft far from its destination keeps
        // its station.
        if (!origin || ShiftedDistance2(object, origin) <= kAtcNearRange || origin->depart == 0.0f)
            return;
        CAtcStation* next = FindStationByFrequency(origin->depart);
        if (next == aircraft->GetCurrentStation())
            return;
        if (!IsMulticom())
            QueueHandoff(this, origin, this, object, destination, 17);
        aircraft->SetCurrentStation(next);
        QueueHandoff(next, origin, next, object, destination, plat::rand() < 10001 ? 10 : 9);
        return;
    }
    if (destination->approx == 0.0f)
        return;
    CAtcStation* next = FindStationByFrequency(destination->approx);
    // Here a missing station ends the method before anything is queued, so the aircraft keeps the
    // one it has.
    if (!next || next == aircraft->GetCurrentStation())
        return;
    QueueHandoff(this, destination, this, object, destination, 15);
    aircraft->SetCurrentStation(next);
    QueueHandoff(next, destination, next, object, destination, 18);
}
