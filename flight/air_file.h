// The aircraft description file ".air": its in-memory image and reader.
//
// Layout: the magic 0x4551, a 2468-byte header, then the gun records (52
// bytes each), the auxiliary force elements (64 bytes each), the program
// entries of the three autopilot parameter sets (12 bytes each) and the
// panel descriptions (504 bytes each, then their needle, card and control
// records). All numbers are little-endian.
#pragma once

#include <cstddef>
#include <vector>

#include "core/wstring.h"
#include "flight/autopilot.h"
#include "platform/types.h"

// One panel description as stored: its record and the bytes of its needle,
// card and control records.
struct CPanelDescriptionImage {
    enum { RecordSize = 504, NeedleSize = 64, CardSize = 68, ControlSize = 72 };
    BYTE record[RecordSize];
    std::vector<BYTE> needles;
    std::vector<BYTE> cards;
    std::vector<BYTE> controls;
};

class CAirFile {
public:
    enum {
        Magic = 0x4551,
        Version = 258,
        HeaderSize = 2468,
        GunSize = 52,
        AuxSize = 64,
        ProgramEntrySize = 12,
        ParameterSetOffset = 2204,
        ParameterSetSize = 56,
    };
    // Results of Parse.
    enum { Ok = 0, NotFound = 1, Invalid = 2 };

    // All bytes zero, then the flap maximum 1.0.
    CAirFile();
    ~CAirFile();
    CAirFile(const CAirFile&) = delete;
    CAirFile& operator=(const CAirFile&) = delete;

    // Reads the file at path; returns 1. A file that cannot be opened, or
    // whose magic is wrong, ends the program with the "File not found" box;
    // one that is refused, with the "Version invalid" box.
    INT Read(const WCHAR* path);
    // Parses a whole file image: Ok, NotFound (magic) or Invalid (version,
    // a count out of range or beyond the file's end, an unterminated tow-
    // plane name, description or second name, a mass or moment of inertia
    // of 0 or below, a maximum RPM below the idle RPM, a fuel share of 100
    // or more).
    int Parse(const BYTE* data, size_t size);
    // Frees the records and zeroes the header.
    void Clear();

    // Header fields by header offset.
    float F32(int offset) const;
    INT I32(int offset) const;
    SHORT I16(int offset) const;
    const char* Text(int offset) const { return reinterpret_cast<const char*>(m_Header + offset); }
    // A name field of `size` bytes, cut at its first zero or at the field's
    // end.
    CWString Name(int offset, int size) const;

    BYTE m_Header[HeaderSize];
    std::vector<BYTE> m_Guns;         // GetGunCount() records of GunSize bytes
    std::vector<BYTE> m_AuxElements;  // AuxSize bytes each
    CAutopilotProgram m_Programs[3];
    std::vector<CPanelDescriptionImage> m_Panels;

    INT GetGunCount() const { return static_cast<INT>(m_Guns.size() / GunSize); }
    INT GetAuxCount() const { return static_cast<INT>(m_AuxElements.size() / AuxSize); }
};

// The image of the user aircraft: filled by the loading with the panel, and
// kept filled because the panel reads its panel descriptions.
extern CAirFile g_AirFile;
