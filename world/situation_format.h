// The situation file's parts, each with its writer and its reader, and the
// parse of a whole file into memory with the checks that refuse a file
// before anything of it is used.
//
// File, little-endian: magic 0x4532, version (259 written; 257 and 258 are
// read), scenery, aircraft and text as counted strings, the user's flight
// state record, the camera block, the weather, the hour; from version 258
// the tow flag and, when set, the tow plane's aircraft name and flight state;
// from version 259 the Ext view's pitch and yaw.
#pragma once

#include <cstddef>

#include "core/wstring.h"
#include "flight/flight_state.h"
#include "platform/types.h"
#include "world/view_camera.h"
#include "world/world.h"

class CFileStream;

constexpr WORD kSituationMagic = 0x4532;
constexpr WORD kSituationVersion = 259;
constexpr WORD kSituationOldestVersion = 257;
// The longest counted string a reader takes.
constexpr int kMaxCountedString = 511;
constexpr size_t kWeatherSize = 224;

// Everything a situation file holds, parsed and checked.
struct CSituationData {
    int version = kSituationVersion;
    CWString scenery;
    CWString aircraft;
    CWString text;
    BYTE flightState[kFlightStateSize] = {};
    BYTE camera[kCameraBlockSize] = {};
    CWeatherBlock weather = {};
    float hour = 12.0f;
    int tow = 0;
    CWString towAircraft;
    BYTE towState[kFlightStateSize] = {};
    INT extPitch = 0;
    INT extYaw = 0;
};

// Writers: 1 when every byte was written.
int WriteCountedString(CFileStream& stream, const WCHAR* string);
int WriteCameraBlock(CFileStream& stream, const CViewCamera& camera);
int WriteWeather(CFileStream& stream, const CWeatherBlock& weather);

// Readers of a part held in memory. The camera's pointer slots stay as the
// camera has them (0); its other words, the reserved ones too, are taken.
void ReadCameraBlock(const BYTE* block, CViewCamera& camera);

// Parses a whole file. Returns 1 when it is a situation this program can
// use, else 0 with the reason in `reason`: another magic, a version outside
// 257..259, a file cut short, a string count outside 0..511, a cloud cover
// outside 0..5, a number that is not finite (flight states, wind
// directions, speeds, headings, turbulence, hour), a zoom of 0 or less, a
// view mode outside 0..5 or an eye point outside 0..2. The names are not
// looked up here.
int ParseSituation(const BYTE* data, size_t size, CSituationData& out, CWString& reason);
