// What the Avionics dialog and the list windows share: the world's navaids
// by frequency, bearings in degrees, and tuning a receiver of the user
// aircraft to a station of the world.
#pragma once

#include "platform/types.h"

class CFlightModel;
class CNavReceiver;
class CWorld;
struct ScnNavaid;

// The first navaid of the world whose frequency is the same radio
// frequency (FrequenciesEqual), or null.
ScnNavaid* FindNavaidByFrequency(const CWorld* world, float frequency);
// Degrees in [0, 360) of an angle in radians; any finite value, however
// large, is wrapped at once.
float RadiansToDegrees360(float radians);
// An angle in degrees moved into [0, 360).
float AddTurnsWhileNegative(float degrees);
// Degrees from the user aircraft to the navaid.
float NavaidBearingDegrees(const CWorld* world, const ScnNavaid* navaid);
// Tunes the receiver to the frequency: the station data of the world's
// navaid on it, or no station at all.
void TuneReceiver(const CWorld* world, CNavReceiver& receiver, double frequency);
