// The aircraft description file reader. Every count is checked against its
// limit and against the bytes the file really holds, so a damaged or hostile
// file is refused with the "Version invalid" box instead of being read past
// its end.
#include "flight/air_file.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/datafile.h"
#include "platform/msgbox.h"

// Turns an aircraft file into a header image and separate byte records that the flight model and
// the panel can read. Read loads the whole file into memory and hands it to Parse, which checks
// the header and then moves a Cursor through the records in their stored order. Parse reports a
// refusal by its result and leaves the object empty, while Read ends the program. Header values
// stay as raw bytes and are decoded at each access, so the accessors need an offset that lies
// inside the header.
CAirFile g_AirFile;

namespace {

uint32_t Le32(const BYTE* p)
{
    // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more never
    // reaches a sign bit. Bytes 51 45 00 00 (hex) give 0x4551 on a host of either byte order.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void Fatal(const WCHAR* path, const WCHAR* title)
{
    MessageBoxW(nullptr, path, title, MB_ICONHAND);
    std::exit(-1);
}

// Reading of a file image that never passes its end.
struct Cursor {
    const BYTE* data;
    size_t size;
    size_t at;
    // Keeps `at` no greater than `size`, so the subtraction cannot wrap, whereas `at + n` could.
    // Take does no check itself and must follow a successful Has.
    bool Has(size_t n) const { return n <= size - at; }
    const BYTE* Take(size_t n)
    {
        const BYTE* p = data + at;
        at += n;
        return p;
    }
};

// Records of `count` x `size` bytes, when the file holds them.
bool TakeRecords(Cursor& in, INT count, size_t size, std::vector<BYTE>& out)
{
    // The sign is tested before the cast, which would turn -1 into an enormous size. On failure
    // neither the cursor nor `out` has changed.
    if (count < 0 || !in.Has(static_cast<size_t>(count) * size))
        return false;
    const BYTE* p = in.Take(static_cast<size_t>(count) * size);
    out.assign(p, p + static_cast<size_t>(count) * size);
    return true;
}

bool Terminated(const BYTE* header, int offset, int size)
{
    // Text hands these fields out as C strings, so each needs a zero byte within its own size.
    return std::memchr(header + offset, 0, static_cast<size_t>(size)) != nullptr;
}

// Offsets and sizes of the header's text fields that must end inside
// their field. The names of the 3D model, the shadow and the sounds are
// cut at their fields when used instead: what they name is looked up, and
// reported by its loader when missing.
constexpr int kTexts[][2] = {{820, 16}, {852, 512}, {1364, 16}};

} // namespace

CAirFile::CAirFile()
{
    std::memset(m_Header, 0, sizeof m_Header);
    const float one = 1.0f;
    uint32_t bits;
    std::memcpy(&bits, &one, sizeof bits);
    // Stores 1.0 in the file's byte order, 00 00 80 3F (hex), whatever the host uses. Clear zeroes
    // it again, so the value lasts only until the first Parse.
    for (int i = 0; i < 4; i++)
        m_Header[1912 + i] = static_cast<BYTE>(bits >> (8 * i));
}

CAirFile::~CAirFile()
{
    Clear();
}

void CAirFile::Clear()
{
    for (CAutopilotProgram& program : m_Programs)
        program.RemoveAll();
    m_Guns.clear();
    m_AuxElements.clear();
    m_Panels.clear();
    std::memset(m_Header, 0, sizeof m_Header);
}

float CAirFile::F32(int offset) const
{
    const uint32_t bits = Le32(m_Header + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

INT CAirFile::I32(int offset) const
{
    return static_cast<INT>(Le32(m_Header + offset));
}

SHORT CAirFile::I16(int offset) const
{
    // The cast to SHORT restores the sign: bytes FF FF give -1.
    return static_cast<SHORT>(m_Header[offset] | (m_Header[offset + 1] << 8));
}

CWString CAirFile::Name(int offset, int size) const
{
    std::vector<char> name(static_cast<size_t>(size) + 1, 0);
    std::memcpy(name.data(), m_Header + offset, static_cast<size_t>(size));
    return CWString(name.data());
}

int CAirFile::Parse(const BYTE* data, size_t size)
{
    Clear();
    Cursor in = {data, size, 0};
    if (!in.Has(2))
        return NotFound;
    const BYTE* magic = in.Take(2);
    if ((magic[0] | (magic[1] << 8)) != Magic)
        return NotFound;
    if (!in.Has(HeaderSize))
        return Invalid;
    std::memcpy(m_Header, in.Take(HeaderSize), HeaderSize);
    int result = Ok;
    if (I32(0) != Version)
        result = Invalid;

    // Counts with their limits: engines, part-animation channels,
    // part-visibility records, and the tables of the wing, the tail and
    // each engine.
    const INT engines = I32(556);
    if (engines < 0 || engines > 4 || I32(2200) < 0 || I32(2200) > 16 || I32(1484) < 0 || I32(1484) > 8)
        result = Invalid;
    const int tableCounts[] = {1636 + 96, 1736 + 96};
    for (int offset : tableCounts) {
        if (I32(offset) < 0 || I32(offset) > 8)
            result = Invalid;
    }
    for (int i = 0; result == Ok && i < engines; i++) {
        const INT n = I32(100 + 100 * i + 96);
        if (n < 0 || n > 8)
            result = Invalid;
    }
    for (const auto& text : kTexts) {
        if (!Terminated(m_Header, text[0], text[1]))
            result = Invalid;
    }
    // A mass or moment of inertia of 0 divides every force, one below 0
    // turns every force around; a tank that makes up all of the mass leaves
    // none when it runs dry. The engine sound's pitch rises from the idle
    // RPM to the maximum RPM, so the maximum is not below the idle.
    const float mass = F32(1616), inertia = F32(1520);
    if (!(std::isfinite(mass) && mass > 0.0f) || !(std::isfinite(inertia) && inertia > 0.0f))
        result = Invalid;
    if (F32(1840) < F32(1844))
        result = Invalid;
    if (F32(1580) > 0.0f && !(F32(1584) < 100.0f))
        result = Invalid;
    if (result != Ok) {
        Clear();
        return result;
    }

    if (!TakeRecords(in, I32(1492), GunSize, m_Guns) || !TakeRecords(in, I32(1500), AuxSize, m_AuxElements)) {
        Clear();
        return Invalid;
    }
    for (int k = 0; k < 3; k++) {
        const SHORT count = I16(ParameterSetOffset + ParameterSetSize * k + 48);
        if (count < 1)
            continue;
        std::vector<BYTE> bytes;
        if (!TakeRecords(in, count, ProgramEntrySize, bytes)) {
            Clear();
            return Invalid;
        }
        m_Programs[k].SetSize(count);
        for (int e = 0; e < count; e++) {
            for (int w = 0; w < 3; w++)
                m_Programs[k][e].words[w] = static_cast<INT>(Le32(&bytes[static_cast<size_t>(e) * 12 + 4 * w]));
        }
    }
    const INT panels = I32(552);
    if (panels < 0 || !in.Has(static_cast<size_t>(panels) * CPanelDescriptionImage::RecordSize)) {
        Clear();
        return Invalid;
    }
    m_Panels.resize(static_cast<size_t>(panels));
    for (CPanelDescriptionImage& panel : m_Panels) {
        if (!in.Has(CPanelDescriptionImage::RecordSize)) {
            Clear();
            return Invalid;
        }
        std::memcpy(panel.record, in.Take(CPanelDescriptionImage::RecordSize), CPanelDescriptionImage::RecordSize);
        const INT needles = static_cast<INT>(Le32(panel.record + 84));
        const INT cards = static_cast<INT>(Le32(panel.record + 88));
        const INT controls = static_cast<INT>(Le32(panel.record + 92));
        if (!TakeRecords(in, needles, CPanelDescriptionImage::NeedleSize, panel.needles) ||
            !TakeRecords(in, cards, CPanelDescriptionImage::CardSize, panel.cards) ||
            !TakeRecords(in, controls, CPanelDescriptionImage::ControlSize, panel.controls)) {
            Clear();
            return Invalid;
        }
    }
    return Ok;
}

INT CAirFile::Read(const WCHAR* path)
{
    CDataFile file;
    if (!file.Open(path, 0))
        Fatal(path, u"File not found");
    std::vector<BYTE> bytes;
    BYTE chunk[65536];
    for (;;) {
        const DWORD n = file.Read(chunk, sizeof chunk);
        // A count larger than the buffer cannot be a real read and ends the loop like the end of
        // the file.
        if (n == 0 || n > sizeof chunk)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    file.Close();
    const int result = Parse(bytes.data(), bytes.size());
    if (result == NotFound)
        Fatal(path, u"File not found");
    if (result != Ok)
        Fatal(path, u"Version invalid");
    return 1;
}
