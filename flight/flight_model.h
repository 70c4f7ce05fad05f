// The physics and the systems of one aircraft: its rigid body, control inputs
// and trims, engines, fuel, gear and flaps, the force elements of its
// aerodynamics, its ground contact points, its autopilot, its radios and the
// names of its sounds. Every aircraft object owns one; the instruments, the
// radios, the view, the world drawing, the situations and the sound read its
// fields directly.
//
// Units: world units, 160 to the foot vertically (altitude values, height /
// 1600, are tens of feet), 900000 to the nautical mile horizontally; angles in
// radians unless said.
#pragma once

#include "core/array.h"
#include "core/vecmath.h"
#include "core/wstring.h"
#include "flight/autopilot.h"
#include "flight/force_elements.h"
#include "flight/nav_receiver.h"
#include "flight/rigid_body.h"
#include "platform/types.h"

class CPlacement;
class CFileStream;
class CModel;
class CFlightView;
class CAtcStation;
struct EngineTable;
struct ScnAirport;

// A 52-byte gun record of the aircraft file, as stored.
struct CGunRecord {
    BYTE bytes[52];
};

// A 28-byte seat (eye-point) record of the aircraft file, as stored.
struct CSeatRecord {
    BYTE bytes[28];
};

class CRecord52Array : public CArrayOf<CGunRecord> {};
class CForceElementArray : public CArrayOf<CForceElement*> {};
class CContactPointArray : public CArrayOf<CForceElement*> {};

class CFlightModel {
public:
    enum { MaxEngines = 4, SoundNameCount = 8 };
    // Indices of the sound names.
    enum { SoundEngine, SoundStall, SoundFlaps, SoundCrash, SoundTouch, SoundGear, SoundHit, SoundFire };

    explicit CFlightModel(CPlacement* owner);
    CFlightModel(const CFlightModel&) = delete;
    CFlightModel& operator=(const CFlightModel&) = delete;
    virtual ~CFlightModel();

    // Keys of one frame (pilot controls); the key step scales the rates.
    virtual void HandleKeys(CFlightView* view, double keyStep);
    // One force step at the fixed rate.
    virtual void Step();
    // Sums the forces and moments of every element over dt.
    virtual void Simulate(double dt, CVector3& forceSum, CVector3& momentSum);
    // The force of an auxiliary element.
    virtual void ElementForce(CForceElement* element, double dt, CVector3& forceSum, CVector3& momentSum);
    // Loads the aircraft description file by name; withPanel also takes the
    // panel descriptions and the sounds. Returns non-zero on success.
    virtual INT Load(const CWString& name, INT withPanel);
    virtual INT GetAirframeKind() { return m_AirframeKind; }
    virtual INT IsGlider() { return m_nEngines == 0 && m_SimpleModel == 0; }
    virtual INT GetLaunchMode() { return m_LaunchMode; }
    virtual INT IsGearDown();

    // One frame of dt milliseconds: keys or autopilot, engines, one force
    // step at the fixed rate, integration over dt, sound cues. `user`: the
    // keys fly this aircraft.
    void Tick(CFlightView* view, double dt, INT user);
    void FreeElements();

    // Force elements and aerodynamics.
    void BuildDefaultElements();
    void BuildRotorElements();
    void AddEngineElement(int engine, double x, double y, double z);
    void UpdateElementPosition(CForceElement& element) const;
    void UpdateElementFrame(CForceElement& element) const;
    double GetLocalAirflow(const CForceElement& element, double& speed, CVector3& airflow) const;
    double UpdateAirDensity();
    void ApplyWingForce(CForceElement& wing, const AirfoilTable* table, const AirfoilTable* second,
                        CVector3& forceSum, CVector3& momentSum, double sign, double dt, double aileronTerm,
                        double& angle, double& lift);
    void SailForce(CAuxiliaryElement& e, double dt, double kF, double kM, CVector3& forceSum, CVector3& momentSum);
    void TurnSailJoint(INT jointId);
    void FloatForce(CAuxiliaryElement& e, double kF, double kM, CVector3& forceSum, CVector3& momentSum);
    // Applies a force f along an element (its world direction and position).
    void ApplyAlong(const CForceElement& element, double f, double kF, double kM, CVector3& forceSum,
                    CVector3& momentSum) const;

    // Engines, fuel, gear and ground.
    double GetEnginePower(int engine) const;
    INT BurnFuel(const EngineTable* table, double dt);
    double GetEngineRpm();
    INT GetContactHeight() const;
    void BuildContactPoints();
    void AttachTowHook(INT front);
    void AttachTowPlaneHook();
    void ReleaseTowHook();
    void SpoolEngines(double dt);
    // The engine loop of a fixed-wing step; returns the thrust-vectoring
    // flag.
    INT EngineThrust(double dt, double kF, double kM, CVector3& forceSum, CVector3& momentSum);
    // The rotor thrust of a rotor craft; returns the control factor.
    double RotorThrust(double kF, double kM, CVector3& forceSum, CVector3& momentSum);
    void UpdateGear();
    void GroundFriction(double kF, CVector3& forceSum);
    void ContactForces(double kF, double kM, CVector3& forceSum, CVector3& momentSum);
    // An aircraft on the ground and not on its gear: no sliding sideways,
    // the height clamp, touchdown or crash by vertical speed.
    void RestOnGround(double kF, double kM, INT wasOnGround, CVector3& forceSum, CVector3& momentSum);
    void GroundAttitudeLimits();
    void HookForce(double kF, double kM, CVector3& forceSum, CVector3& momentSum);

    // Queries.
    double GetHeading() const;
    double GetTurnRate() const;
    double GetVerticalSpeed() const;
    double GetTrueAirspeed() const { return m_Speed * 1.2; }
    double GetIndicatedAirspeed() const { return m_AirDensityFactor * GetTrueAirspeed(); }
    double GetSlipIndicator() const { return m_SideVelocity * m_Body.m_Dt * 0.01; }
    // NAV1's distance in nautical miles while its station is received, else 0.
    double GetDmeDistance() const { return m_Nav[0].DistanceNmInRange(this); }
    CAtcStation* GetComStation() const;
    double GetCurrentMass() const;
    INT AnyEngineRunning() const;
    INT IsSoundSource() const;
    CModel* GetShadowModel() const { return m_pShadowModel; }
    double GetTimeCompression() const;
    INT GetSecondName(CWString& out) const;
    double GetTotalEnergy() const;

    // Commands.
    void SelectAutopilotParameters(int n);
    void SetAutopilot(INT enable, double heading, double altitude);
    void SetThrottle(INT percent, INT engine);
    void StartEngines(INT percent);
    void SetHandoffPending();
    void SetComFrequency(double mhz);
    void Crash(double impact);

    // The flight state record (flight_state.cpp). WriteState returns 1 when
    // every field was written. ReadState takes the fields into a model
    // loaded from its aircraft file, then brings the derived state up to
    // date (previous RPM 0, the COM frequency set, a rigid-body step of no
    // time).
    int WriteState(CFileStream& stream);
    void ReadState(CFileStream& stream);
    void SetAttitude(double first, double second, double third);

    CRigidBody m_Body;
    CWString m_Name;  // the aircraft name it was loaded by
    CWString m_Description;
    CWString m_SoundNames[SoundNameCount];
    CWString m_TowPlaneName;
    CWString m_SecondName;
    CVector3 m_BodyVelocity;
    CNavReceiver m_Nav[4];
    CNavReceiver m_Adf;
    CAutoPilot m_AutoPilot;
    INT m_ShotDown = 0;
    INT m_AutopilotEngaged = 0;
    INT m_AudioVariometer = 0;
    INT m_GunsFiring = 0;
    CRecord52Array m_Guns;
    CForceElementArray m_AuxElements;
    double m_ThrustAltitudeFactor = 0.0;
    double m_ComFrequency = 118.0;
    double m_Fuel = 0.0;
    double m_FuelCapacity = 0.0;
    double m_FuelShare = 0.0;
    double m_AirVerticalSpeed = 0.0;
    double m_ReactionReduction = 0.0;
    double m_ElevatorReactionReduction = 0.0;
    double m_ThrottleLiftFactor = 0.0;
    double m_UpdraftFactor = 0.12;
    double m_MeanWingAngle = 0.0;
    INT m_HandoffPending = 0;
    DWORD m_HandoffTick = 0;
    CVector3 m_AirflowDirection;
    INT m_ShadowPoint[3] = {0, 0, 0};
    char m_ModelName[64 + 1] = {};  // the file's 64-byte field, always ended
    AirfoilTable* m_pAirfoils[4] = {nullptr, nullptr, nullptr, nullptr};
    double m_SizeValue = 0.0;
    double m_GroundFriction = 1.0;
    double m_FrameTime = 0.0;
    double m_StallAngle = 0.12217304944444443;
    double m_GroundPitchLimit = 0.20943951333333333;
    double m_AirDensityFactor = 1.0;
    double m_PreviousRpm = 0.0;
    double m_MaxRpm = 2000.0;
    double m_IdleRpm = 400.0;
    double m_WindmillFactor = 200.0;
    double m_ApparentWindAngle = 0.0;
    double m_SailAngle = 0.0;
    INT m_TailContact = 1;
    INT m_Crashed = 0;
    INT m_AirframeKind = 0;
    INT m_StallWarning = 0;
    INT m_StylusHeld = 0;
    INT m_SimpleModel = 0;
    double m_WingArm = 1.0;
    double m_CentreOfGravityX = 0.1;
    double m_SelectedHeading = 0.785398175;
    double m_TurbulenceBump = 0.0;
    double m_BellyContactX = 0.102;
    double m_SideVelocity = 0.0;
    double m_TailArm = -5.0;
    double m_Dihedral = 0.0;
    double m_WingIncidence = 0.03490658555555556;
    double m_GearUpDrag = 0.0;
    double m_Aileron = 0.0;
    double m_Elevator = -22.0;
    double m_Rudder = 0.0;
    double m_RudderRatio = 0.0;
    double m_TailLiftSlope = 0.0;
    double m_FinSlope = 0.0;
    double m_ElevatorRatio = 0.0;
    double m_AileronRatio = 0.0;
    double m_ElevatorNeutral = -22.0;
    double m_AutopilotParamA = -30.0;
    double m_FlapLiftFactor = 0.0;
    double m_FlapDrag = 0.0;
    double m_Flaps = 0.0;
    double m_RotorMastTilt = 0.0;
    double m_FlapMin = 0.0;
    double m_FlapMax = 1.0;
    double m_FlapTarget = 0.0;
    double m_PreviousHeading = 0.0;
    double m_AutopilotParamB = -5.0;
    double m_FinHeight = 0.5;
    double m_EmptyMass = 1100.0;
    double m_BrakingFriction = 0.0;
    double m_Airbrake = 0.0;
    double m_AirbrakeDrag = 0.0;
    double m_AirbrakeLiftLoss = 0.0;
    double m_RollingFriction = 0.0;
    double m_BaseDrag = 0.3;
    double m_LateralDrag = 1.0;
    double m_VerticalDrag = 4.0;
    double m_MomentOfInertia = 5000.0;
    double m_Speed = 0.0;
    double m_RightWingAngle = 0.0;
    double m_LeftWingAngle = 0.0;
    double m_DragFactor = 0.0;
    double m_MaxThrust[MaxEngines] = {4.0, 0.0, 0.0, 0.0};
    double m_Thrust[MaxEngines] = {};
    CVector3 m_EnginePosition[MaxEngines];
    double m_Throttle[MaxEngines] = {};
    double m_CommandedThrottle[MaxEngines] = {};
    double m_ThrustAngleFlapsDown[MaxEngines] = {};
    double m_ThrustAngleFlapsUp[MaxEngines] = {};
    EngineTable* m_pEngineTables[MaxEngines] = {nullptr, nullptr, nullptr, nullptr};
    INT m_EngineStopped[MaxEngines] = {};
    double m_MeanThrottle = 0.0;
    double m_SpoolRate = 1.0;
    INT m_nEngines = 1;
    INT m_PropellerSpinStep = 0;
    double m_RightWingLift = 0.0;
    double m_StateWord = 0.0;
    double m_LeftWingLift = 0.0;
    double m_WingX = 0.0;
    double m_SailTrimAngle = 0.0;
    double m_TailForce = 0.0;
    double m_TrimStep = 1.0;
    double m_ElevatorKeyRate = 3.0;
    double m_AileronKeyRate = 0.002;
    double m_RudderKeyRate = 0.03;
    double m_AileronRange = 0.03;
    double m_ElevatorRange = 30.0;
    double m_RudderRange = 0.3;
    double m_SelfCentringRate = 0.2;
    double m_ContactHeight = 300.0;
    double m_GearTravelTime = 0.0;
    double m_GearExtension = 0.0;
    double m_EngineLateralRef = 0.0;
    double m_EngineVerticalRef = 0.0;
    INT m_GearDownCommand = 0;
    INT m_SkipStep = 1;
    double m_FlapIncidenceFactor = 0.0;
    DWORD m_GearToggleTick = 0;
    DWORD m_CrashTick = 0;
    CAutopilotParameterSet m_AutopilotSets[3] = {};
    // The program entries of the three sets (their pointer slots in memory).
    CAutopilotProgram m_AutopilotPrograms[3];
    CForceElement* m_pWeight = nullptr;
    CForceElement* m_pTowHook = nullptr;
    double m_HookTension = 0.0;
    CForceElement* m_pTail = nullptr;
    CForceElement* m_pRightWing = nullptr;
    CForceElement* m_pLeftWing = nullptr;
    CForceElement* m_pEngines[MaxEngines] = {nullptr, nullptr, nullptr, nullptr};
    CForceElement* m_pFin = nullptr;
    CForceElement* m_pTailReaction = nullptr;
    CForceElement* m_pRudderReaction = nullptr;
    CForceElement* m_pAileronReaction = nullptr;
    CForceElement* m_pRotors[4] = {nullptr, nullptr, nullptr, nullptr};
    CContactPointArray m_ContactPoints;
    INT m_OnGround = 0;
    INT m_nAircraftType = 0;
    CForceElement m_WindElement;
    INT m_ModelOffsets[3] = {0, 0, 0};
    double m_WindSpeed = 0.0;
    double m_Turbulence = 0.0;
    ScnAirport* m_pAtcAirports[3] = {nullptr, nullptr, nullptr};
    INT m_StylusYoke = 0;
    INT m_Lights = 0;
    INT m_Strobes = 0;
    INT m_LaunchMode = 0;
    double m_StylusAileron = 0.0;
    double m_StylusElevator = 0.0;
    CModel* m_pShadowModel = nullptr;
    DWORD m_DelayedStartTick = 0;
    INT m_DelayedStartPercent = 0;
    CSeatRecord m_Seats[3] = {};
};
