// One flight-model frame: CFlightModel::Tick with its force step at 1/12 s
// and the integration over a 20 ms frame, for a light aircraft in cruise.
#include <benchmark/benchmark.h>

#include "flight/flight_model.h"
#include "world/object3d.h"

namespace {

// A light trainer's numbers, set as an aircraft file would set them.
void MakeTrainer(CFlightModel& fm)
{
    fm.m_EmptyMass = 1100.0;
    fm.m_MomentOfInertia = 8000.0;
    fm.m_WingArm = 0.5;
    fm.m_WingIncidence = 0.03;
    fm.m_TailArm = -5.0;
    fm.m_TailLiftSlope = 32.0;
    fm.m_FinSlope = 24.0;
    fm.m_CentreOfGravityX = 0.0;
    fm.m_BaseDrag = 0.012;
    fm.m_VerticalDrag = 0.48;
    fm.m_LateralDrag = 2.4;
    fm.m_ElevatorNeutral = -1.3;
    fm.m_Elevator = -1.3;
    fm.m_ElevatorRange = 10.0;
    fm.m_MaxThrust[0] = 1.63;
    fm.m_FuelCapacity = 26.0;
    fm.m_Fuel = 26.0;
    fm.m_FuelShare = 15.0;
    fm.FreeElements();
    static const float kAngle[8] = {0.0f, 0.03f, 0.06f, 0.09f, 0.12f, 0.14f, 0.16f, 0.18f};
    static const float kLift[8] = {0.0f, 2.52f, 5.04f, 7.56f, 9.84f, 11.04f, 10.56f, 8.64f};
    for (AirfoilTable*& table : fm.m_pAirfoils) {
        table = new AirfoilTable();
        for (int i = 0; i < 8; i++) {
            table->angle[i] = kAngle[i];
            table->lift[i] = kLift[i];
            table->drag[i] = 0.005f;
        }
        table->count = 8;
    }
    fm.BuildDefaultElements();
    fm.m_Body.m_Position = CVector3(0.0, 320000.0, 0.0);
    fm.m_Body.m_Velocity = CVector3(75.0, 0.0, 0.0);
    fm.SetThrottle(75, -1);
    fm.m_Throttle[0] = 75.0;
}

void BM_FlightModelFrame(benchmark::State& state)
{
    CObject3D owner;
    CFlightModel fm(&owner);
    MakeTrainer(fm);
    for (auto _ : state) {
        fm.Tick(nullptr, 20.0, 0);
        // Stay in the same cruise whatever the number of frames.
        if (fm.m_Body.m_Position.y < 100000.0 || fm.m_Body.m_Position.y > 600000.0 || fm.m_Crashed) {
            state.PauseTiming();
            fm.m_Crashed = 0;
            fm.m_Body.m_Position = CVector3(0.0, 320000.0, 0.0);
            fm.m_Body.m_Velocity = CVector3(75.0, 0.0, 0.0);
            fm.m_Body.m_AngularVelocity = CVector3();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(fm.m_Body.m_Position);
    }
}
BENCHMARK(BM_FlightModelFrame);

} // namespace
