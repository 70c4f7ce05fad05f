// A main window whose world has its radio stations (and so its traffic):
// the stations are set up when the window's world came without them.
#pragma once

#include "flight/flight_model.h"
#include "tests/shell/shell_fixture.h"
#include "world/atc_station.h"
#include "world/world.h"

class RadioWorldTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        world_ = window_->m_View.GetWorld();
        if (!world_ || !world_->m_pUserFlightModel)
            GTEST_SKIP() << "no world in this data folder";
        model_ = world_->m_pUserFlightModel;
        if (g_StationMap.GetCount() == 0) {
            world_->m_nTrafficCount = 1;
            world_->SetupTrafficAndStations(1);
        }
    }

    CWorld* world_ = nullptr;
    CFlightModel* model_ = nullptr;
};
