// Cockpit tests: panel bitmaps and panel descriptions written as bytes, a
// host window with a panel window at the bottom of its client area, and a
// flight model for the instruments to read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/panel_window.h"
#include "flight/air_file.h"
#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "tests/support/tempdir.h"
#include "tools/datagen/panel_canvas.h"
#include "ui/window.h"
#include "world/object3d.h"

// A panel bitmap file: 8-bit, `colours` used palette entries (0: 256), the
// palette from `palette` (0x00RRGGBB, the rest black) and every pixel
// `fill`, rows bottom-up.
std::string PanelBitmapFile(int width, int height, const std::vector<uint32_t>& palette, uint8_t fill,
                            uint32_t colours = 0);
// The palette of the test panels: 0 black, 1 white, 2 grey, 3 the sky, 4 the
// ground, 5 red.
std::vector<uint32_t> TestPalette();

// The description's field writers are the data generator's.
using panelgen::Put32;
using panelgen::PutF32;
using panelgen::PutRect;

// A panel description with the bitmap name and kind; records are added with
// the helpers below, which keep the counts.
CPanelDescriptionImage Description(const std::string& bitmap, int kind = 2);
void AddNeedle(CPanelDescriptionImage& d, const char* name, int kind, int cx, int cy, int length, float angleLow,
               float low, float angleHigh, float high);
void AddCard(CPanelDescriptionImage& d, const char* name, int kind, int x1, int y1, int x2, int y2, int hubSide);
void AddControl(CPanelDescriptionImage& d, int type, int x1, int y1, int x2, int y2, int16_t action = 0);
void AddIndicator(CPanelDescriptionImage& d, int kind, int receiver, int cx, int cy, int radius, int glideSlope = 0);

// The host counts the layouts it is asked for.
class HostWindow : public CWindow {
public:
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE)
            ++sizes;
        return DefaultProc(hwnd, message, wParam, lParam);
    }
    int sizes = 0;
};

class FlightOwner : public CObject3D {
public:
    int Crash(double) override { return 0; }
};

// A flight host whose key flags the test owns, counting the clicks; set
// from construction to destruction.
class TestKeyHost {
public:
    TestKeyHost();
    ~TestKeyHost();
    TestKeyHost(const TestKeyHost&) = delete;
    TestKeyHost& operator=(const TestKeyHost&) = delete;

    static WORD pressed[320];
    static WORD held[320];
    static int clicks;

private:
    FlightHost host_;
};

// A clean platform, a program folder of the test's own (or the generated
// program folder), a maximised host window and a panel window in the bottom
// `panelHeight` rows of it showing a flight model.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes panels\<name>.bmp into the test's program folder.
    void WriteBitmap(const std::string& name, const std::string& bytes);
    // Loads a panel made of these descriptions and lays the panel window out
    // in the bottom rows of the host, as tall as the bitmap.
    void Load(std::vector<CPanelDescriptionImage> descriptions);
    // Uses the generated program folder (the Cessna 150's panel).
    void UseProgramFolder();
    // Loads the panel of the generated aircraft file aircraft\<name>.air and
    // lays the panel window out as tall as it; returns that height.
    int LoadAircraftPanel(const WCHAR* name);
    // Runs the loop until nothing waits.
    void Settle();
    // The surface's top-left corner in the panel window.
    POINT SurfaceOrigin() const;
    // Screen point of a point of the panel bitmap as shown now.
    POINT Screen(int x, int y) const;

    CInstrumentPanel& Surface() { return panel_.m_Surface; }
    // The screen's rows where the panel window lies, 176 pixels each.
    std::vector<uint32_t> Shown() const;

    TempDir dir_;
    CWString savedFolder_;
    HostWindow host_;
    CPanelWindow panel_;
    FlightOwner owner_;
    std::unique_ptr<CFlightModel> fm_;
    CAirFile file_;
};
