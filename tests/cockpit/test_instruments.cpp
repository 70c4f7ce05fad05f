// The mechanical instruments on small test panels: needle angles, figures,
// the heading tape's wrap, the rotating card, the attitude indicator within
// its span buffer, the course indicator's flag, and drawing without a flight
// model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "cockpit/instruments.h"
#include "core/fixed.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "tests/cockpit/panel_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979;

class InstrumentTest : public PanelTest {
protected:
    // A 120 x 60 panel whose background pixel (x, y) holds (x + 3y) % 6, so
    // that moved pixels can be traced.
    void LoadPanel(CPanelDescriptionImage d, int width = 120, int height = 60)
    {
        std::string file = PanelBitmapFile(width, height, TestPalette(), 0);
        const int pitch = (width + 3) / 4 * 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                file[14 + 40 + 1024 + static_cast<size_t>((height - 1 - y) * pitch + x)] =
                    static_cast<char>((x + 3 * y) % 6);
        WriteBitmap("T", file);
        Load({d});
    }
    CInstrument* At(int i) { return Surface().GetInstrument(i); }
};

TEST_F(InstrumentTest, NeedleAnglesFollowTheirScale)
{
    CPanelDescriptionImage d = Description("T");
    AddNeedle(d, "ALT", 3, 30, 30, 20, 0.0f, 0.0f, 6.2831854f, 1000.0f);
    AddNeedle(d, "FLAT", 0, 60, 30, 20, 1.0f, 50.0f, 2.0f, 50.0f);
    LoadPanel(d);
    auto* alt = dynamic_cast<CNeedleGauge*>(At(0));
    auto* flat = dynamic_cast<CNeedleGauge*>(At(1));
    // One turn per 1000 and on beyond it.
    EXPECT_NEAR(alt->AngleFor(250.0), 8192.0, 0.01);
    EXPECT_NEAR(alt->AngleFor(1500.0), 1.5 * 32768.0, 0.01);
    // Equal limits: the angle at the low value, no division by zero.
    EXPECT_NEAR(flat->AngleFor(80.0), 5215.189, 0.01);

    // A needle at a value that is not a number still draws, at angle 0.
    fm_->m_Body.m_Position.y = std::nan("");
    panel_.RedrawPanel(1);
    EXPECT_GT(alt->m_Restore.right, alt->m_Restore.left);
    // Pointing right from the centre: the pixel 15 to the right is white.
    EXPECT_EQ(Surface().PixelRow(30)[45], 1);
    // The next redraw erases it first.
    fm_->m_Body.m_Position.y = 250.0 * 1600.0;
    panel_.RedrawPanel(1);
    EXPECT_EQ(Surface().PixelRow(30)[45], Surface().BackgroundRow(30)[45]);
    EXPECT_EQ(Surface().PixelRow(45)[30], 1) << "pointing down at a quarter turn";
}

TEST_F(InstrumentTest, AnEmptyFigureDrawsNothingAndLeavesNoRestoreRectangle)
{
    CPanelDescriptionImage d = Description("T");
    AddNeedle(d, "N", 0, 30, 30, 20, 0.0f, 0.0f, 1.0f, 100.0f);
    LoadPanel(d);
    auto* needle = dynamic_cast<CNeedleGauge*>(At(0));
    needle->m_Restore = RECT{1, 1, 9, 9};
    const FigurePoint empty[] = {{0, 0, 0}};
    CWindowDc* dc = NewWindowDc(Surface().m_hWnd);
    DrawPanelFigure(needle, dc, 0.0, 20.0, 30, 30, empty, 0, 0);
    FreeWindowDc(dc);
    EXPECT_EQ(needle->m_Restore.right - needle->m_Restore.left, 0);
    EXPECT_EQ(std::memcmp(Surface().m_pPixels, Surface().m_pBackground, static_cast<size_t>(Surface().m_nImageSize)),
              0);
}

TEST_F(InstrumentTest, TheHeadingTapeWrapsAroundNorth)
{
    CPanelDescriptionImage d = Description("T");
    PutRect(d.record + 144, 20, 4, 84, 20);  // 64 wide, the strip's 16 rows
    LoadPanel(d);
    HBITMAP strip = LoadBitmapW(g_hInstance, MAKEINTRESOURCEW(132));
    ASSERT_NE(strip, nullptr);
    HDC stripDc = CreateCompatibleDC(nullptr);
    SelectObject(stripDc, strip);
    struct Case {
        double headingDeg;
        int centreColumn;
    };
    // Headings half a column past the column, as the tape takes whole
    // columns; north at column 0, east at 64.
    const Case cases[] = {{0.0, 0}, {90.0, 64}, {-90.0, 192}, {348.75, 248}, {180.0, 128}};
    for (const Case& c : cases) {
        fm_->m_Body.m_Heading = c.headingDeg * kPi / 180.0 + (c.headingDeg < 0 ? -0.5 : 0.5) * 2.0 * kPi / 256.0;
        panel_.RedrawPanel(1);
        for (int i = 0; i < 64; ++i) {
            const int column = ((c.centreColumn - 32 + i) % 256 + 256) % 256;
            for (int row : {0, 8, 15}) {
                const POINT p = Screen(20 + i, 4 + row);
                const COLORREF strip = GetPixel(stripDc, column, row);
                const uint32_t rgb = (strip & 0xFF) << 16 | (strip & 0xFF00) | ((strip >> 16) & 0xFF);
                ASSERT_EQ(plat::ScreenPixel(p.x, p.y), rgb)
                    << c.headingDeg << " column " << i << " row " << row;
            }
        }
    }
    DeleteDC(stripDc);
    DeleteObject(strip);
}

TEST_F(InstrumentTest, TheRotatingCardTurnsTheBackgroundRingAndStaysInTheBitmap)
{
    CPanelDescriptionImage d = Description("T");
    AddCard(d, "HDG", 3, 20, 10, 60, 50, 8);
    AddCard(d, "EDGE", 3, 100, 40, 140, 80, 8);  // reaching beyond the bitmap
    LoadPanel(d);
    CInstrumentPanel& s = Surface();
    // A quarter turn: angle 8192 (a little over pi / 2, as the card takes
    // whole angle units).
    fm_->m_Body.m_Heading = 8192.5 / 32768.0 * 2.0 * kPi;
    panel_.RedrawPanel(1);
    // Centre (40, 30): the ring's top takes the background's right.
    EXPECT_EQ(s.PixelRow(30 - 15)[40], s.BackgroundRow(30)[40 + 15]);
    EXPECT_EQ(s.PixelRow(30)[40 - 15], s.BackgroundRow(30 - 15)[40]);
    // The hub and the corners stay.
    EXPECT_EQ(s.PixelRow(30)[41], s.BackgroundRow(30)[41]);
    EXPECT_EQ(s.PixelRow(11)[21], s.BackgroundRow(11)[21]);
    // Unchanged angle: nothing is drawn again.
    s.PixelRow(15)[40] = 5;
    panel_.RedrawPanel(1);
    EXPECT_EQ(s.PixelRow(15)[40], 5);
}

TEST_F(InstrumentTest, TheAttitudeIndicatorShowsSkyAboveAndSwapsInvertedFlight)
{
    CPanelDescriptionImage d = Description("T");
    Put32(d.record + 164, 60);
    Put32(d.record + 168, 30);
    Put32(d.record + 172, 20);
    LoadPanel(d);
    CInstrumentPanel& s = Surface();
    struct Case {
        double bankDeg, pitch;
        int above, below;  // at 10 rows above and below the centre
    };
    const Case cases[] = {
        {0.0, 0.0, 3, 4},
        {0.0, 0.3, 3, 3},    // nose up: the horizon 12 rows lower
        {100.0, 0.0, 4, 3},  // inverted: ground above
        {-30.0, 0.0, 3, 4},
    };
    for (const Case& c : cases) {
        fm_->m_Body.m_Bank = c.bankDeg * kPi / 180.0;
        fm_->m_Body.m_Pitch = c.pitch;
        panel_.RedrawPanel(1);
        EXPECT_EQ(s.PixelRow(20)[60], c.above) << c.bankDeg << " " << c.pitch;
        EXPECT_EQ(s.PixelRow(40)[60], c.below) << c.bankDeg << " " << c.pitch;
        // Outside the disc the bitmap is untouched.
        EXPECT_EQ(s.PixelRow(30)[60 + 22], s.BackgroundRow(30)[60 + 22]);
    }
}

TEST_F(InstrumentTest, AnAttitudeIndicatorBeyondThePanelsRowsIsClipped)
{
    CPanelDescriptionImage d = Description("T");
    Put32(d.record + 164, 60);
    Put32(d.record + 168, 55);
    Put32(d.record + 172, 300);  // far taller than the 60 rows
    LoadPanel(d);
    panel_.RedrawPanel(1);
    CInstrumentPanel& s = Surface();
    EXPECT_EQ(s.PixelRow(59)[0], s.m_GroundIndex);
    EXPECT_EQ(s.PixelRow(0)[119], s.m_SkyIndex);
}

TEST_F(InstrumentTest, ACourseIndicatorWithoutSignalShowsTheOffFlag)
{
    CPanelDescriptionImage d = Description("T");
    AddIndicator(d, 0, 1, 40, 30, 14);
    AddIndicator(d, 1, 2, 90, 30, 14, 1);
    LoadPanel(d);
    panel_.RedrawPanel(1);
    // The flag rectangle (33, 32)-(47, 39): the OFF flag's red field.
    const POINT field = Screen(33, 32);
    EXPECT_EQ(plat::ScreenPixel(field.x, field.y), 0xC81818u);
    EXPECT_EQ(fm_->m_Nav[0].m_ToFrom, -1);
    // The centred needle, white, from the top of the square to its bottom.
    const POINT needle = Screen(40, 18);
    EXPECT_EQ(plat::ScreenPixel(needle.x, needle.y), 0xFFFFFFu);
}

TEST_F(InstrumentTest, WithoutAFlightModelNothingIsDrawn)
{
    CPanelDescriptionImage d = Description("T");
    Put32(d.record + 164, 60);
    Put32(d.record + 168, 30);
    Put32(d.record + 172, 20);
    AddNeedle(d, "N", 0, 30, 30, 20, 0.0f, 0.0f, 1.0f, 100.0f);
    AddCard(d, "C", 0, 70, 10, 110, 50, 8);
    LoadPanel(d);
    panel_.SetFlightModel(nullptr);
    panel_.RedrawPanel(1);
    CInstrumentPanel& s = Surface();
    EXPECT_EQ(std::memcmp(s.m_pPixels, s.m_pBackground, static_cast<size_t>(s.m_nImageSize)), 0);
}

TEST_F(InstrumentTest, SharedObjectsAndFlagsAreDeletedOnceWithTheSurface)
{
    EXPECT_NE(g_PanelOrangeWidePen, nullptr);
    EXPECT_NE(Surface().m_hFlags[2], nullptr);
    panel_.DestroyHandle();
    EXPECT_EQ(g_PanelOrangeWidePen, nullptr);
    EXPECT_EQ(g_PanelFont, nullptr);
    for (HBITMAP flag : Surface().m_hFlags)
        EXPECT_EQ(flag, nullptr);
    // A new panel window makes them again.
    RECT client;
    GetClientRect(host_.m_hWnd, &client);
    ASSERT_TRUE(panel_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 100, client.right, client.bottom, &host_,
                              110));
    EXPECT_NE(g_PanelOrangeWidePen, nullptr);
    EXPECT_NE(Surface().m_hFlags[0], nullptr);
}

} // namespace
