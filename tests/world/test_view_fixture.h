// A 3D view without a main window: the generated program folder, settings in
// a fresh registry (no traffic), the virtual clock at its start, and the
// view's surface as a 176 x 180 DIB like the window's before the panel
// lands.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/settings_defaults.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "render/palette.h"
#include "shell/application.h"
#include "tests/support/tempdir.h"
#include "world/part_filters.h"
#include "world/sim_view.h"
#include "world/world.h"
#include "world/world_draw.h"

class ViewTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 176;
    static constexpr int kHeight = 180;

    void SetUp() override
    {
        plat::ResetPlatform();
        plat::SetRegistryFile(dir_.File("registry"));
        plat::SetDataDir(TARVEX_BIN_DIR);
        // The program's resources: the glyph sheet of the map's labels.
        plat::SetResourceBundle(&g_ProgramResources);
        g_ResTable110 = nullptr;
        app_ = std::make_unique<CApplication>();
        app_->OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
        app_->WriteSettingInt(SETTING_DYN_NUM, 0);
        BuildFixedPointTables();
        ResetFrameTimes();
        g_nSlewStep = 6000;
        g_nLastSlewDirection = 0;
        g_LastLightFactor = 1.0;
        g_PropellerFrameCounter = 0;
        g_PaletteBrightness = 1.0;
        g_LightLevel = 1.0;
        CreateSurfacePalette(1.0f, 32, 1.0);
        view_ = std::make_unique<CSimView>();
        view_->ResetCamera();
        view_->ResizeSurface(kWidth, kHeight);
    }

    void TearDown() override
    {
        if (view_) {
            CWorld* world = view_->GetWorld();
            view_->SetWorld(nullptr);
            delete world;
        }
        view_.reset();
        app_.reset();
        plat::SetDataDir("");
    }

    // The start world of the program: "New York" with the camera reset as
    // the view's creation leaves it.
    void LoadNewYork()
    {
        view_->SetWorld(new CWorld(u"New York", nullptr, 1));
        view_->ResetCameraOrientation();
        view_->m_Camera.m_y = 150;
        view_->SetWorld(view_->GetWorld());
    }

    // Frames without simulating until one is drawn (a palette rebuild
    // leaves the frame before it blank); returns the frames stepped.
    int StepUntilDrawn(int limit = 4)
    {
        for (int i = 1; i <= limit; ++i) {
            const int before = view_->m_nFrameCount;
            view_->StepFrame(0);
            if (view_->m_nFrameCount != before)
                return i;
        }
        return 0;
    }

    // The picture, top line first.
    std::vector<uint8_t> Picture() const
    {
        const CPaintSurface& s = view_->m_Surface;
        std::vector<uint8_t> top((size_t)kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                top[(size_t)(kHeight - 1 - y) * kWidth + x] = s.Row(y)[x];
        return top;
    }

    static std::vector<uint32_t> Palette()
    {
        std::vector<uint32_t> palette(256);
        for (int i = 0; i < 256; ++i)
            palette[i] = ((uint32_t)g_PaletteEntries[i].peRed << 16) |
                         ((uint32_t)g_PaletteEntries[i].peGreen << 8) | g_PaletteEntries[i].peBlue;
        return palette;
    }

    TempDir dir_;
    std::unique_ptr<CApplication> app_;
    std::unique_ptr<CSimView> view_;
};
