// The scenery file ".scn": magic 0x4552, a 3272-byte header, then the
// placed objects (each followed by its part overrides), points, navaids and
// airports. All values little-endian; text fields are 8-bit strings ended by
// a zero within the field (the reader ends any that is not).
#pragma once

#include <cstdint>

#include "platform/types.h"

enum {
    SCN_MAGIC = 0x4552,
    SCN_VERSION = 258,
    SCN_HEADER_SIZE = 3272,
    SCN_OBJECT_SIZE = 60,
    SCN_PART_SIZE = 236,
    SCN_POINT_SIZE = 12,
    SCN_NAVAID_SIZE = 68,
    SCN_AIRPORT_SIZE = 516,
    SCN_RUNWAY_SIZE = 60,
    SCN_TRAFFIC_TYPE_SIZE = 84,
    SCN_MAX_RUNWAYS = 6,
    SCN_MAX_TRAFFIC_TYPES = 16,
    SCN_MAX_THERMAL_TYPES = 4,
    SCN_TILE_NAMES = 64,
};

enum { NAVAID_VOR = 0, NAVAID_NDB = 1, NAVAID_LOCALIZER = 2 };

// One replacement for the part of the same index of an object's model.
struct ScnObjectPart {
    INT vertices[16][3];
    BYTE vertexCount;
    BYTE colour;  // 0 keeps the model part's colour
    INT planeFlag;  // non-zero: plane replaces the texture-plane vectors
    INT plane[9];
};

struct ScnObjectRecord {
    INT x, z, y;  // y 0 = put on the terrain
    SHORT size;   // low byte: the size override
    SHORT kind;
    char model[12];
    float heading, rotation2, rotation3;  // angle units
    INT partCount;
    INT repeatU, repeatV;
    ScnObjectPart* parts;  // owned by the scenery image
};

struct ScnPoint {
    INT a, b, c;
};

struct ScnNavaid {
    char ident[8];
    char name[16];
    INT kind;  // NAVAID_*
    float frequency;  // MHz
    INT glideOffset;
    INT backCourse;
    float range;  // nautical miles
    INT x, z;
    float glideAngle;  // radians
    float course;      // radians
    INT unused;
    INT height;
};

struct ScnRunway {
    BYTE heading;  // end 1, tens of degrees
    BYTE side;     // 1 "R", 2 "L"
    SHORT length;
    SHORT width;
    float ils1, ils2;  // 0 = none; equal = one shared localiser
    INT dx, dz;        // centre offset, times the airport scale
    char model[34];    // empty = "_PISTA"
};

struct ScnAirport {
    char ident[16];
    INT x, z;
    char name[64];
    INT runwayCount;  // 0..6
    ScnRunway runways[SCN_MAX_RUNWAYS];
    char building[32];
    float buildingHeading;  // radians
    float multicom, approx, depart, tower, ground, clearance, atis;  // MHz, 0 = none
};

// A traffic type of the header: model, type name, speed and three lists of
// hidden parts (always, above 48000, by day).
struct ScnTrafficType {
    char model[16];
    char name[16];
    float speed;
    INT hideAlways[4];
    INT hideHigh[4];
    INT hideDay[4];
};

struct ScnHeader {
    INT version;
    char groundGrid[64];
    char heightMap[64];
    char tiles[SCN_TILE_NAMES][16];
    INT thermalCount;
    INT thermalTypes[4];
    float thermalFactors[4];
    INT zuluOffset;
    INT objectCount;
    INT radius;
    char clearBand[32];
    char overcastBand[32];
    INT startX, startY, startZ;
    float startHeading;  // radians
    float extra;         // copied into the world, read by nothing
    char registration[32];
    ScnTrafficType trafficTypes[SCN_MAX_TRAFFIC_TYPES];
    INT trafficTypeCount;
    INT pointCount;
    INT airportCount;
    INT navaidCount;
};

class CSceneryFile {
public:
    CSceneryFile();
    ~CSceneryFile();
    CSceneryFile(const CSceneryFile&) = delete;
    CSceneryFile& operator=(const CSceneryFile&) = delete;

    // Reads the file through the data-file layer; returns 1. A missing file
    // or a wrong magic ends the program with "File not found", a wrong
    // version, a file whose counts do not fit it or a scenery without
    // airports with "Version invalid".
    int Load(const WCHAR* path, int headerOnly);
    void Free();

    // The parse behind Load: 0 = ok, 1 = bad magic, 2 = bad version or
    // contents. The image is freed first and left empty on failure.
    int Parse(const uint8_t* data, size_t size, int headerOnly);

    ScnHeader m_Header;
    ScnObjectRecord* m_pObjects;
    ScnPoint* m_pPoints;
    ScnNavaid* m_pNavaids;
    ScnAirport* m_pAirports;
};

// Header and record (de)serialisation, shared by the reader and the data
// generator's writer. Each reads or writes exactly the record's size.
void ReadScnHeader(const uint8_t* p, ScnHeader& h);
void WriteScnHeader(uint8_t* p, const ScnHeader& h);
void ReadScnObject(const uint8_t* p, ScnObjectRecord& r);
void WriteScnObject(uint8_t* p, const ScnObjectRecord& r);
void ReadScnPart(const uint8_t* p, ScnObjectPart& r);
void WriteScnPart(uint8_t* p, const ScnObjectPart& r);
void ReadScnNavaid(const uint8_t* p, ScnNavaid& r);
void WriteScnNavaid(uint8_t* p, const ScnNavaid& r);
void ReadScnAirport(const uint8_t* p, ScnAirport& r);
void WriteScnAirport(uint8_t* p, const ScnAirport& r);
