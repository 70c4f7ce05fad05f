/*
 * Sets up a throwaway program folder on disk and points the global g_ProgramFolder at it, so that
 * world tests read generated data beside the sceneries and models they write themselves. A test
 * constructs a WorldFolder first and then fills it through WriteScenery, WriteModel or WriteBytes,
 * with the Make functions supplying the records. The path is global and the destructor empties it,
 * so two WorldFolder objects alive at once would disturb each other.
 */
#include "tests/world/world_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/datafile.h"
#include "core/fixed.h"
#include "core/stream.h"
#include "render/mesh.h"
#include "render/model.h"

namespace fs = std::filesystem;

WorldFolder::WorldFolder()
{
    BuildFixedPointTables();
    // The data generator's folders except the sceneries, so that aircraft,
    // models and ground files are there as in a real install.
    const fs::path bin = TARVEX_BIN_DIR;
    // The error_code overloads keep filesystem errors from throwing, and a data folder that has
    // not been generated is skipped.
    std::error_code error;
    for (const char* sub : {"models", "ground", "aircraft", "panels", "sounds"})
        if (fs::exists(bin / sub, error))
            fs::copy(bin / sub, fs::path(dir.Path()) / sub, fs::copy_options::recursive, error);
    fs::create_directories(fs::path(dir.Path()) / "scenery", error);
    g_ProgramFolder = CWString((dir.WidePath() + u"\\").c_str());
    WriteBytes("ground/SKYCLEAR.iab", BuildBandImage(16, 64, std::vector<uint8_t>(1024, 5)));
    WriteBytes("ground/SKYOVC.iab", BuildBandImage(16, 64, std::vector<uint8_t>(1024, 9)));
}

void UseGeneratedProgramFolder()
{
    std::u16string folder;
    // Characters are widened one by one, which suits an ASCII path: C:/out/bin becomes C:\out\bin,
    // and the closing backslash is added below.
    for (char c : std::string(TARVEX_BIN_DIR))
        folder += c == '/' ? u'\\' : (char16_t)c;
    g_ProgramFolder = CWString((folder + u"\\").c_str());
}

// The body runs before the dir member is destroyed, so the models are freed and the path is
// emptied while the folder object still exists.
WorldFolder::~WorldFolder()
{
    FreeAllModels();
    g_ProgramFolder = CWString();
}

void WorldFolder::WriteScenery(const std::string& name, const SceneryData& scenery) const
{
    WriteBytes("scenery/" + name + ".scn", BuildSceneryFile(scenery));
}

void WorldFolder::WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const
{
    dir.Write(relative, std::string(bytes.begin(), bytes.end()));
}

void WorldFolder::WriteModel(const std::string& name, int radius) const
{
    CMesh mesh;
    mesh.m_nRadius = radius;
    mesh.m_nGroups = 1;
    // The old array goes before the pointer is replaced; free also accepts null.
    free(mesh.m_pParts);
    mesh.m_pParts = (CMeshPart*)calloc(3, sizeof(CMeshPart));
    mesh.m_nParts = 1;
    CMeshPart& part = mesh.m_pParts[0];
    part.Init(5, CMeshVertex{0, 127, 0}, CMeshVertex{0, 0, 0});
    CMeshVertex v[3] = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}};
    part.SetVertices(v, 3);
    CMemoryStream stream;
    mesh.Write(&stream);
    dir.Write("models/" + name + ".ob3", std::string((const char*)stream.m_pBuffer, stream.m_nSize));
}

SceneryData MinimalScenery()
{
    SceneryData s;
    s.header.version = SCN_VERSION;
    s.header.radius = 400000;
    std::strcpy(s.header.clearBand, "SKYCLEAR");
    std::strcpy(s.header.overcastBand, "SKYOVC");
    std::strcpy(s.header.registration, "N###$$");
    s.airports.push_back(MakeAirport("HOME", 0, 0));
    return s;
}

SceneryObject MakeObject(const char* model, int x, int z, int y)
{
    SceneryObject o;
    std::strncpy(o.record.model, model, sizeof o.record.model - 1);
    o.record.x = x;
    o.record.z = z;
    o.record.y = y;
    o.record.repeatU = 1;
    o.record.repeatV = 1;
    return o;
}

ScnAirport MakeAirport(const char* ident, int x, int z)
{
    // The braces zero the record, so a name cut to the field size less one still ends in a zero.
    ScnAirport a{};
    std::strncpy(a.ident, ident, sizeof a.ident - 1);
    std::strncpy(a.name, ident, sizeof a.name - 1);
    a.x = x;
    a.z = z;
    return a;
}

ScnRunway MakeRunway(int heading, int length, float ils1, float ils2)
{
    ScnRunway r{};
    r.heading = (BYTE)heading;
    r.length = (SHORT)length;
    r.width = 100;
    r.ils1 = ils1;
    r.ils2 = ils2;
    return r;
}
