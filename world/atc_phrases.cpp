// What the stations say: the request menus, the line of every message
// kind, the ATIS broadcast, runway numbers and compass points.
#include <cmath>

#include "core/frequency.h"
#include "core/vecmath.h"
#include "flight/flight_model.h"
#include "world/atc_station.h"
#include "world/object3d.h"
#include "world/scenery_file.h"
#include "world/world.h"
#include "world/world_host.h"

namespace {

// The menu text of a request code (0: none).
UINT RequestTextId(INT code)
{
    // The tow commands have consecutive texts: code 30 gives 175. Code 39 lies outside that run
    // and has its own case below.
    if (code >= 27 && code <= 38)
        return 172 + (UINT)(code - 27);
    switch (code) {
    case 0: return 3026;
    case 2: return 3005;
    case 5: return 3013;
    case 6: return 3008;
    case 7: return 3007;
    case 8: return 3020;
    case 9: return 3022;
    case 10: return 3023;
    case 13: return 3014;
    case 14: return 3016;
    case 18: return 3024;
    case 24: return 3001;
    case 25: return 3000;
    case 39: return 163;
    default: return 0;
    }
}

// Codes and texts grow together, so the same index in both arrays means the same request as long
// as they start with equal sizes.
void AddRequests(CIntArray& codes, CWStringArray& texts, const INT* list, int count)
{
    for (int i = 0; i < count; ++i) {
        CWString text;
        text.LoadString(RequestTextId(list[i]));
        codes.Add(list[i]);
        texts.Add(text);
    }
}

// An 8-bit field of an airport record, cut at its size when it has no end.
template <size_t N>
CWString FieldText(const char (&field)[N])
{
    // The extra element holds the end mark, so a field filled to its last byte is still read
    // correctly.
    char copy[N + 1];
    for (size_t i = 0; i < N; ++i)
        copy[i] = field[i];
    copy[N] = 0;
    return CWString(copy);
}

CWorld* CurrentWorld()
{
    return GetWorldHost().currentWorld();
}

// The call sign and the station's name of a message; the user's own call
// sign is marked "**".
void CallingNames(const CAtcMessage* m, CAtcStation* station, CWString& call, CWString& name)
{
    // The station's virtual methods supply both names, so the same message can read differently by
    // station type: a multicom puts the airport's name before the call sign.
    station->FormatCallsign(call, m->aircraft, m->fromAirport);
    CWorld* world = CurrentWorld();
    if (world && m->aircraft && m->aircraft == world->GetUserAircraft()) {
        CWString marked("**");
        marked += call;
        call = marked;
    }
    station->FormatStationName(name, m->aircraft, m->fromAirport);
}

double Degrees(float radians)
{
    return (float)(radians * 57.29577866666166);
}

// The phrase of a message kind with its calling names; empty when the kind
// says nothing or its airport is missing.
void Phrase(const CAtcMessage* m, CAtcStation* station, const CWString& call, const CWString& name, CWString& out)
{
    // The result is left untouched when a kind has nothing to say, so it must come in empty, as
    // ComposeText makes it. Kinds 4 and 11 have no phrase. Without a from-airport the runway
    // number stays 0 and the side a blank, which is why several cases test for it first.
    const ScnAirport* from = m->fromAirport;
    const ScnAirport* dest = m->destination;
    const CWString fromName = AirportName(from), destName = AirportName(dest);
    INT number = 0;
    WCHAR side = u' ';
    if (from)
        GetActiveRunwayNumber(from, &number, &side);
    // These pointers look into the caller's strings, which must stay unchanged until the phrase is
    // formatted.
    const WCHAR* c = call.GetString();
    const WCHAR* n = name.GetString();
    switch (m->kind) {
    case 0:
        // Without both airports the pilot's call falls back to the plain menu text of request 0.
        if (!from || !dest)
            out.LoadString(3026);
        else
            out.FormatId(3027, c, fromName.GetString(), destName.GetString());
        break;
    case 1: out.FormatId(3031, c, destName.GetString()); break;
    case 2: out.FormatId(3012, c, number, side, n); break;
    case 3: out.FormatId(3040, c, number, side); break;
    case 5: out.FormatId(3010, c, n); break;
    case 6: out.FormatId(3009, c, n); break;
    case 7: out.FormatId(3006, c, n); break;
    case 8: out.FormatId(3019, c, number, side, n); break;
    case 9:
        if (dest)
            out.FormatId(3021, c, destName.GetString(), n);
        break;
    case 10:
        if (dest)
            out.FormatId(3030, c, destName.GetString());
        break;
    case 12:
        // The squawk code is drawn while the text is composed and is not kept in the message, so
        // composing the same message again gives a new draw.
        if (dest)
            out.FormatId(3033, c, destName.GetString(), m->aircraft ? m->aircraft->GetCruiseLevel() * 10 : 0,
                         station->NewSquawkCode());
        break;
    case 13: out.FormatId(3015, c, n); break;
    case 14:
        // With an airport, the call adds the side of it on which the aircraft is; without one, a
        // shorter text is used.
        if (!from) {
            out.FormatId(3017, c, n);
        } else {
            CWString point;
            GetCompassPoint(m, point);
            out.FormatId(3018, c, point.GetString(), n);
        }
        break;
    case 15:
        // An airport without an approach frequency is announced with its multicom instead. The
        // frequency is passed as a double to match the floating-point argument of the format.
        if (dest && dest->approx != 0.0f)
            out.FormatId(3037, c, (double)dest->approx, n);
        else if (dest)
            out.FormatId(3038, c, (double)dest->multicom, n);
        break;
    case 16:
        // The same fallback as for the approach, here for airports without a tower. It agrees with
        // the near band of the hand-offs, which accepts either frequency.
        if (dest && dest->tower != 0.0f)
            out.FormatId(3039, c, (double)dest->tower, n);
        else if (dest)
            out.FormatId(3038, c, (double)dest->multicom, n);
        break;
    case 17: {
        // The departures of the airport left behind: a traffic aircraft's
        // message names its destination too.
        const ScnAirport* left = from ? from : dest;
        if (left && left->depart != 0.0f)
            out.FormatId(3011, c, (double)left->depart, n);
        break;
    }
    case 18:
        if (!dest)
            out.LoadString(3024);
        else
            out.FormatId(3025, c, destName.GetString(), n);
        break;
    case 19:
        if (from) {
            // The bearing runs from the airport to the aircraft, so half a turn is added to point
            // back at the airport. An aircraft due east (90) is told 270; one at 200 gives 380,
            // which wraps to 20. Exactly 360 is left as it is.
            double vector = Degrees(BearingFromAirport(m)) + 180.0;
            if (vector > 360.0)
                vector -= 360.0;
            out.FormatId(3035, c, fromName.GetString(), vector, n);
        } else {
            out = call + u", Proceed to " + destName.GetString() + u"," + n;
        }
        break;
    case 20:
        if (from)
            out.FormatId(3034, c, number, side, n);
        break;
    case 21:
        if (from)
            out.FormatId(3028, c, fromName.GetString(), number, side, n);
        break;
    case 22:
        if (dest && m->aircraft) {
            double vector = Degrees(BearingFromAirport(dest, m->aircraft));
            if (vector < 0.0)
                vector += 360.0;
            if (vector > 360.0)
                vector -= 360.0;
            out.FormatId(3032, c, destName.GetString(), vector, m->aircraft->GetCruiseLevel() * 10,
                         station->NewSquawkCode());
        }
        break;
    case 23: out.FormatId(3029, c); break;
    case 24: out.FormatId(3002, c); break;
    case 25:
        if (from)
            out.FormatId(3003, c, number, side, n);
        break;
    case 26:
        if (from)
            out.FormatId(3004, c, number, side);
        break;
    default:
        // The tow commands share their text with the request menu. A pilot's message (flag 1)
        // speaks the command itself, and a message with flag 0 repeats it after "Roger".
        if (m->kind >= 27 && m->kind <= 39) {
            CWString command;
            command.LoadString(RequestTextId(m->kind));
            out = m->flag ? command : CWString(u"Roger ") + command.GetString();
        }
        break;
    }
}

} // namespace

CWString AirportName(const ScnAirport* airport)
{
    return airport ? FieldText(airport->name) : CWString();
}

CWString AirportIdent(const ScnAirport* airport)
{
    return airport ? FieldText(airport->ident) : CWString();
}

// Headings wrap at a full circle: 45 becomes 9, while 0 and 36 both become 36.
INT RunwayNumber(INT headingTens)
{
    const INT number = (INT)PositiveRemainder(headingTens, 36);
    return number == 0 ? 36 : number;
}

// Either output pointer may be null. Without a current world the first runway is taken from its
// listed end.
void GetActiveRunwayNumber(const ScnAirport* airport, INT* number, WCHAR* side)
{
    INT n = 0;
    WCHAR letter = u' ';
    if (airport && airport->runwayCount > 0) {
        int runway = 0, end = 1;
        if (CWorld* world = CurrentWorld())
            world->ChooseActiveRunway(airport, &runway, &end);
        // An index outside the runway array falls back to the first runway.
        if (runway < 0 || runway >= SCN_MAX_RUNWAYS)
            runway = 0;
        const ScnRunway& r = airport->runways[runway];
        INT code = r.side;
        INT heading = r.heading;
        // The opposite end points half a turn away, and right and left change places. Heading 9
        // with side code 1 becomes 27 and 2, spoken as 27 L. Other side codes stay as they are and
        // give a blank.
        if (end == -1) {
            heading += 18;
            code = code == 1 ? 2 : code == 2 ? 1 : code;
        }
        n = RunwayNumber(heading);
        letter = code == 1 ? u'R' : code == 2 ? u'L' : u' ';
    }
    if (number)
        *number = n;
    if (side)
        *side = letter;
}

float BearingFromAirport(const ScnAirport* airport, const CObject3D* aircraft)
{
    if (!airport || !aircraft)
        return 0.0f;
    // The x difference comes first, which makes north 0 and lets the angle grow clockwise. Working
    // in doubles keeps the subtraction from overflowing an INT.
    float b = (float)std::atan2((double)aircraft->m_x - airport->x, (double)aircraft->m_z - airport->z);
    // The arctangent is negative west of the airport: due west gives about -1.571, which becomes
    // 4.712.
    if (b < 0.0f)
        b += 6.2831854f;
    return b;
}

float BearingFromAirport(const CAtcMessage* message)
{
    return message ? BearingFromAirport(message->fromAirport, message->aircraft) : 0.0f;
}

void GetCompassPoint(const CAtcMessage* message, CWString& out)
{
    // The limits are 45, 135, 225 and 315 degrees. North takes what is left on both sides of zero,
    // including exact hits on the first and last limit. A missing airport or aircraft yields a
    // bearing of 0 and so also reads as North.
    const float b = BearingFromAirport(message);
    if (b > 0.785398175f && b <= 2.356194525f)
        out = u"East";
    else if (b > 2.356194525f && b <= 3.926990875f)
        out = u"South";
    else if (b > 3.926990875f && b < 5.497787225f)
        out = u"West";
    else
        out = u"North";
}

void CAtcMessage::ComposeText(const CAtcMessage* message, CWString& out, CAtcStation* station, int callingNames)
{
    // Clearing first matters, because Phrase may return without writing; callers take an empty
    // text as nothing to say.
    out = u"";
    if (!message || !station)
        return;
    CWString call, name;
    if (callingNames)
        CallingNames(message, station, call, name);
    Phrase(message, station, call, name, out);
    if (out.IsEmpty())
        return;
    // A missing call sign or station name leaves no stray comma.
    if (out.GetString()[0] == u',')
        out = out.Mid(1, out.GetLength() - 1);
    // The length is read again because the step above may have shortened the text. One comma at
    // most is cut from each end.
    const int length = out.GetLength();
    if (length > 0 && out.GetString()[length - 1] == u',')
        out = out.Left(length - 1);
}

// Request menus.

void CTowerStation::BuildRequestMenu(CIntArray& codes, CWStringArray& texts)
{
    // Code 24 must stay last: the shorter count drops it by leaving off the end of the list. A
    // ground frequency equal to the tower's does not count as a separate station, so the tower
    // then still offers it.
    static const INT list[] = {2, 7, 6, 5, 13, 14, 24};
    // Ready to taxi is the ground station's where the airport has one.
    const bool ownGround = m_pAirport && m_pAirport->ground != 0.0f && m_pAirport->ground != m_pAirport->tower;
    AddRequests(codes, texts, list, ownGround ? 6 : 7);
}

void CGroundStation::BuildRequestMenu(CIntArray& codes, CWStringArray& texts)
{
    static const INT list[] = {24};
    AddRequests(codes, texts, list, 1);
}

void CMulticomStation::BuildRequestMenu(CIntArray& codes, CWStringArray& texts)
{
    // A multicom offers 25 and 8 where the tower has 24 and 2. CMulticomStation::ProcessMessage
    // answers 14 alone, so the other calls get no reply.
    static const INT list[] = {25, 8, 7, 6, 5, 13, 14};
    AddRequests(codes, texts, list, 7);
}

void CApproachStation::BuildRequestMenu(CIntArray& codes, CWStringArray& texts)
{
    static const INT list[] = {9, 10, 18};
    AddRequests(codes, texts, list, 3);
}

void CDepartureStation::BuildRequestMenu(CIntArray& codes, CWStringArray& texts)
{
    static const INT list[] = {0};
    AddRequests(codes, texts, list, 1);
}

void CTowStation::BuildRequestMenu(CIntArray& codes, CWStringArray& texts)
{
    // These are the kinds that CTowStation::ProcessMessage turns into actions, so the list and the
    // ranges tested there have to change together.
    static const INT list[] = {27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
    AddRequests(codes, texts, list, 13);
}

// A station type without a menu of its own leaves both arrays as they were.
void CAtcStation::BuildRequestMenu(CIntArray&, CWStringArray&)
{
}

// The multicom's names.

ScnAirport* CMulticomStation::NamedAirport(ScnAirport* fromAirport)
{
    // The first airport available wins, from the message's own to the nearest one. The result can
    // still be null, and AirportName then gives an empty text.
    if (fromAirport)
        return fromAirport;
    if (m_pHomeAirport)
        return m_pHomeAirport;
    CWorld* world = CurrentWorld();
    return world ? world->FindNearestAirport() : nullptr;
}

void CMulticomStation::FormatCallsign(CWString& out, CObject3D* aircraft, ScnAirport* fromAirport)
{
    CWString registration;
    // The base method is named explicitly to get the bare aircraft name; an unqualified call would
    // come back to this override and never end.
    CAtcStation::FormatCallsign(registration, aircraft, fromAirport);
    // The temporary name lives until the whole statement is done, so its pointer stays valid while
    // Format reads it.
    out.Format(u"%s %s", AirportName(NamedAirport(fromAirport)).GetString(), registration.GetString());
}

void CMulticomStation::FormatStationName(CWString& out, CObject3D*, ScnAirport* fromAirport)
{
    out = AirportName(NamedAirport(fromAirport));
}

// The ATIS broadcast.

void CAtisStation::Compose(CWorld* world)
{
    if (!m_pAirport)
        return;
    INT number;
    WCHAR side;
    GetActiveRunwayNumber(m_pAirport, &number, &side);
    m_Lines[0].Format(u"Landing and Departing Runway: %d%c", number, side);
    m_Lines[1] = AirportName(m_pAirport) + u";ATIS Information Juliet;";
    // The hour is rounded first and then wrapped into the day, so 23.6
    // says 0000 and an offset below midnight says the evening before.
    const float hour = (float)((world ? world->m_nZuluOffset : 0) + GetWorldHost().hour());
    // Hour 22 with an offset of 5 makes 27, which wraps to 3 and reads 0300. The minutes are fixed
    // zeros in the format.
    m_Lines[2].Format(u"Time: %02.0f00 Zulu;", PositiveRemainder(std::round(hour), 24.0));

    CWString winds(u"Winds Calm");
    // A heading of 1000 stands for no wind, so a missing world also reads as calm.
    const double heading = world ? world->GetWindHeading(500) : 1000.0;
    if (heading != 1000.0) {
        // The speed of the layer the heading came from, as the Weather
        // dialog shows it (whole units).
        float speed = 0.0f;
        // A layer includes its bottom but not its top, so where two layers meet at 500 the upper
        // one counts. If none matches, the speed stays 0.
        for (int i = 0; i < 4; ++i)
            if (world->m_Weather.windLayers[i].bottom <= 500 && 500 < world->m_Weather.windLayers[i].top) {
                speed = world->m_Weather.windSpeed[i];
                break;
            }
        // A heading of -10 is spoken as 350. The speed is cut before formatting, because the
        // format alone would round 12.9 up to 13.
        winds.Format(u"Winds %03.0f at %.0f", PositiveRemainder(heading, 360.0), std::trunc((double)speed));
    }
    CWString sky(u"Clear;");
    INT base = 0, cover = 0;
    // The text set above stays when there is no cloud layer or no world. Cover 1 is overcast;
    // other values read as scattered.
    if (world && world->GetLowestCloudLayer(&base, &cover))
        sky.Format(cover == 1 ? u"Overcast Ceiling %d;" : u"Scattered Ceiling %d;", base);
    m_Lines[3] = CWString(u"Weather: ") + winds.GetString() + u";Visibility: Better than five miles;" +
                 u"Sky Conditions: " + sky.GetString();
    m_Lines[4] = u"Temperature: Two Six;Dew point: Seven;Altimeter: Two Niner Niner Two;";
    m_Lines[5] = u";Advise On Initial contact, you have information Juliet";
}
