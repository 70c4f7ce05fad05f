// Pilot controls: the main window's key actions become control inputs,
// trims, engine, gear, flap, light and autopilot settings and view changes.
// An action is down when its pressed flag is set; the handler latches the
// flags at its end.
#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "render/placement.h"

namespace {

// Action codes of the key maps.
enum : int {
    // The values index the host's pressed and held arrays directly, so changing one makes the
    // action read another flag.
    kBack = 16,
    kFire = 32,
    kTrimDown = 35,
    kTrimUp = 36,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kZero = 48,
    kVsUp = 49,
    kVsDown = 50,
    kAutopilot = 65,
    kBrakes = 66,
    kRudderRight = 67,
    kCutEngine = 69,
    kFlapsDown = 70,
    kGear = 71,
    kAutopilotHdg = 72,
    kNextEnemy = 73,
    kAutopilotAlt = 74,
    kCutRope = 75,
    kLights = 76,
    kAirbrakes = 77,
    kAutopilotNav = 78,
    kStrobes = 79,
    kResetSituation = 81,
    kSmoke = 82,
    kSetView = 83,
    kTalkAtc = 84,
    kMovePanel = 85,
    kFlapsUp = 86,
    kTuneCom = 87,
    kRudderCentre = 88,
    kVario = 89,
    kRudderLeft = 90,
    kViewButton5 = 106,
    kPowerDown = 107,
    kPowerUp = 109,
    kSwitchTarget = 116,
};

constexpr UINT kTuneComCommand = 32789;
constexpr UINT kTalkAtcCommand = 32790;
constexpr UINT kReloadSituationMessage = 0x721;

// Shared by every debounced action, and the gear key's one toggle per press.
DWORD g_DebounceTick = 0;
INT g_GearLatch = 0;

// Moves value toward target by step, not past it.
double Centre(double value, double target, double step)
{
    // With target 0 and step 0.2, 0.5 goes to 0.3, 0.1 and then exactly 0. A value already on
    // target takes the else branch and is clamped straight back. The step must not be negative.
    if (value > target) {
        value -= step;
        if (value < target)
            value = target;
    } else {
        value += step;
        if (value > target)
            value = target;
    }
    return value;
}

// The view buttons the keys press while Back is held.
void ViewButton(CFlightView* view, int button)
{
    if (view)
        view->OnViewButton(button);
}

} // namespace

// The debounce state belongs to this source file, not to a flight model, so it outlives any one
// model and has to be cleared explicitly.
void ResetKeyDebounce()
{
    g_DebounceTick = 0;
    g_GearLatch = 0;
}

// Tick calls this before the autopilot and before it works out the control ratios, so input acts
// in the same frame. s is the frame time divided by 56 and scales the stick and rudder motion;
// throttle, trim, flap and vertical speed steps are fixed amounts per call.
void CFlightModel::HandleKeys(CFlightView* view, double s)
{
    WORD* pressed = GetFlightHost().pressedKeys();
    WORD* held = GetFlightHost().heldKeys();
    if (!pressed || !held)
        return;
    auto down = [pressed](int code) { return pressed[code] != 0; };
    // A successful test restarts the interval shared by all debounced actions: after the lights
    // toggle, the strobes key is ignored for 600 ms too. Call it last in a condition, since it has
    // this side effect. The unsigned subtraction stays right when the tick count wraps.
    auto debounced = [&](int code) {
        if (!down(code) || GetTickCount() - g_DebounceTick <= 600)
            return false;
        g_DebounceTick = GetTickCount();
        return true;
    };
    // While this is down, the arrow and power keys press view buttons instead of moving controls.
    const bool back = down(kBack);
    bool elevatorKey = false, aileronKey = false, rudderKey = false;

    if (debounced(kSetView)) {
        if (view) {
            view->SetViewMode(view->GetViewMode() + 1);
            if (view->GetViewMode() > 5)
                view->SetViewMode(0);
        }
    }
    // The stylus sets positions outright, as fractions of the range: 0.5 with range 10 and neutral
    // 2 puts the elevator at 7. Arrow keys handled below still add to that, and the two flags keep
    // the centring off.
    if (m_StylusYoke) {
        m_Elevator = m_StylusElevator * m_ElevatorRange + m_ElevatorNeutral;
        m_Aileron = m_StylusAileron * m_AileronRange;
        elevatorKey = aileronKey = true;
    }
    if (down(kUp)) {
        if (back)
            ViewButton(view, 3);
        else {
            m_Elevator += m_ElevatorKeyRate * s;
            elevatorKey = true;
        }
    }
    if (down(kDown)) {
        if (back)
            ViewButton(view, 4);
        else {
            m_Elevator -= m_ElevatorKeyRate * s;
            elevatorKey = true;
        }
    }
    if (down(kLeft)) {
        if (back)
            ViewButton(view, 1);
        else {
            m_Aileron += m_AileronKeyRate * s;
            aileronKey = true;
        }
    }
    if (down(kRight)) {
        if (back)
            ViewButton(view, 2);
        else {
            m_Aileron -= m_AileronKeyRate * s;
            aileronKey = true;
        }
    }
    m_GunsFiring = down(kFire) ? 1 : 0;
    if (down(kRudderLeft)) {
        m_Rudder += m_RudderKeyRate * s;
        rudderKey = true;
    }
    if (debounced(kSmoke) && m_Body.m_pOwner)
        m_Body.m_pOwner->SetSmokeTrail(!m_Body.m_pOwner->GetSmokeTrail());
    // Sits between the two rudder keys, so it cancels a left input of this frame while a right
    // input still adds to zero.
    if (down(kRudderCentre))
        m_Rudder = 0.0;
    if (down(kRudderRight)) {
        m_Rudder -= m_RudderKeyRate * s;
        rudderKey = true;
    }
    // Aileron and rudder are limited here, but the elevator only at the end, because the trim keys
    // below can still move its neutral point.
    if (m_Aileron > m_AileronRange)
        m_Aileron = m_AileronRange;
    if (m_Aileron < -m_AileronRange)
        m_Aileron = -m_AileronRange;
    if (m_Rudder > m_RudderRange)
        m_Rudder = m_RudderRange;
    if (m_Rudder < -m_RudderRange)
        m_Rudder = -m_RudderRange;
    if (down(kPowerUp)) {
        if (back)
            ViewButton(view, 6);
        else {
            // Runs over all MaxEngines slots, whatever number of engines the aircraft has. A
            // throttle of 98 becomes 103 and is cut to 100.
            for (int i = 0; i < MaxEngines; i++) {
                m_CommandedThrottle[i] += 5.0;
                if (m_CommandedThrottle[i] > 100.0)
                    m_CommandedThrottle[i] = 100.0;
            }
            GetFlightHost().panelChanged();
        }
    }
    if (down(kViewButton5))
        ViewButton(view, 5);
    if (down(kPowerDown)) {
        if (back)
            ViewButton(view, 7);
        else {
            for (int i = 0; i < MaxEngines; i++) {
                m_CommandedThrottle[i] -= 5.0;
                if (m_CommandedThrottle[i] < 0.0)
                    m_CommandedThrottle[i] = 0.0;
            }
            GetFlightHost().panelChanged();
        }
    }
    if (down(kTrimUp)) {
        // Trim shifts the point the elevator centres on, and its limits move along with it.
        m_ElevatorNeutral += m_TrimStep;
        GetFlightHost().panelChanged();
    }
    if (down(kTrimDown)) {
        m_ElevatorNeutral -= m_TrimStep;
        GetFlightHost().panelChanged();
    }
    if (down(kFlapsDown)) {
        // Only the target moves here, and it is limited after the keys are latched. Tick then
        // drives the flaps toward it at 0.02 per unit of frame time.
        m_FlapTarget += 0.1;
        GetFlightHost().panelChanged();
    }
    if (down(kFlapsUp)) {
        m_FlapTarget -= 0.1;
        GetFlightHost().panelChanged();
    }
    if (down(kTuneCom)) {
        held[kTuneCom] = 0;
        GetFlightHost().post(WM_COMMAND, kTuneComCommand);
        held[kTuneCom] = 0;
    }
    if (down(kTalkAtc)) {
        held[kTalkAtc] = 0;
        GetFlightHost().post(WM_COMMAND, kTalkAtcCommand);
        held[kTalkAtc] = 0;
    }
    if (debounced(kLights))
        m_Lights = !m_Lights;
    if (debounced(kStrobes))
        m_Strobes = !m_Strobes;
    if (debounced(kResetSituation)) {
        GetFlightHost().post(kReloadSituationMessage, 0);
        // Leaves before the gear, latching, centring and elevator limits; the reload itself is
        // only posted, not carried out here.
        return;
    }
    // The target is checked before the debounce, so a press without one does not use up the shared
    // interval.
    if (down(kSwitchTarget) && GetFlightHost().hasUserTarget() && debounced(kSwitchTarget))
        GetFlightHost().toggleUserTarget();
    if (debounced(kNextEnemy))
        GetFlightHost().nextEnemy(back);
    // Chosen afresh on each call, so the brakes and airbrake release with their keys. kZero works
    // both at once.
    m_GroundFriction = (down(kBrakes) || down(kZero)) ? m_BrakingFriction : m_RollingFriction;
    m_Airbrake = (down(kAirbrakes) || down(kZero)) ? 1.0 : 0.0;
    if (debounced(kCutEngine)) {
        for (int i = 0; i < MaxEngines; i++) {
            m_CommandedThrottle[i] = 100.0;
            // Each engine's flag is flipped on its own: if one is stopped and another running,
            // they swap.
            m_EngineStopped[i] = !m_EngineStopped[i];
        }
        GetFlightHost().releaseTowRope();
    }
    if (down(kCutRope))
        GetFlightHost().releaseTowRope();
    if (debounced(kVario)) {
        m_AudioVariometer = !m_AudioVariometer;
        GetFlightHost().setLoop(FlightLoop::Vario, m_AudioVariometer);
    }
    if (debounced(kAutopilot)) {
        // The present altitude and heading are captured before the toggle, so engaging holds what
        // the aircraft is doing now. Tick reads the flag right after this method returns.
        m_AutoPilot.m_TargetAltitude = m_Body.GetAltitudeTenFeet();
        m_SelectedHeading = GetHeading();
        m_AutoPilot.m_TargetHeading = m_SelectedHeading;
        m_AutopilotEngaged = !m_AutopilotEngaged;
    }
    if (debounced(kAutopilotAlt)) {
        m_AutoPilot.m_AltitudeHold = !m_AutoPilot.m_AltitudeHold;
        m_AutoPilot.m_TargetAltitude = m_Body.GetAltitudeTenFeet();
    }
    if (debounced(kAutopilotHdg)) {
        m_AutoPilot.m_HeadingHold = !m_AutoPilot.m_HeadingHold;
        m_AutoPilot.m_TargetHeading = GetHeading();
    }
    if (debounced(kMovePanel))
        GetFlightHost().panelPage(back);
    if (debounced(kAutopilotNav))
        m_AutoPilot.m_NavigationHold = !m_AutoPilot.m_NavigationHold;
    if (down(kVsUp)) {
        m_AutoPilot.m_VerticalSpeedSetting += 1.0;
        if (m_AutoPilot.m_VerticalSpeedSetting > 500.0)
            m_AutoPilot.m_VerticalSpeedSetting = 500.0;
    }
    if (down(kVsDown)) {
        m_AutoPilot.m_VerticalSpeedSetting -= 1.0;
        // The setting stays between 10 and 500 and so never reaches zero or turns negative.
        if (m_AutoPilot.m_VerticalSpeedSetting < 10.0)
            m_AutoPilot.m_VerticalSpeedSetting = 10.0;
    }
    // A travel time of 0 means the gear cannot be moved. The shared interval is tested but not
    // restarted; the latch is what limits a held key to one toggle.
    if (down(kGear) && m_GearTravelTime != 0.0 && GetTickCount() - g_DebounceTick >= 601) {
        if (!g_GearLatch) {
            // Tick and command must change together, since UpdateGear derives the extension from
            // both: with a travel time of 4000, 1000 ms after the toggle it is 0.25 going down and
            // 0.75 going up.
            m_GearToggleTick = GetTickCount();
            m_GearDownCommand = !m_GearDownCommand;
            if (IsSoundSource())
                GetFlightHost().playCue(FlightCue::Gear);
        }
        g_GearLatch = 1;
    } else {
        g_GearLatch = 0;
    }
    // Must follow the last key test, because it latches the flags those tests read.
    GetFlightHost().latchKeys();
    if (m_FlapTarget < m_FlapMin)
        m_FlapTarget = m_FlapMin;
    if (m_FlapTarget > m_FlapMax)
        m_FlapTarget = m_FlapMax;
    const double r = m_SelfCentringRate;
    // A held stylus suspends centring for all three axes; otherwise an axis returns only in a
    // frame without input of its own.
    if (!m_StylusHeld) {
        if (!elevatorKey)
            m_Elevator = Centre(m_Elevator, m_ElevatorNeutral, r * m_ElevatorKeyRate * s);
    }
    // Limits follow the trimmed neutral point: neutral 2 and range 10 allow -8 to 12.
    if (m_Elevator < m_ElevatorNeutral - m_ElevatorRange)
        m_Elevator = m_ElevatorNeutral - m_ElevatorRange;
    if (m_Elevator > m_ElevatorNeutral + m_ElevatorRange)
        m_Elevator = m_ElevatorNeutral + m_ElevatorRange;
    if (!m_StylusHeld) {
        if (!aileronKey)
            m_Aileron = Centre(m_Aileron, 0.0, r * m_AileronKeyRate * s);
        if (!rudderKey)
            m_Rudder = Centre(m_Rudder, 0.0, r * m_RudderKeyRate * s);
    }
}
