// Slew mode: the keys and the view buttons move the user aircraft instead
// of flying it, by a step that grows while the same direction repeats.
#include "flight/flight_model.h"
#include "world/sim_view.h"
#include "world/world_host.h"

// Moves the user aircraft directly by changing its body position. Key presses and button taps both
// end in SlewMove, which shares the step and the last direction between them.
INT g_nSlewStep = 6000;
INT g_nLastSlewDirection = 0;

namespace {

constexpr INT kSlewStep = 6000;
constexpr INT kSlewStepLimit = 180000;

}  // namespace

void CSimView::SlewMove(int direction)
{
    CFlightModel* fm = GetUserFlightModel();
    if (!fm)
        return;
    const bool moves = direction == 1 || direction == 2 || direction == 3 || direction == 4 || direction == 6 ||
                       direction == 7;
    if (!moves)
        return;
    // The first move is 6000, the second in the same direction 12000, and from the thirtieth on it
    // stays at 180000. Two direction keys held together alternate, so each starts again at 6000.
    if (direction == g_nLastSlewDirection) {
        g_nSlewStep += kSlewStep;
        if (g_nSlewStep > kSlewStepLimit)
            g_nSlewStep = kSlewStepLimit;
    } else {
        g_nSlewStep = kSlewStep;
    }
    g_nLastSlewDirection = direction;
    CVector3& p = fm->m_Body.m_Position;
    switch (direction) {
    case 1: p.x += g_nSlewStep; break;
    case 2: p.x -= g_nSlewStep; break;
    case 3: p.z -= g_nSlewStep; break;
    case 4: p.z += g_nSlewStep; break;
    case 6: p.y += g_nSlewStep; break;
    case 7: p.y -= g_nSlewStep; break;
    default: break;
    }
    // Height is held at zero or above before the body is integrated with a zero time step.
    if (p.y < 0.0)
        p.y = 0.0;
    fm->m_Body.Integrate(fm, 0.0);
}

void CSimView::ProcessSlewKeys()
{
    WORD* pressed = GetWorldHost().pressedKeys();
    if (!pressed)
        return;
    static const struct {
        int action;
        int direction;
    } kKeys[] = {{38, 4}, {40, 3}, {39, 1}, {37, 2}, {107, 9}};
    // Every key that is down acts, so two keys move the aircraft diagonally within one tick.
    for (const auto& k : kKeys)
        if (pressed[k.action])
            SlewMove(k.direction);
    GetWorldHost().latchKeys();
}
