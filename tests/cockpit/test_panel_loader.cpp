// The panel loader: the instruments in list order, the description chosen,
// the bitmap read in both paths with its sky and ground colours, and the
// records and bitmaps it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <typeinfo>

#include "cockpit/efis.h"
#include "cockpit/instruments.h"
#include "cockpit/panel_controls.h"
#include "cockpit/panel_loader.h"
#include "tests/cockpit/panel_fixture.h"

namespace {

// Feeds description images and bitmap bytes to the panel loader and checks what it builds or
// refuses. Fixture tests write a bitmap with WriteBitmap, pass descriptions naming it to Load,
// then read the result through Surface() and panel_. The plain PanelBitmapTest and PanelRecordTest
// cases hand bytes straight to ParsePanelBitmap and ParsePanelDescription, which return false with
// a reason. Inside Load the same refusals end the process with code 255, so the last tests run
// Load in a child process. Fields without an Add helper are poked in by byte offset, so a change
// of the record layout must be followed here.
class LoaderTest : public PanelTest {};

// The order tested is the loader's own: needles are added here before cards, yet cards come first
// in the panel. Within one kind the order of adding holds, so OBS1 follows HDG and ALT follows
// ASI.
TEST_F(LoaderTest, InstrumentsComeInListOrderWithTheirRecords)
{
    WriteBitmap("P", PanelBitmapFile(120, 60, TestPalette(), 2));
    CPanelDescriptionImage d = Description("P");
    // Offset 172 holds the radius, 164 and 168 the centre's column and row.
    Put32(d.record + 172, 10);  // attitude indicator
    Put32(d.record + 164, 30);
    Put32(d.record + 168, 30);
    PutRect(d.record + 144, 60, 2, 100, 18);  // compass tape
    PutRect(d.record + 96, 1, 2, 3, 4);
    // The visible width, kept below the bitmap's 120 so that the two widths checked at the end
    // cannot be mistaken for each other.
    Put32(d.record + 160, 100);
    AddNeedle(d, "ASI", 0, 20, 30, 15, 0.0f, 0.0f, 3.1415927f, 100.0f);
    AddNeedle(d, "ALT", 3, 40, 30, 15, 0.0f, 0.0f, 6.2831854f, 1000.0f);
    AddCard(d, "HDG", 0, 60, 20, 90, 50, 8);
    AddCard(d, "OBS1", 1, 80, 20, 110, 50, 20);
    AddControl(d, 15, 0, 0, 10, 10);    // an altitude tape
    AddControl(d, 3, 10, 0, 20, 10);    // a panel control
    AddControl(d, 5, 20, 0, 30, 10, 319);  // a key button with the last action
    AddIndicator(d, 0, 1, 50, 30, 12);
    AddIndicator(d, 2, 1, 50, 30, 12);  // creates nothing
    AddIndicator(d, 1, 2, 70, 30, 12, 1);
    Load({d});

    CInstrumentPanel& s = Surface();
    // Twelve instruments are described and eleven expected, as the indicator of kind 2 creates
    // none. Control kind 15 becomes a CHeightSlider, while kinds 3 and 5 share CPanelControl.
    const std::vector<const std::type_info*> expected = {
        &typeid(CAttitudeIndicator), &typeid(CRotatingCard), &typeid(CRotatingCard), &typeid(CNeedleGauge),
        &typeid(CNeedleGauge),       &typeid(CCompassTape),  &typeid(CHeightSlider), &typeid(CPanelControl),
        &typeid(CPanelControl),      &typeid(CCourseIndicator), &typeid(CHsiIndicator)};
    ASSERT_EQ(s.GetInstrumentCount(), static_cast<int>(expected.size()));
    // typeid of the dereferenced pointer gives the object's exact class, so a derived class
    // standing in for its base would fail, which a dynamic_cast would let pass.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(typeid(*s.GetInstrument(static_cast<int>(i))), *expected[i]) << i;

    auto* card = dynamic_cast<CRotatingCard*>(s.GetInstrument(2));
    EXPECT_STREQ(card->m_Name, "OBS1");
    EXPECT_EQ(card->m_Kind, 1);
    auto* needle = dynamic_cast<CNeedleGauge*>(s.GetInstrument(4));
    EXPECT_STREQ(needle->m_Name, "ALT");
    EXPECT_EQ(needle->m_Kind, 3);
    // The record gives angles in radians and the gauge keeps them in units of 32768 to the turn:
    // 6.2831854 / (2 pi) * 32768 is 32768. The tolerance absorbs the float's rounding.
    EXPECT_NEAR(needle->m_AngleHigh, 32768.0, 0.01);
    EXPECT_EQ(needle->m_High, 1000.0);
    EXPECT_EQ(s.GetInstrument(7)->m_Kind, 3);
    EXPECT_STREQ(s.GetInstrument(7)->m_Name, "P");
    EXPECT_EQ(dynamic_cast<CPanelControl*>(s.GetInstrument(8))->m_Action, 319);
    EXPECT_EQ(s.GetInstrument(6)->m_Kind, 15);
    auto* hsi = dynamic_cast<CHsiIndicator*>(s.GetInstrument(10));
    // Records count receivers from 1, instruments from 0 to index m_Nav, so the record's 2 is
    // stored as 1.
    EXPECT_EQ(hsi->m_Receiver, 1);
    EXPECT_EQ(hsi->m_GlideSlope, 1);
    EXPECT_EQ(s.m_YokeArea.right, 3);
    EXPECT_EQ(s.m_nVisibleWidth, 100);
    EXPECT_EQ(s.m_nWidth, 120);
    EXPECT_EQ(s.m_nHeight, 60);
    EXPECT_EQ(s.m_nPitch, 120);
    EXPECT_EQ(panel_.GetCurrentHeight(), 60);
}

TEST_F(LoaderTest, ANewPanelHeightLaysTheMainWindowOutAgain)
{
    WriteBitmap("A", PanelBitmapFile(40, 20, TestPalette(), 0));
    WriteBitmap("B", PanelBitmapFile(40, 30, TestPalette(), 0));
    // Zeroed so that only the loads below are counted. Both bitmaps are 40 wide, which leaves the
    // height as the only size that changes.
    host_.sizes = 0;
    Load({Description("A")});
    EXPECT_EQ(host_.sizes, 1);
    EXPECT_EQ(panel_.GetCurrentHeight(), 20);
    Load({Description("A")});
    EXPECT_EQ(host_.sizes, 1) << "the same height: nothing to lay out";
    Load({Description("B")});
    EXPECT_EQ(host_.sizes, 2);
    EXPECT_EQ(panel_.GetCurrentHeight(), 30);
}

TEST_F(LoaderTest, TheKindTwoDescriptionWinsElseTheLast)
{
    WriteBitmap("A", PanelBitmapFile(40, 20, TestPalette(), 0));
    WriteBitmap("B", PanelBitmapFile(48, 24, TestPalette(), 0));
    WriteBitmap("C", PanelBitmapFile(56, 28, TestPalette(), 0));
    // B stands in the middle, so neither a first-wins nor a last-wins rule would pick it. The
    // three widths differ, and m_nWidth alone tells which description was used.
    Load({Description("A", 1), Description("B", 2), Description("C", 1)});
    EXPECT_EQ(Surface().m_nWidth, 48);
    Load({Description("A", 1), Description("C", 1)});
    EXPECT_EQ(Surface().m_nWidth, 56);
    // No description: the panel stays empty.
    Load({});
    // The load before this one left a bitmap and a height, so these checks also show that nothing
    // of it survives an empty list.
    EXPECT_EQ(Surface().m_pPixels, nullptr);
    EXPECT_EQ(Surface().GetInstrumentCount(), 0);
    EXPECT_EQ(panel_.GetCurrentHeight(), 0);
}

TEST_F(LoaderTest, SkyAndGroundAreFoundAmongTheUsedColours)
{
    struct Case {
        std::vector<uint32_t> palette;
        // Goes into the header's count of used colours, where 0 stands for the full table. The
        // same palette therefore gives sky 18 with a count of 0, but with 16 the search ends
        // before entry 18 and settles on the first grey, entry 0.
        uint32_t used;
        int sky, ground;
    };
    std::vector<uint32_t> late(20, 0x808080);
    late[18] = 0x02ABE8;  // the sky beyond the 16 used colours
    late[3] = 0x544C4C;
    std::vector<uint32_t> ties(8, 0xFFFFFF);
    // Entries 5 and 6 are each one step of red away from 0x02ABE8. The lower index must win, so a
    // later entry replaces the best one only when it is strictly nearer.
    ties[5] = 0x03ABE8;
    ties[6] = 0x01ABE8;  // as near as entry 5
    ties[2] = 0x544C4C;
    const Case cases[] = {
        {TestPalette(), 0, 3, 4},
        {late, 16, 0, 3},  // every colour is nearer than the starting 1000
        {late, 0, 18, 3},
        {ties, 0, 5, 2},
    };
    for (const Case& c : cases) {
        CPanelBitmap b;
        std::string reason;
        const std::string file = PanelBitmapFile(8, 8, c.palette, 0, c.used);
        ASSERT_TRUE(ParsePanelBitmap(reinterpret_cast<const BYTE*>(file.data()), file.size(), 1.0f, b, reason));
        BYTE sky, ground;
        FindSkyAndGround(b.palette, b.colourCount, sky, ground);
        EXPECT_EQ(sky, c.sky);
        EXPECT_EQ(ground, c.ground);
    }
}

TEST_F(LoaderTest, ScaledBitmapsKeepTheirIndicesAndAnEvenWidth)
{
    struct Case {
        int width, height;
        float scale;
        int newWidth, newHeight;
    };
    // 161 * 0.5 is 80.5 and gives 80; 101 * 1.5 is 151.5 and gives 152. A scale of 0 means
    // unscaled, so the third bitmap keeps its size, whereas a negative scale is refused.
    const Case cases[] = {{161, 40, 0.5f, 80, 20}, {101, 40, 1.5f, 152, 60}, {64, 30, 0.0f, 64, 30}};
    for (const Case& c : cases) {
        WriteBitmap("S", PanelBitmapFile(c.width, c.height, TestPalette(), 5));
        CPanelDescriptionImage d = Description("S");
        PutF32(d.record + 500, c.scale);
        Load({d});
        CInstrumentPanel& s = Surface();
        EXPECT_EQ(s.m_nWidth, c.newWidth);
        EXPECT_EQ(s.m_nHeight, c.newHeight);
        EXPECT_EQ(s.m_nPitch, (c.newWidth + 3) / 4 * 4);
        // 8-bit to 8-bit stretching copies the palette index itself.
        EXPECT_EQ(s.PixelRow(0)[0], 5);
        // The far corner shows that the stretch filled the whole target and not just its start.
        EXPECT_EQ(s.PixelRow(c.newHeight - 1)[c.newWidth - 1], 5);
        // Redraws erase figures by copying from the background, so both buffers must be identical
        // before anything is drawn.
        EXPECT_EQ(std::memcmp(s.m_pPixels, s.m_pBackground, static_cast<size_t>(s.m_nImageSize)), 0);
        EXPECT_EQ(s.m_SkyIndex, 3);
        EXPECT_EQ(s.m_GroundIndex, 4);
    }
}

TEST(PanelBitmapTest, BadHeadersAreRefused)
{
    struct Case {
        const char* what;
        int offset;  // byte of the file to change, -1: cut the file
        uint32_t value;
        int size;    // bytes written at offset (1, 2 or 4)
        float scale;
    };
    // Each row spoils one thing in a good 40 x 20 file of 1878 bytes (14 + 40 + 1024 + 800), so a
    // pixel offset of 2000 lies past its end. The scale rows write 'B' over the 'B' that already
    // opens the file, leaving the scale as the only fault: 20 rows * 20 is 400, and 40 columns *
    // 0.001 is less than one pixel.
    const Case cases[] = {
        {"bit count", 28, 24, 2, 1.0f},
        {"compression", 30, 1, 4, 1.0f},
        {"header size", 14, 12, 4, 1.0f},
        {"zero width", 18, 0, 4, 1.0f},
        {"width too large", 18, 5000, 4, 1.0f},
        {"zero height", 22, 0, 4, 1.0f},
        {"top-down", 22, static_cast<uint32_t>(-20), 4, 1.0f},
        {"taller than the span buffer", 22, 321, 4, 1.0f},
        {"too many colours", 46, 257, 4, 1.0f},
        {"pixels past the end", 10, 2000, 4, 1.0f},
        {"pixel offset inside the header", 10, 20, 4, 1.0f},
        {"short file", -1, 1000, 0, 1.0f},
        {"scale not a number", 0, 'B', 1, std::nanf("")},
        {"negative scale", 0, 'B', 1, -1.0f},
        {"scaled beyond 320 rows", 0, 'B', 1, 20.0f},
        {"scaled to nothing", 0, 'B', 1, 0.001f},
    };
    for (const Case& c : cases) {
        std::string file = PanelBitmapFile(40, 20, TestPalette(), 0);
        // With a negative offset, value is the new file length. Otherwise it is written low byte
        // first, as the format stores numbers: 5000 (0x1388) becomes 88 13 00 00.
        if (c.offset < 0)
            file.resize(c.value);
        else
            for (int i = 0; i < c.size; ++i)
                file[static_cast<size_t>(c.offset + i)] = static_cast<char>((c.value >> (8 * i)) & 0xFF);
        // Made anew for each case, so a reason left by an earlier one cannot satisfy the check
        // below.
        CPanelBitmap b;
        std::string reason;
        EXPECT_FALSE(ParsePanelBitmap(reinterpret_cast<const BYTE*>(file.data()), file.size(), c.scale, b, reason))
            << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
    // The tallest panel the attitude indicator can fill is read.
    const std::string tall = PanelBitmapFile(4, 320, TestPalette(), 0);
    // Together with the 321 refused in the table, this pins the limit from both sides.
    CPanelBitmap b;
    std::string reason;
    EXPECT_TRUE(ParsePanelBitmap(reinterpret_cast<const BYTE*>(tall.data()), tall.size(), 1.0f, b, reason));
}

TEST(PanelRecordTest, BadRecordsAreRefused)
{
    struct Case {
        const char* what;
        void (*change)(CPanelDescriptionImage&);
    };
    // The bitmap name at offset 4 becomes part of a path under the panels folder, hence no
    // separators, drive or parent steps. Several numbers sit one past their limit: action 319
    // loads in the first test and 320 is refused here. No bitmap is written, as parsing a record
    // does not open one.
    const Case cases[] = {
        {"name with ..", [](CPanelDescriptionImage& d) { std::memcpy(d.record + 4, "..\\x", 4); }},
        {"name with a backslash", [](CPanelDescriptionImage& d) { std::memcpy(d.record + 4, "a\\b", 3); }},
        {"name with a slash", [](CPanelDescriptionImage& d) { std::memcpy(d.record + 4, "a/b", 3); }},
        {"name with a drive", [](CPanelDescriptionImage& d) { std::memcpy(d.record + 4, "c:x", 3); }},
        {"receiver 0", [](CPanelDescriptionImage& d) { AddIndicator(d, 0, 0, 10, 10, 5); }},
        {"receiver 5", [](CPanelDescriptionImage& d) { AddIndicator(d, 1, 5, 10, 10, 5); }},
        {"indicator radius", [](CPanelDescriptionImage& d) { AddIndicator(d, 0, 1, 10, 10, 400); }},
        {"key action 320", [](CPanelDescriptionImage& d) { AddControl(d, 5, 0, 0, 4, 4, 320); }},
        {"key action -1", [](CPanelDescriptionImage& d) { AddControl(d, 5, 0, 0, 4, 4, -1); }},
        {"empty card", [](CPanelDescriptionImage& d) { AddCard(d, "C", 0, 10, 10, 10, 20, 4); }},
        {"huge card", [](CPanelDescriptionImage& d) { AddCard(d, "C", 0, 0, 0, 2000, 20, 4); }},
        {"attitude radius", [](CPanelDescriptionImage& d) { Put32(d.record + 172, 321); }},
        {"scale", [](CPanelDescriptionImage& d) { PutF32(d.record + 500, -2.0f); }},
    };
    for (const Case& c : cases) {
        CPanelDescriptionImage d = Description("P");
        c.change(d);
        CPanelDescription out;
        std::string reason;
        EXPECT_FALSE(ParsePanelDescription(d, out, reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

TEST(PanelRecordTest, NamesAreCutAndCountsHeld)
{
    CPanelDescriptionImage d = Description(std::string(80, 'x'));
    // Fills the name field to its last byte, offset 83; the needle count follows at 84. The parser
    // has to end the string itself, which leaves 79 characters.
    std::memset(d.record + 4, 'x', 80);  // no terminating zero
    char longName[40];
    std::memset(longName, 'n', sizeof longName);
    longName[39] = 0;
    AddNeedle(d, longName, 0, 1, 1, 1, 0, 0, 1, 1);
    AddControl(d, 3, 0, 0, 4, 4, 400);  // not a key button: the action is not used
    for (int i = 0; i < 4; ++i)
        AddIndicator(d, 7, 0, 0, 0, 0);  // a kind that creates nothing needs no receiver
    // The indicator count, held to the record's four slots. Both counts are set after the Add
    // calls so that nothing those store there can replace them.
    Put32(d.record + 492, 9);
    Put32(d.record + 84, 5);            // more needles counted than stored
    CPanelDescription out;
    std::string reason;
    ASSERT_TRUE(ParsePanelDescription(d, out, reason)) << reason;
    EXPECT_EQ(std::strlen(out.bitmap), 79u);
    // An assertion, because the next check indexes the first needle.
    ASSERT_EQ(out.needles.size(), 1u);
    EXPECT_EQ(std::strlen(out.needles[0].name), 31u);
    EXPECT_EQ(out.indicatorCount, 4);
    EXPECT_EQ(out.controls.size(), 1u);

    // A control's name is the description's 80-byte bitmap name, cut to the
    // instrument's 31 characters.
    CInstrument control;
    control.SetName(out.bitmap, sizeof out.bitmap);
    EXPECT_EQ(std::strlen(control.m_Name), 31u);
}

class LoaderDeathTest : public PanelTest {};

TEST_F(LoaderDeathTest, MissingOrBadInputEndsTheProgram)
{
    // In this style the child starts the test program afresh and runs the test from its beginning,
    // so the fixture's set-up and the WriteBitmap calls before a death statement are repeated
    // there. gtest restores flags after each test, so each death test sets it again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Load({Description("NOTHERE")}), ::testing::ExitedWithCode(255), "");
    // This file exists but its 400 rows exceed the 320 allowed, so Load gets past the lookup and
    // fails on the contents.
    WriteBitmap("BAD", PanelBitmapFile(40, 400, TestPalette(), 0));
    EXPECT_EXIT(Load({Description("BAD")}), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(Load({Description("..\\..\\etc")}), ::testing::ExitedWithCode(255), "");
}

TEST_F(LoaderDeathTest, TheBitmapIsResolvedBeforeTheRecordsAreJudged)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        void (*spoil)(CPanelDescriptionImage&);
        const char* reason;
    };
    const Case cases[] = {
        {"key action", [](CPanelDescriptionImage& d) { AddControl(d, 5, 0, 0, 4, 4, 320); },
         "a key button's action is out of range"},
        {"receiver", [](CPanelDescriptionImage& d) { AddIndicator(d, 0, 0, 10, 10, 5); },
         "a course indicator names no receiver"},
        {"scale", [](CPanelDescriptionImage& d) { PutF32(d.record + 500, -2.0f); },
         "the bitmap scale is not a positive number"},
    };
    WriteBitmap("P", PanelBitmapFile(40, 20, TestPalette(), 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With its bitmap missing as well, the description reports the
        // bitmap; with the bitmap there, the record, under the bitmap's path.
        CPanelDescriptionImage missing = Description("NOTHERE");
        c.spoil(missing);
        // Both faults are present and only the missing bitmap is reported, which proves the order.
        // The unescaped dot after "panels" matches whichever path separator is printed.
        EXPECT_EXIT(Load({missing}), ::testing::ExitedWithCode(255), "panels.NOTHERE\\.bmp missing");
        CPanelDescriptionImage present = Description("P");
        c.spoil(present);
        EXPECT_EXIT(Load({present}), ::testing::ExitedWithCode(255),
                    std::string("panels.P\\.bmp invalid: ") + c.reason);
    }
}

} // namespace
