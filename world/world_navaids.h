// The world's navaid list as the receivers take it: NAV and ADF knobs, the
// Avionics dialog and the autopilot hand it to CNavReceiver::Tune.
#pragma once

#include "flight/nav_receiver.h"

class CWorld;

class CWorldNavaids : public CNavaidSource {
public:
    // A null world has no navaids.
    explicit CWorldNavaids(const CWorld* world) : m_pWorld(world) {}
    INT GetNavaidCount() const override;
    NavStation GetNavaid(INT index) const override;

private:
    const CWorld* m_pWorld;
};
