// The ".air" writer.
#include "tools/datagen/air_writer.h"

#include <cstring>

namespace {

// Least significant byte first, whatever the host's byte order: 258 (0x102) becomes 02 01 00 00.
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Append(std::vector<uint8_t>& out, const uint8_t* p, size_t n)
{
    out.insert(out.end(), p, p + n);
}

void AppendF32(std::vector<uint8_t>& out, float v)
{
    // Copies the bit pattern rather than converting the value, so 1.0f (0x3F800000) is appended as
    // 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    uint8_t b[4];
    Put32(b, bits);
    Append(out, b, 4);
}

} // namespace

AirImage::AirImage()
{
    SetI32(0, Version);
    SetF32(air::FlapMax, 1.0f);
}

void AirImage::SetF32(int offset, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The index is not range checked: offset + 4 must stay within HeaderSize.
    Put32(&header[static_cast<size_t>(offset)], bits);
}

void AirImage::SetI32(int offset, int32_t value)
{
    Put32(&header[static_cast<size_t>(offset)], static_cast<uint32_t>(value));
}

void AirImage::SetI16(int offset, int16_t value)
{
    header[static_cast<size_t>(offset)] = static_cast<uint8_t>(value);
    // Going through uint16_t keeps the shift on the plain bit pattern, so -2 is stored as FE FF.
    header[static_cast<size_t>(offset) + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

bool AirImage::SetText(int offset, int size, const std::string& text)
{
    // One byte is reserved for the terminating zero: a 16-byte field takes at most 15 characters.
    // Text that is too long leaves the field as it was.
    if (text.size() + 1 > static_cast<size_t>(size))
        return false;
    // Clears the whole field so that a shorter text leaves nothing of a longer one behind, and
    // supplies the terminating zero.
    std::memset(&header[static_cast<size_t>(offset)], 0, static_cast<size_t>(size));
    std::memcpy(&header[static_cast<size_t>(offset)], text.data(), text.size());
    return true;
}

float AirImage::GetF32(int offset) const
{
    const uint8_t* p = &header[static_cast<size_t>(offset)];
    // The top byte is widened first because a uint8_t promotes to int, where 128 or more shifted
    // by 24 would not fit.
    const uint32_t bits = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

int32_t AirImage::GetI32(int offset) const
{
    const uint8_t* p = &header[static_cast<size_t>(offset)];
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

std::vector<uint8_t> WriteAir(const AirImage& image)
{
    // Works on a copy, so the caller's image stays unchanged and the counts come from the vectors,
    // overriding whatever the header held.
    AirImage h = image;
    h.SetI32(air::GunCount, static_cast<int32_t>(image.guns.size()));
    h.SetI32(air::AuxCount, static_cast<int32_t>(image.aux.size()));
    h.SetI32(air::PanelCount, static_cast<int32_t>(image.panels.size()));
    for (int k = 0; k < 3; k++) {
        // The three sets start at 2204, 2260 and 2316; the last one ends at 2372, where
        // SimpleModel begins.
        const int set = air::ParameterSets + 56 * k;
        h.SetI16(set + 48, static_cast<int16_t>(image.programs[k].size()));
        h.SetI32(set + 52, 0);
    }
    // Pointer slots are written as 0.
    h.SetI32(548, 0);
    h.SetI32(1380, 0);
    h.SetI32(1384, 0);

    // These two bytes come before the header, so a header offset is two less than its file offset
    // and the guns start at 2470.
    std::vector<uint8_t> out = {0x51, 0x45};
    Append(out, h.header.data(), h.header.size());
    for (const auto& gun : image.guns)
        Append(out, gun.data(), gun.size());
    for (const AirAuxElement& e : image.aux) {
        // Bytes 0 to 15, 18 and 19 stay zero.
        uint8_t r[64] = {};
        r[16] = static_cast<uint8_t>(e.kind);
        r[17] = static_cast<uint8_t>(static_cast<uint16_t>(e.kind) >> 8);
        std::vector<uint8_t> tail;
        for (float v : e.position)
            AppendF32(tail, v);
        for (float v : e.direction)
            AppendF32(tail, v);
        for (float v : e.p)
            AppendF32(tail, v);
        // 3 + 3 + 5 floats make 44 bytes, filling 20 to 63 exactly; one more float would run past
        // r.
        std::memcpy(r + 20, tail.data(), tail.size());
        Append(out, r, sizeof r);
    }
    // The programs of the three sets follow one another without separators, 12 bytes per entry, so
    // only the counts stored at set + 48 tell where one ends.
    for (int k = 0; k < 3; k++) {
        for (const auto& entry : image.programs[k]) {
            uint8_t b[12];
            for (int w = 0; w < 3; w++)
                Put32(b + 4 * w, static_cast<uint32_t>(entry[static_cast<size_t>(w)]));
            Append(out, b, sizeof b);
        }
    }
    for (const AirPanel& panel : image.panels) {
        // Patched in a copy: the counts come from this panel's vectors, and 176, 180 and 184 are
        // written as 0. The needles, cards and controls follow their own panel before the next
        // panel's record, in the order of the counts.
        std::array<uint8_t, 504> record = panel.record;
        Put32(&record[84], static_cast<uint32_t>(panel.needles.size()));
        Put32(&record[88], static_cast<uint32_t>(panel.cards.size()));
        Put32(&record[92], static_cast<uint32_t>(panel.controls.size()));
        Put32(&record[176], 0);
        Put32(&record[180], 0);
        Put32(&record[184], 0);
        Append(out, record.data(), record.size());
        for (const auto& r : panel.needles)
            Append(out, r.data(), r.size());
        for (const auto& r : panel.cards)
            Append(out, r.data(), r.size());
        for (const auto& r : panel.controls)
            Append(out, r.data(), r.size());
    }
    return out;
}
