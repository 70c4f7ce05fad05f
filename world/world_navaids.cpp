// The world's navaids, converted one by one for a receiver.
#include "world/world_navaids.h"

#include "world/scenery_file.h"
#include "world/world.h"

// A null world, a missing list or a negative count all give 0, which GetNavaid relies on as its
// bounds check.
INT CWorldNavaids::GetNavaidCount() const
{
    return m_pWorld && m_pWorld->m_pNavaids && m_pWorld->m_nNavaids > 0 ? m_pWorld->m_nNavaids : 0;
}

// An index out of range yields a default-constructed station.
NavStation CWorldNavaids::GetNavaid(INT index) const
{
    NavStation s;
    if (index < 0 || index >= GetNavaidCount())
        return s;
    const ScnNavaid& n = m_pWorld->m_pNavaids[index];
    s.x = n.x;
    // The station's y is the world's z, the second horizontal axis.
    s.y = n.z;
    s.kind = n.kind;
    s.frequency = n.frequency;
    s.glideSlopeOffset = n.glideOffset;
    s.backCourse = n.backCourse;
    s.range = n.range;
    s.glideAngle = n.glideAngle;
    s.course = n.course;
    return s;
}
