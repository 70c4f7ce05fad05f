// One navigation radio of an aircraft (NAV or ADF): the tuned station's
// position and data. The flight model holds five of them as plain records.
//
// A receiver knows no world: whoever tunes it hands it the navaids it may
// receive (the world's list, through CNavaidSource), and it copies the
// station it finds. Distances are world units, 900000 to the nautical mile;
// heights are converted to tens of feet (1600 world units each).
#pragma once

#include "platform/types.h"

class CFlightModel;

// A navaid as a receiver takes it: position (x and the map's second axis),
// kind (0 VOR, 1 NDB, 2 localiser), frequency (MHz, kHz for an NDB), the
// distance from the station to its glide-slope point, the back-course flag,
// the range in nautical miles, the glide angle and the course (radians).
struct NavStation {
    INT x = 0;
    INT y = 0;
    INT kind = 0;
    float frequency = 0.0f;
    INT glideSlopeOffset = 0;
    INT backCourse = 0;
    float range = 0.0f;
    float glideAngle = 0.0f;
    float course = 0.0f;
};

// The navaids a receiver can be tuned to, in list order.
class CNavaidSource {
public:
    virtual INT GetNavaidCount() const = 0;
    virtual NavStation GetNavaid(INT index) const = 0;

protected:
    ~CNavaidSource() = default;
};

class CNavReceiver {
public:
    CNavReceiver() = default;

    // Sets the frequency and looks the first navaid on it up in `navaids`
    // (frequencies equal to the hundredth). Found: takes its position and
    // data and returns 1. Not found, or no navaids: the range becomes 0 (no
    // signal) while the old station's kind and course stay; returns 0.
    INT Tune(double frequency, const CNavaidSource* navaids);
    void SetGlideAngle(double angle) { m_GlideAngle = angle; }

    // The receiver's answers for the aircraft of a flight model.
    // Bearing: atan2 of the aircraft's offset from the station (x over z)
    // plus a quarter turn, the convention every instrument and the stored
    // situations share.
    double Bearing(const CFlightModel* model) const;
    double DistanceNm(const CFlightModel* model) const;
    // The distance while the station is received, else 0.
    double DistanceNmInRange(const CFlightModel* model) const;
    double GetCourse() const;
    // The deviation from the course (radians) with the TO/FROM flag: 1 TO,
    // 0 FROM, -1 no signal (and 0 returned).
    double CourseDeviation(const CFlightModel* model);
    // The glide-slope functions use the TO/FROM flag of the last
    // CourseDeviation: call that first. Deviation: positive below the glide
    // path; altitude: the glide path's height above the glide-slope point
    // at the aircraft's distance from it, in tens of feet. Both 0 without a
    // signal.
    double GlideSlopeDeviation(const CFlightModel* model) const;
    double GlidePathAltitude(const CFlightModel* model) const;

    INT m_StationX = 0;
    INT m_StationY = 0;
    double m_Frequency = 0.0;
    double m_Range = 0.0;
    double m_GlideAngle = 0.0;
    double m_SelectedCourse = 0.785398175;
    double m_StationCourse = 0.0;
    INT m_ToFrom = -1;
    INT m_BackCourse = 0;
    INT m_GlideSlopeOffset = 0;
    INT m_StationKind = 0;

private:
    // The aircraft's offset (dx, body height, dz) from the glide-slope point.
    void GlideSlopeOffset(const CFlightModel* model, double& dx, double& height, double& dz) const;
};
