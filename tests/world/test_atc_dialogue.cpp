// The dialogue between the user and the stations on the virtual clock: what
// each station says to each request, in which colour and when, the ATIS
// broadcast, runway numbers, compass points and vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/world/atc_fixture.h"

namespace {

// Runs conversations with the radio stations and compares what is heard. A test places the user,
// tunes the COM radio and queues a request; Fly then advances the virtual clock while the stations
// speak, and listener_ collects each audible line with its text, colour and time. Other tests skip
// the queue and compose a message, an ATIS text or a request menu directly. The stations, the
// weather and s_Hour are shared state, so tests set what they depend on before composing or
// flying.
enum Where { kNone, kAlpha, kBravo };

// One conversation: the request, where the user is, and the complete list of lines that must be
// heard. An alert of 1 marks the user's own words and 0 the station's reply.
struct DialogueCase {
    const char* name;
    // Used both to tune the user's radio and to pick the station that gets the request.
    float frequency;
    INT kind;
    Where from, destination;
    int userX, userZ;  // nautical miles
    // The lines heard: "@" stands for the user's marked call sign.
    std::vector<RadioLine> expected;
};

// Replaces each "@" with the call sign and copies other characters unchanged, so the \x01 mark
// survives for the caller to fill in.
std::u16string Expand(const std::u16string& text, const std::u16string& call)
{
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'@')
            out += call;
        else
            out += c;
    }
    return out;
}

TEST_F(AtcTest, EachStationAnswersItsRequestsInTurn)
{
    // Times are milliseconds after the request: the user's line comes at 0 and the reply in the
    // next slot, at 6001. An approach vector points from the user to the field, so a user 5 nm
    // north gets 180 and one 5 nm west gets 90.
    const DialogueCase cases[] = {
        {"tower takeoff", 119.1f, 2, kAlpha, kNone, 0, 0,
         {{0, u"@, Ready for Takeoff Runway 9R", 1}, {6001, u"@, Winds Calm, Ready for Takeoff, Runway 9R", 0}}},
        {"tower downwind: the trailing comma goes", 119.1f, 7, kAlpha, kAlpha, 0, 0, {{0, u"@,Downwind", 1}}},
        {"tower landing east of the field", 119.1f, 14, kAlpha, kAlpha, 3, 0,
         {{0, u"@, East of the Airport for Landing", 1}, {6001, u"@,Clear to Land Runway 9R", 0}}},
        {"tower landing at exactly 45 degrees is north", 119.1f, 14, kAlpha, kAlpha, 2, 2,
         {{0, u"@, North of the Airport for Landing", 1}, {6001, u"@,Clear to Land Runway 9R", 0}}},
        {"tower taxi: a copy answers", 119.1f, 24, kAlpha, kNone, 0, 0,
         {{0, u"@,Ready to taxi", 1},
          {6001, u"@, Taxi to runway 9R and contact tower for takeoff clearance", 0}}},
        {"ground answers nothing", 121.9f, 24, kAlpha, kNone, 0, 0, {{0, u"@,Ready to taxi", 1}}},
        {"multicom names its airport", 122.8f, 7, kBravo, kBravo, 20, 0, {{0, u"**Bravo" + std::u16string(u"\x01") + u",Downwind,Bravo", 1}}},
        {"multicom before a destination: its own airport", 122.8f, 5, kNone, kNone, 20, 0,
         {{0, u"**Bravo\x01,Final,Bravo", 1}}},
        {"multicom taxi from the nearest airport", 122.8f, 25, kBravo, kNone, 20, 0,
         {{0, u"**Bravo\x01,Taxi to runway 18 ,Bravo", 1}}},
        {"multicom landing: right traffic", 122.8f, 14, kBravo, kBravo, 20, -3,
         {{0, u"**Bravo\x01, South of the Airport for Landing,Bravo", 1},
          {6001, u"**Bravo\x01,Bravo Is Landing Runway 18  Right Traffic,Bravo", 0}}},
        {"approach for landing north of the field: vector 180", 127.4f, 18, kAlpha, kAlpha, 0, 5,
         {{0, u"@, for landing Alpha Field, ", 1}, {6001, u"@, Proceed to Alpha Field vector 180", 0}}},
        {"approach vector west of the field wraps to 90", 127.4f, 18, kAlpha, kAlpha, -5, 0,
         {{0, u"@, for landing Alpha Field, ", 1}, {6001, u"@, Proceed to Alpha Field vector 90", 0}}},
        {"approach without a from-airport", 127.4f, 18, kNone, kAlpha, 0, 5,
         {{0, u"@, for landing Alpha Field, ", 1}, {6001, u"@, Proceed to ", 0}}},  // the reply carries no destination
        {"authorisation", 135.05f, 0, kAlpha, kBravo, 0, 0,
         {{0, u"@,Alpha Field Request Autorization for Land on Bravo", 1}, {6001, u"@,Autorized Direct to Bravo", 0}}},
        {"authorisation on the shared station", 121.45f, 0, kNone, kNone, 0, 0,
         {{0, u"Request Autorization for Land On", 1}, {6001, u"@,Autorized Direct to ", 0}}},
        {"traffic advisories without a destination say nothing", 127.4f, 9, kNone, kNone, 0, 0, {}},
        {"you must request authorisation", 127.4f, 23, kNone, kNone, 0, 0, {{0, u"@,You must request autorization", 1}}},
        {"tow command as the pilot says it", 108.11f, 37, kNone, kNone, 0, 0, {{0, u"Alt. 10000ft", 1}}},
    };
    for (const DialogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stations are rebuilt for each case, so no queued message or speaking delay carries over
        // from the one before.
        DeleteAllStations();
        world_->SetupTrafficAndStations(1);
        // Indexed by Where, so the order must match the enum: kNone gives null, kAlpha and kBravo
        // the two fields.
        ScnAirport* airports[] = {nullptr, alpha_, bravo_};
        PlaceUser(c.userX * kNm, c.userZ * kNm);
        model_->m_ComFrequency = c.frequency;
        listener_.lines.clear();
        // Recorded times count from here, so this has to be reset just before the request is
        // queued.
        listener_.start = GetTickCount();
        Request(c.frequency, c.kind, airports[c.from], airports[c.destination]);
        // Long enough for the slots at 0, 6001, 12002 and 18003, so a surplus line would be caught
        // by the count below.
        Fly(20000);
        const std::u16string name(user_->GetName().GetString());
        // Stops the test on a wrong count, because the loop below indexes both lists.
        ASSERT_EQ(listener_.lines.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            std::u16string want = Expand(c.expected[i].text, Call());
            const size_t mark = want.find(u'\x01');
            // Multicom lines carry the user's name after the airport's. The mark becomes a space
            // and that name, which is known only at run time; only the first mark is replaced.
            if (mark != std::u16string::npos)
                want.replace(mark, 1, u" " + name);
            EXPECT_EQ(listener_.lines[i].text, want);
            EXPECT_EQ(listener_.lines[i].alert, c.expected[i].alert);
            EXPECT_NEAR((double)listener_.lines[i].at, (double)c.expected[i].at, 50.0);
        }
    }
}

TEST_F(AtcTest, VectorsDirectGiveTheHeadingFromTheDestinationAndASquawk)
{
    struct Case {
        int x, z;
        const char16_t* heading;
    };
    // Here the heading runs from the field to the user, the reverse of the approach vector for
    // landing: 10 nm west of Alpha gives 270, not 90.
    const Case cases[] = {{-10, 0, u"270"}, {0, 10, u"0"}, {10, 0, u"90"}, {0, -10, u"180"}};
    for (const Case& c : cases) {
        PlaceUser(c.x * kNm, c.z * kNm);
        model_->m_ComFrequency = 127.4;
        listener_.lines.clear();
        Request(127.4f, 10, alpha_, alpha_);
        // Covers both slots, 2 * 6001 = 12002, so the station is free again when the next case
        // queues its request.
        Fly(12100);
        ASSERT_EQ(listener_.lines.size(), 2u);
        EXPECT_EQ(listener_.lines[0].text, Call() + u",Request Vectors Direct Alpha Field");
        // Only the start of the reply is fixed; the part between "Maintain" and the closing code
        // is not checked.
        const std::u16string prefix = Call() + u",Vectors to Alpha Field heading " + c.heading + u" Maintain ";
        EXPECT_EQ(listener_.lines[1].text.substr(0, prefix.size()), prefix);
        // The squawk is the last four characters, and each must be an octal digit.
        const std::u16string squawk = listener_.lines[1].text.substr(listener_.lines[1].text.size() - 4);
        for (char16_t d : squawk)
            EXPECT_TRUE(d >= u'0' && d <= u'7') << (char)d;
    }
}

TEST_F(AtcTest, StationsSpeakOneMessageInSixSecondsAndOnlyToTheTuned)
{
    CAtcStation* tower = FindStationByFrequency(119.1f);
    model_->m_ComFrequency = 118.0;
    Request(119.1f, 7, alpha_, alpha_);
    Request(119.1f, 6, alpha_, alpha_);
    Request(119.1f, 5, alpha_, alpha_);
    Fly(100);
    EXPECT_TRUE(listener_.lines.empty());
    // Of the three requests, Downwind has already been taken from the queue although nobody was
    // tuned in, leaving Base and Final.
    EXPECT_EQ(tower->m_Queue.GetCount(), 2) << "an unheard message is consumed all the same";
    model_->SetComFrequency(119.1);
    // The clock is now at about 5900, still inside the first message's slot, so the silence shows
    // that Downwind is lost and not merely late.
    Fly(5800, 1);
    EXPECT_TRUE(listener_.lines.empty()) << "tuning in replays nothing";
    // Reaches about 12300, past the slots at 6001 and 12002, so both remaining messages are
    // spoken.
    Fly(6400, 1);
    ASSERT_EQ(listener_.lines.size(), 2u);
    EXPECT_EQ(listener_.lines[0].text, Call() + u",Base");
    EXPECT_EQ(listener_.lines[1].text, Call() + u",Final");
    EXPECT_EQ(listener_.lines[1].at - listener_.lines[0].at, 6001u);
    EXPECT_EQ(tower->m_Queue.GetCount(), 0);
}

TEST_F(AtcTest, AtisCyclesItsFourPartsTunedOrNot)
{
    // The weather, offset and hour are set before the first Fly because the texts are composed
    // once and then repeated.
    world_->m_Weather.windLayers[0] = {0, 100000};
    world_->m_Weather.windHeading[0] = (float)(270.0 / 57.29577866666166);
    // The speed is cut to a whole number, so 12.7 is read out as 12.
    world_->m_Weather.windSpeed[0] = 12.7f;
    world_->m_Weather.cover[1] = 3;
    world_->m_Weather.clouds[1].base = 4000;
    world_->m_nZuluOffset = 5;
    // 9.4 rounds to 9, and the offset of 5 makes it 1400 Zulu.
    s_Hour = 9.4f;
    // The wind from the west puts runway 27L in use.
    model_->m_ComFrequency = 118.0;
    Fly(6001 * 2 + 10);  // parts 0 and 1 go by unheard
    model_->m_ComFrequency = 128.7;
    Fly(6001 * 5);
    ASSERT_EQ(listener_.lines.size(), 5u);
    // The heard order is not the index order of m_Lines: the runway text is at index 0 and the
    // time text at index 2, yet one directly follows the other. The fifth line repeats the first,
    // which closes the cycle of four.
    const std::u16string expected[] = {
        u"Temperature: Two Six;Dew point: Seven;Altimeter: Two Niner Niner Two;",
        u"Landing and Departing Runway: 27L;Advise On Initial contact, you have information Juliet",
        u"Alpha Field;ATIS Information Juliet;Time: 1400 Zulu;",
        u"Weather: Winds 270 at 12;Visibility: Better than five miles;Sky Conditions: Scattered Ceiling 4000;",
        u"Temperature: Two Six;Dew point: Seven;Altimeter: Two Niner Niner Two;",
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(listener_.lines[i].text, expected[i]) << i;
        EXPECT_EQ(listener_.lines[i].alert, 0);
    }
    // Composed once: a change of weather is not heard until the next station.
    world_->m_Weather.cover[1] = 0;
    listener_.lines.clear();
    // One more full cycle, starting with the runway text, so the weather comes third and must
    // still report the scattered clouds.
    Fly(6001 * 4);
    ASSERT_EQ(listener_.lines.size(), 4u);
    EXPECT_EQ(listener_.lines[2].text, expected[3]);
}

TEST_F(AtcTest, AtisHourIsRoundedThenWrappedIntoTheDay)
{
    struct Case {
        INT offset;
        float hour;
        const char16_t* line;
    };
    // Rounding comes before the wrap: 23.6 becomes 24 and then 0, while 0 - 3 = -3 becomes 21.
    // Hour 0.49 rounds down to 0.
    const Case cases[] = {{0, 23.6f, u"Time: 0000 Zulu;"}, {-3, 0.0f, u"Time: 2100 Zulu;"},
                          {5, 9.4f, u"Time: 1400 Zulu;"}, {0, 0.49f, u"Time: 0000 Zulu;"}};
    for (const Case& c : cases) {
        world_->m_nZuluOffset = c.offset;
        s_Hour = c.hour;
        // A new station for each case, composed directly, so no text from an earlier hour can be
        // reused.
        CAtisStation atis(alpha_, 128.75f);
        atis.Compose(world_.get());
        EXPECT_EQ(std::u16string(atis.m_Lines[2].GetString()), c.line) << c.offset << " " << c.hour;
        EXPECT_EQ(std::u16string(atis.m_Lines[3].GetString()),
                  u"Weather: Winds Calm;Visibility: Better than five miles;Sky Conditions: Clear;");
    }
}

TEST_F(AtcTest, RunwayNumbersAndSides)
{
    struct Case {
        int heading, side, end;
        INT number;
        WCHAR letter;
    };
    // end 0 counts as +1.
    const Case cases[] = {{9, 1, 1, 9, u'R'},   {9, 1, -1, 27, u'L'}, {9, 2, -1, 27, u'R'}, {9, 0, -1, 27, u' '},
                          {0, 0, 1, 36, u' '},  {18, 2, -1, 36, u'R'}, {27, 1, -1, 9, u'L'}, {36, 0, 0, 36, u' '}};
    for (const Case& c : cases) {
        ScnAirport a = MakeAirport("KZZZ", 0, 0);
        a.runwayCount = 1;
        a.runways[0] = MakeRunway(c.heading, 4000);
        a.runways[0].side = (BYTE)c.side;
        // A wind from the chosen end picks it.
        const double from = (c.end == -1 ? c.heading + 18 : c.heading) * 10.0;
        world_->m_Weather.windLayers[0] = {0, 1000000};
        // For heading 27 and end -1 the wind comes from 450 degrees, so the choice must also cope
        // with a heading beyond a full circle.
        world_->m_Weather.windHeading[0] = (float)(from / 57.29577866666166);
        INT number = -1;
        WCHAR letter = u'?';
        GetActiveRunwayNumber(&a, &number, &letter);
        EXPECT_EQ(number, c.number) << c.heading << " " << c.end;
        EXPECT_EQ(letter, c.letter) << c.heading << " " << c.end;
    }
    INT number = -1;
    WCHAR letter = u'?';
    // Without an airport both outputs are still written, replacing the -1 and "?" set above.
    GetActiveRunwayNumber(nullptr, &number, &letter);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(letter, u' ');
}

TEST_F(AtcTest, BrokenAirportRecordsComposeEmptyFields)
{
    ScnAirport blank{};
    // Fills the whole array, so reading the name has to stop at the field's size; the expected
    // text below holds exactly 64 letters.
    std::memset(blank.name, 'N', sizeof blank.name);  // no terminator
    CAtcMessage contact{nullptr, nullptr, user_, &blank, 16, 0};
    CAtcStation* tower = FindStationByFrequency(119.1f);
    // The station was left null in the initialiser because the tower is looked up only afterwards.
    contact.station = tower;
    CWString text;
    CAtcMessage::ComposeText(&contact, text, tower, 1);
    // The blank record has a tower frequency of 0, so the hand-off names the multicom instead, and
    // its zero frequency is printed as it is.
    EXPECT_EQ(std::u16string(text.GetString()), Call() + u", Contact multicom on 0.00");
    // The final 1 makes this the user's request; with 0 the same code would give the station's
    // reply.
    CAtcMessage authorise{&blank, tower, user_, &blank, 0, 1};
    CAtcMessage::ComposeText(&authorise, text, tower, 1);
    const std::u16string name(64, u'N');
    EXPECT_EQ(std::u16string(text.GetString()), Call() + u"," + name + u" Request Autorization for Land on " + name);
    // Nothing but an empty record: runway 0, blank side, no crash.
    CAtcMessage takeoff{&blank, tower, nullptr, nullptr, 20, 0};
    // With no aircraft in the message, the text starts without a call sign.
    CAtcMessage::ComposeText(&takeoff, text, tower, 1);
    EXPECT_EQ(std::u16string(text.GetString()), u"Clear to Land Runway 0 ");
    CAtisStation atis(&blank, 0.0f);
    atis.Compose(world_.get());
    EXPECT_EQ(std::u16string(atis.m_Lines[0].GetString()), u"Landing and Departing Runway: 0 ");
}

TEST_F(AtcTest, RequestMenusOfEachStation)
{
    struct Case {
        float frequency;
        std::vector<INT> codes;
    };
    // Codes are listed in menu order, which the comparison below checks too. The ATIS station at
    // 128.7 offers nothing, and the two authorisation stations offer only code 0.
    const Case cases[] = {
        {119.1f, {2, 7, 6, 5, 13, 14}},  // the airport's own ground takes the taxi request
        {121.9f, {24}},
        {122.8f, {25, 8, 7, 6, 5, 13, 14}},
        {127.4f, {9, 10, 18}},
        {135.9f, {9, 10, 18}},
        {135.05f, {0}},
        {121.45f, {0}},
        {128.7f, {}},
        {108.11f, {27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
    };
    for (const Case& c : cases) {
        CIntArray codes;
        CWStringArray texts;
        FindStationByFrequency(c.frequency)->BuildRequestMenu(codes, texts);
        // Sizes must agree before the loop indexes the menu.
        ASSERT_EQ((size_t)codes.GetSize(), c.codes.size()) << c.frequency;
        for (size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(codes[(int)i], c.codes[i]) << c.frequency;
            EXPECT_FALSE(texts[(int)i].IsEmpty()) << c.codes[i];
        }
    }
    CTowerStation alone(alpha_, 118.7f);
    // Cleared after the station was constructed, so the taxi entry depends on the airport record
    // at the time the menu is built. With no ground frequency, code 24 is added after the usual
    // six.
    alpha_->ground = 0.0f;
    CIntArray codes;
    CWStringArray texts;
    alone.BuildRequestMenu(codes, texts);
    ASSERT_EQ(codes.GetSize(), 7);
    EXPECT_EQ(codes[6], 24);
    EXPECT_EQ(std::u16string(texts[6].GetString()), u"Ready to Taxi");
}

TEST_F(AtcTest, TowCommandsAreAcknowledgedAndAnsweredByNobody)
{
    CAtcStation* tow = FindStationByFrequency(108.11f);
    // The final 0 selects the acknowledgement: the same code that the pilot speaks as "Alt.
    // 10000ft" gets "Roger" in front.
    CAtcMessage roger{nullptr, tow, user_, nullptr, 37, 0};
    CWString text;
    CAtcMessage::ComposeText(&roger, text, tow, 1);
    EXPECT_EQ(std::u16string(text.GetString()), u"Roger Alt. 10000ft");
    model_->m_ComFrequency = 108.11;
    for (INT kind = 27; kind <= 39; ++kind)
        Request(108.11f, kind, nullptr, nullptr);
    // Codes 27 to 39 are 13 messages, one per slot. An answer from the station would need slots of
    // its own and break the count.
    Fly(6001 * 13);
    ASSERT_EQ(listener_.lines.size(), 13u);
    EXPECT_EQ(listener_.lines[0].text, u"Turn heading 0");
    EXPECT_EQ(listener_.lines[12].text, u"Follow me");
    EXPECT_EQ(tow->m_Queue.GetCount(), 0);
}

TEST_F(AtcTest, StationsAnswerAfterASceneryChange)
{
    SceneryData s = MinimalScenery();
    ScnAirport c = MakeAirport("KCCC", 0, 0);
    std::snprintf(c.name, sizeof c.name, "Charlie");
    c.tower = 118.6f;
    s.airports = {c};
    Build(s);
    EXPECT_EQ(FindStationByFrequency(119.1f), nullptr) << "the old world's stations are gone";
    model_->m_ComFrequency = 118.6;
    // The airport is taken from the new world, whose only field is Charlie.
    Request(118.6f, 13, &world_->m_pAirports[0], nullptr);
    // An idle station speaks its first message at once, so 100 ms is enough.
    Fly(100);
    ASSERT_EQ(listener_.lines.size(), 1u);
    EXPECT_EQ(listener_.lines[0].text, Call() + u", Runway clear");
}

} // namespace

namespace {

TEST_F(AtcTest, AMulticomWithoutAnAirportNamesTheNearestOne)
{
    // Codes 5 to 7, 13 and 14 before a destination exists carry no
    // from-airport; the user is 1 nm from Bravo.
    CMulticomStation lone(123.3f);
    // Bravo lies at 20 nm east, so it is 1 nm away while Alpha, at the origin, is 21 nm away.
    PlaceUser(21 * kNm, 0);
    // Both airports are null, so the name in the text can come only from the search around the
    // user.
    CAtcMessage base{nullptr, &lone, user_, nullptr, 6, 1};
    CWString text;
    CAtcMessage::ComposeText(&base, text, &lone, 1);
    EXPECT_EQ(std::u16string(text.GetString()),
              u"**Bravo " + std::u16string(user_->GetName().GetString()) + u",Base,Bravo");
}

} // namespace
