// The situation file's parts and the parse of a whole file.
#include "world/situation_format.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/byte_input.h"
#include "core/stream.h"

static_assert(std::endian::native == std::endian::little, "the file's numbers are stored as the host lays them out");
static_assert(sizeof(CWeatherBlock) == kWeatherSize);

namespace {

// One run of 32-bit words of the camera block; pointer slots are written as
// 0 and never read.
struct CameraRun {
    size_t offset;
    size_t words;
    bool pointerSlot;
};

// Offsets are in bytes and lengths in 4-byte words, and each run starts where the one before ends:
// 72 + 200 x 4 = 872, and so on up to 3508. Writing the runs in this order therefore puts every
// word at the same offset in the file's block as in memory, which ReadCameraBlock and
// CameraIsValid rely on; a gap or a swapped row would break both.
constexpr CameraRun kCameraRuns[] = {
    {0, 3, false},     // vector A
    {12, 3, false},    // vector B
    {24, 1, false},    // fast
    {28, 1, false},    // looking away
    {32, 1, false},    // mode
    {36, 1, false},    // projection scale
    {40, 3, false},    // position
    {52, 1, true},     // viewed object
    {56, 1, true},     // tracked object
    {60, 3, false},    // reserved
    {72, 200, false},  // cleared by the reset
    {872, 604, false}, // reserved
    {3288, 3, false},  // angle sums
    {3300, 3, false},  // x axis
    {3312, 3, false},  // y axis
    {3324, 3, false},  // z axis
    {3336, 9, false},  // reserved
    {3372, 9, false},  // matrix
    {3408, 9, false},  // transposed
    {3444, 3, false},  // Trk angles
    {3456, 1, true},   // scene object
    {3460, 1, false},  // zoom
    {3464, 1, false},  // eye point
    {3468, 3, false},  // cleared by the reset
    {3480, 6, false},  // reserved
    {3504, 1, false},  // own model drawn
};

// These offsets repeat rows of the table above and must change with them.
constexpr size_t kCameraZoom = 3460;
constexpr size_t kCameraEyePoint = 3464;
constexpr size_t kCameraMode = 32;
constexpr INT kEyePoints = 3;
constexpr INT kViewModes = 6;
constexpr INT kCovers = 6;

// The weather's parts in file order.
struct WeatherPart {
    size_t offset;
    size_t size;
};

// WriteWeather and ParseSituation both walk this one list, so their order cannot differ;
// reordering it would make files already saved read wrongly.
const WeatherPart* WeatherParts(size_t& count)
{
    static const WeatherPart parts[] = {
        {offsetof(CWeatherBlock, clouds), sizeof(CWeatherBlock::clouds)},
        {offsetof(CWeatherBlock, cover), sizeof(CWeatherBlock::cover)},
        {offsetof(CWeatherBlock, windLayers), sizeof(CWeatherBlock::windLayers)},
        {offsetof(CWeatherBlock, windDirection), sizeof(CWeatherBlock::windDirection)},
        {offsetof(CWeatherBlock, windSpeed), sizeof(CWeatherBlock::windSpeed)},
        {offsetof(CWeatherBlock, windHeading), sizeof(CWeatherBlock::windHeading)},
        {offsetof(CWeatherBlock, turbulence), sizeof(CWeatherBlock::turbulence)},
    };
    count = sizeof parts / sizeof parts[0];
    return parts;
}

// 0: read; 1: cut short; 2: count out of range.
int TakeCountedString(CByteInput& in, CWString& out)
{
    int16_t count = 0;
    if (!in.Bytes(&count, 2))
        return 1;
    // Tested before the read, because the count sizes it: at most 511 characters, 1022 bytes,
    // which leaves the buffer's last element for the ending zero. A stored FFFF is -1 as a signed
    // count and is refused too.
    if (count < 0 || count > kMaxCountedString)
        return 2;
    WCHAR buffer[kMaxCountedString + 1] = {};
    if (!in.Bytes(buffer, static_cast<size_t>(count) * 2))
        return 1;
    buffer[count] = 0;
    out = buffer;
    return 0;
}

bool Finite(const double* v, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

bool Finite(const float* v, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

INT WordAt(const BYTE* block, size_t offset)
{
    INT v;
    std::memcpy(&v, block + offset, 4);
    return v;
}

bool WeatherIsValid(const CWeatherBlock& w, CWString& reason)
{
    for (INT c : w.cover)
        if (c < 0 || c >= kCovers) {
            reason = u"a cloud cover is out of range";
            return false;
        }
    // The wind directions are tested as one run of 12 numbers from the first cosHeading on, which
    // holds only while their type has nothing else between them.
    if (!Finite(&w.windDirection[0].cosHeading, 12) || !Finite(w.windSpeed, 4) || !Finite(w.windHeading, 4) ||
        !Finite(w.turbulence, 4)) {
        reason = u"the weather holds a number that is not finite";
        return false;
    }
    return true;
}

bool CameraIsValid(const BYTE* camera, CWString& reason)
{
    const INT mode = WordAt(camera, kCameraMode);
    if (mode < 0 || mode >= kViewModes) {
        reason = u"the view mode is out of range";
        return false;
    }
    if (WordAt(camera, kCameraZoom) <= 0) {
        reason = u"the zoom is not above 0";
        return false;
    }
    const INT eye = WordAt(camera, kCameraEyePoint);
    if (eye < 0 || eye >= kEyePoints) {
        reason = u"the eye point is out of range";
        return false;
    }
    return true;
}

} // namespace

// Stores a 16-bit character count, then the characters without an ending zero: "temp" gives the
// count 4 and 8 bytes of text. A null string is stored like an empty one, as the count 0 alone.
int WriteCountedString(CFileStream& stream, const WCHAR* string)
{
    const WCHAR* s = string ? string : u"";
    size_t n = 0;
    while (s[n])
        ++n;
    // TakeCountedString would refuse a longer string on loading, so it fails here before anything
    // of it is written.
    if (n > static_cast<size_t>(kMaxCountedString))
        return 0;
    const int16_t count = static_cast<int16_t>(n);
    if (!stream.Write(&count, 2))
        return 0;
    return n == 0 || stream.Write(s, static_cast<DWORD>(n * 2));
}

int WriteCameraBlock(CFileStream& stream, const CViewCamera& camera)
{
    const BYTE* block = reinterpret_cast<const BYTE*>(&camera);
    int ok = 1;
    // &= lets the remaining runs be tried after a failure, yet one failure is enough to make the
    // result 0.
    for (const CameraRun& run : kCameraRuns) {
        // An address means nothing in a later run of the program; the zero keeps the slot's four
        // bytes so that the runs after it stay at their offsets.
        if (run.pointerSlot) {
            const INT zero = 0;
            ok &= stream.Write(&zero, 4) ? 1 : 0;
        } else {
            ok &= stream.Write(block + run.offset, static_cast<DWORD>(run.words * 4)) ? 1 : 0;
        }
    }
    return ok;
}

// Nothing is checked here: `data` must hold a whole block that CameraIsValid has passed. Pointer
// slots keep what the camera had, so the caller sets them.
void ReadCameraBlock(const BYTE* data, CViewCamera& camera)
{
    BYTE* block = reinterpret_cast<BYTE*>(&camera);
    for (const CameraRun& run : kCameraRuns)
        if (!run.pointerSlot)
            std::memcpy(block + run.offset, data + run.offset, run.words * 4);
}

int WriteWeather(CFileStream& stream, const CWeatherBlock& weather)
{
    size_t count = 0;
    const WeatherPart* parts = WeatherParts(count);
    const BYTE* w = reinterpret_cast<const BYTE*>(&weather);
    int ok = 1;
    for (size_t i = 0; i < count; ++i)
        ok &= stream.Write(w + parts[i].offset, static_cast<DWORD>(parts[i].size)) ? 1 : 0;
    return ok;
}

// On 0, `out` may be partly filled and must not be used. The reads without a test of their own
// rely on `in` remembering a failure until the Ok check after the last part.
int ParseSituation(const BYTE* data, size_t size, CSituationData& out, CWString& reason)
{
    CByteInput in(data, size);
    const CWString shortFile = u"the file is cut short";
    WORD magic = 0, version = 0;
    in.Bytes(&magic, 2);
    if (!in.Ok() || magic != kSituationMagic) {
        reason = !in.Ok() ? shortFile : CWString(u"it is not a situation file");
        return 0;
    }
    in.Bytes(&version, 2);
    if (!in.Ok()) {
        reason = shortFile;
        return 0;
    }
    if (version < kSituationOldestVersion || version > kSituationVersion) {
        reason = u"its version is not known";
        return 0;
    }
    out.version = version;
    for (CWString* s : {&out.scenery, &out.aircraft, &out.text}) {
        const int r = TakeCountedString(in, *s);
        if (r) {
            reason = r == 1 ? shortFile : CWString(u"a name is too long");
            return 0;
        }
    }
    in.Bytes(out.flightState, sizeof out.flightState);
    in.Bytes(out.camera, sizeof out.camera);
    size_t count = 0;
    const WeatherPart* parts = WeatherParts(count);
    for (size_t i = 0; i < count; ++i)
        in.Bytes(reinterpret_cast<BYTE*>(&out.weather) + parts[i].offset, parts[i].size);
    in.Bytes(&out.hour, 4);
    out.tow = 0;
    // A version 257 file ends with the hour, so its tow stays 0; from 258 on, any nonzero flag
    // counts as set.
    if (version > 257) {
        BYTE flag = 0;
        in.Bytes(&flag, 1);
        out.tow = flag != 0;
        if (out.tow) {
            const int r = TakeCountedString(in, out.towAircraft);
            if (r) {
                reason = r == 1 ? shortFile : CWString(u"a name is too long");
                return 0;
            }
            in.Bytes(out.towState, sizeof out.towState);
        }
    }
    if (version > 258) {
        in.Bytes(&out.extPitch, 4);
        in.Bytes(&out.extYaw, 4);
    }
    // Must come before the value checks: a short file could otherwise be refused for a value it
    // never held.
    if (!in.Ok()) {
        reason = shortFile;
        return 0;
    }
    if (!FlightStateIsFinite(out.flightState) || (out.tow && !FlightStateIsFinite(out.towState)) ||
        !std::isfinite(out.hour)) {
        reason = u"a flight state or the hour holds a number that is not finite";
        return 0;
    }
    // Each check sets its own reason, and the camera is looked at only when the weather passes.
    if (!WeatherIsValid(out.weather, reason) || !CameraIsValid(out.camera, reason))
        return 0;
    return 1;
}
