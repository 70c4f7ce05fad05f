// The sample sceneries from their TOML sources. Distances in the sources
// are nautical miles from the scenery's origin (x east, z north), headings
// compass degrees, heights feet; the generator turns them into world units
// (900000 to the nautical mile horizontally, 160 to the foot vertically).
#include "tools/datagen/scenery_sources.h"

#include <toml++/toml.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "tools/datagen/datagen.h"
#include "tools/datagen/scenery_models.h"
#include "tools/datagen/terrain_maps.h"
#include "world/atc_station.h"
#include "world/terrain.h"
#include "world/world.h"

namespace {

constexpr double kNm = 900000.0;
constexpr double kPi = 3.14159265358979;

// Say prints a problem at once and sets failed, which nothing clears again, so reading goes on and
// one run can report several mistakes in a source. BuildSceneryFromToml looks at failed before it
// writes the grid and the height map, and its result is the opposite of failed.
struct Problem {
    std::string where;
    bool failed = false;
    void Say(const std::string& what)
    {
        std::fprintf(stderr, "datagen: %s: %s\n", where.c_str(), what.c_str());
        failed = true;
    }
};

// Copies a name into its field; a name that does not fit is an error.
void Text(Problem& p, char* field, size_t size, const std::string& text, const char* what)
{
    // The last byte is kept for the terminating zero: an 8-byte field takes at most 7 characters.
    // A name that is too long leaves the field as it was rather than cutting the name short.
    if (text.size() >= size) {
        p.Say(std::string(what) + " \"" + text + "\" is longer than " + std::to_string(size - 1) + " characters");
        return;
    }
    // The copy below brings no terminator; clearing the whole field first supplies it and gives
    // the unused tail fixed contents.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
}

// Rounds to the nearest unit, so 0.5 nm becomes 450000. A 32-bit INT holds about 2386 nm either
// way from the origin.
INT Units(double nm)
{
    return (INT)std::lround(nm * kNm);
}

// A missing key and a value that is not a string both give the fallback, so an identifier written
// without quotes as a number reads as empty.
template <class View>
std::string Str(const View& n, const char* fallback = "")
{
    return n.value_or(std::string(fallback));
}

// Reading as double also accepts TOML integers, so 5000 and 5000.0 give the same result. A missing
// key or a value of another type gives the fallback, without a report.
template <class View>
double Num(const View& n, double fallback = 0.0)
{
    if (auto v = n.template value<double>())
        return *v;
    return fallback;
}

// Goes over the runways twice: the first pass counts them and finds the largest size class, the
// second fills the records. The offsets of all runways are divided by a scale that depends on the
// longest one, so no record can be completed before the first pass ends.
void ReadAirport(Problem& p, const toml::table& t, ScnAirport& a)
{
    a = ScnAirport{};
    Text(p, a.ident, sizeof a.ident, Str(t["ident"]), "airport identifier");
    Text(p, a.name, sizeof a.name, Str(t["name"]), "airport name");
    a.x = Units(Num(t["x_nm"]));
    a.z = Units(Num(t["z_nm"]));
    Text(p, a.building, sizeof a.building, Str(t["building"]), "building model");
    // Stored in radians, unlike the heading of a placed object: 90 degrees becomes about 1.571
    // here.
    a.buildingHeading = (float)(Num(t["building_heading"]) * kPi / 180.0);
    a.multicom = (float)Num(t["multicom"]);
    a.approx = (float)Num(t["approach"]);
    a.depart = (float)Num(t["departure"]);
    a.tower = (float)Num(t["tower"]);
    a.ground = (float)Num(t["ground"]);
    a.clearance = (float)Num(t["clearance"]);
    a.atis = (float)Num(t["atis"]);
    const toml::array* runways = t["runway"].as_array();
    int n = 0;
    int largest = -1;
    if (runways) {
        for (const toml::node& node : *runways) {
            const toml::table* r = node.as_table();
            if (!r)
                continue;
            // The count stops at the size of the runways array, which bounds the second pass; the
            // surplus runway is reported and fails the scenery.
            if (n == SCN_MAX_RUNWAYS) {
                p.Say("more than 6 runways");
                break;
            }
            const int length = (int)Num((*r)["length"]);
            if (RunwayClass(length) > largest)
                largest = RunwayClass(length);
            ++n;
        }
    }
    a.runwayCount = n;
    // Two to the power of the largest class, so class 3 gives 8. With no runways, or only ones of
    // negative class, the scale is 1.
    const double scale = std::ldexp(1.0, largest < 0 ? 0 : largest);
    for (int j = 0; j < n; ++j) {
        const toml::table& r = *(*runways)[(size_t)j].as_table();
        ScnRunway& w = a.runways[j];
        const int heading = (int)Num(r["heading"]);
        if (heading < 0 || heading > 35)
            p.Say("runway heading must be 0..35 tens of degrees");
        // Kept in tens of degrees, so 9 means 090. A value out of range is still stored, but the
        // report above makes the build fail.
        w.heading = (BYTE)heading;
        const std::string side = Str(r["side"]);
        // Anything but exactly "R" or "L", a missing side included, is stored as 0.
        w.side = side == "R" ? 1 : (side == "L" ? 2 : 0);
        w.length = (SHORT)Num(r["length"]);
        w.width = (SHORT)Num(r["width"], 100);
        if (const toml::array* ils = r["ils"].as_array()) {
            // A list with a single entry leaves the second value at 0.
            w.ils1 = ils->size() > 0 ? (float)(*ils)[0].value_or(0.0) : 0.0f;
            w.ils2 = ils->size() > 1 ? (float)(*ils)[1].value_or(0.0) : 0.0f;
        }
        if (const toml::array* off = r["offset_nm"].as_array()) {
            // Offsets are stored divided by the airport's scale: 0.5 nm at a scale of 8 becomes
            // 450000 / 8 = 56250. Changing the length of the longest runway can therefore change
            // the stored offsets of its neighbours too.
            w.dx = (INT)std::lround((off->size() > 0 ? (*off)[0].value_or(0.0) : 0.0) * kNm / scale);
            w.dz = (INT)std::lround((off->size() > 1 ? (*off)[1].value_or(0.0) : 0.0) * kNm / scale);
        }
        // A runway draws its own model, sized to its length and width.
        const std::string model = Str(r["model"]);
        // Needs the length and width set above: 5000 by 100 ft gives "_RWY5000X100".
        // WriteSceneries forms the name again from the same two fields to decide whether to write
        // a model, so both places must use the stored values.
        Text(p, w.model, sizeof w.model, model.empty() ? RunwayModelName(w.length, w.width) : model, "runway model");
    }
}

// Every radio station the world will register for the scenery, by key:
// each key once, since a second station on a key destroys the first.
void CheckFrequencies(Problem& p, const std::vector<ScnAirport>& airports)
{
    // Starts with the two stations that belong to no airport, so that an airport using either of
    // their keys is reported as well.
    std::map<INT, std::string> used = {{FrequencyKey(121.45f), "shared departure"}, {FrequencyKey(108.11f), "tow"}};
    auto use = [&](float f, const std::string& who) {
        // Zero stands for a service the airport does not have, so any number of airports may leave
        // it out.
        if (f == 0.0f)
            return;
        // emplace does not replace an existing entry: the first holder of a key stays, and each
        // later one is reported against it by name.
        auto [it, fresh] = used.emplace(FrequencyKey(f), who);
        if (!fresh)
            p.Say(who + " shares its frequency with " + it->second);
    };
    for (const ScnAirport& a : airports) {
        const std::string id = a.ident;
        // The multicom counts only at an airport without a tower; beside a tower frequency it is
        // not checked.
        if (a.tower != 0.0f)
            use(a.tower, id + " tower");
        else
            use(a.multicom, id + " multicom");
        // Ground on the tower's own frequency counts as one station, not as a clash.
        if (a.ground != a.tower)
            use(a.ground, id + " ground");
        use(a.approx, id + " approach");
        use(a.depart, id + " departure");
        use(a.atis, id + " ATIS");
        use(a.clearance, id + " clearance");
    }
}

}  // namespace

// Fills s and name from the source, and writes the ground grid, sky bands and height map on the
// way; the .scn file and the runway models are left to WriteSceneries. The order of the sections
// matters: the height map uses the grid's size, and the start looks up an airport already read. On
// false, s may be partly filled and must not be written out.
bool BuildSceneryFromToml(const std::string& tomlPath, const std::string& folder, SceneryData& s,
                          std::string& name)
{
    Problem p{tomlPath};
    toml::table doc;
    try {
        doc = toml::parse_file(tomlPath);
    } catch (const toml::parse_error& e) {
        p.Say(std::string(e.description()));
        return false;
    }
    // Reset only after the parse has succeeded; fields the source leaves out keep these initial
    // values.
    s = SceneryData{};
    ScnHeader& h = s.header;
    h.version = SCN_VERSION;
    name = Str(doc["name"]);
    if (name.empty())
        p.Say("no name");
    h.radius = (INT)Num(doc["radius"], 3000000);
    h.zuluOffset = (INT)Num(doc["zulu_offset"]);
    Text(p, h.registration, sizeof h.registration, Str(doc["registration"]), "registration pattern");

    // Ground: grid, tiles, thermals, height map and sky bands.
    const toml::table* g = doc["ground"].as_table();
    int columns = 0, rows = 0;
    if (g) {
        const std::string grid = Str((*g)["grid"]);
        Text(p, h.groundGrid, sizeof h.groundGrid, grid, "ground grid name");
        Text(p, h.clearBand, sizeof h.clearBand, Str((*g)["clear_band"]), "clear-sky band name");
        Text(p, h.overcastBand, sizeof h.overcastBand, Str((*g)["overcast_band"]), "overcast band name");
        if (const toml::array* tiles = (*g)["tiles"].as_array()) {
            if (tiles->size() > SCN_TILE_NAMES)
                p.Say("more than 64 tile models");
            for (size_t i = 0; i < tiles->size() && i < SCN_TILE_NAMES; ++i)
                Text(p, h.tiles[i], sizeof h.tiles[i], (*tiles)[i].value_or(std::string()), "tile model");
        }
        // Only keys of one character count, since each character of a row is one cell. The values
        // end up in single bytes, so they must lie in 0..255.
        std::map<char, int> legend;
        if (const toml::table* l = (*g)["legend"].as_table())
            for (const auto& [key, value] : *l)
                if (key.str().size() == 1)
                    legend[key.str()[0]] = (int)value.value_or(0);
        std::vector<uint8_t> cells;
        if (const toml::array* lines = (*g)["cells"].as_array()) {
            rows = (int)lines->size();
            // The source lists the northmost row first; grid row 0 is the
            // southmost.
            for (int r = rows - 1; r >= 0; --r) {
                const std::string line = (*lines)[(size_t)r].value_or(std::string());
                // The first row read, the southmost, sets the width the other rows are measured
                // against.
                if (columns == 0)
                    columns = (int)line.size();
                if ((int)line.size() != columns)
                    p.Say("grid rows of different lengths");
                for (char c : line) {
                    auto it = legend.find(c);
                    if (it == legend.end())
                        p.Say(std::string("grid cell '") + c + "' not in the legend");
                    // An unknown character still adds a cell, so the cells after it keep their
                    // places while the rest of the grid is checked.
                    cells.push_back(it == legend.end() ? 0 : (uint8_t)it->second);
                }
            }
        }
        // n & (n - 1) clears the lowest set bit, which leaves zero only for a power of two: 64 &
        // 63 is 0, but 48 & 47 is 32. The test n > 0 also turns down a ground section without
        // cells.
        auto power = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
        if (!power(columns) || !power(rows))
            p.Say("grid sizes must be powers of two");
        // Any problem so far, even one outside the grid, holds the file back; past this test the
        // cells form a full rectangle of columns x rows.
        if (!grid.empty() && !p.failed)
            WriteDataFile(folder, "ground/" + grid + ".iab", BuildGroundGrid(columns, rows, cells));
        if (const toml::array* thermals = (*g)["thermals"].as_array()) {
            if (thermals->size() > SCN_MAX_THERMAL_TYPES)
                p.Say("more than 4 thermal entries");
            for (size_t i = 0; i < thermals->size() && i < SCN_MAX_THERMAL_TYPES; ++i) {
                const toml::table* t = (*thermals)[i].as_table();
                if (!t)
                    continue;
                h.thermalTypes[i] = (INT)Num((*t)["type"]);
                h.thermalFactors[i] = (float)Num((*t)["factor"], 1.0);
                // The count follows the position in the source, so a skipped entry still occupies
                // its slot.
                h.thermalCount = (INT)i + 1;
            }
        }
        WriteDataFile(folder, "ground/" + std::string(h.clearBand) + ".iab", BuildBandImage(16, 64, SkyBand(false)));
        WriteDataFile(folder, "ground/" + std::string(h.overcastBand) + ".iab", BuildBandImage(16, 64, SkyBand(true)));
    }
    if (const toml::table* m = doc["height_map"].as_table()) {
        const std::string mapName = Str((*m)["name"]);
        Text(p, h.heightMap, sizeof h.heightMap, mapName, "height-map name");
        const int width = (int)Num((*m)["width"], 64), height = (int)Num((*m)["height"], 64);
        // BMP rows are padded to four bytes; a width divisible by 4 needs no padding at one byte a
        // pixel.
        if (width <= 0 || width % 4 != 0 || height <= 0)
            p.Say("height-map width must be a positive multiple of 4");
        std::vector<Hill> hills;
        if (const toml::array* list = (*m)["hills"].as_array())
            for (const toml::node& node : *list)
                if (const toml::table* t = node.as_table())
                    hills.push_back({Num((*t)["x_nm"]), Num((*t)["z_nm"]), Num((*t)["radius_nm"], 1.0),
                                     Num((*t)["height_ft"])});
        // The map covers the ground grid.
        const double tileNm = (double)TILE_SIZE / kNm;
        // The extents passed are half the grid's, in nautical miles: 16 columns reach 8 tiles to
        // either side of the origin.
        const std::vector<uint8_t> pixels =
            ReliefPixels(width, height, columns / 2 * tileNm, rows / 2 * tileNm, hills);
        if (!p.failed)
            WriteDataFile(folder, "ground/" + mapName + ".bmp", BuildHeightMapBmp(width, height, pixels));
    }

    // Traffic types.
    if (const toml::array* types = doc["traffic"].as_array()) {
        if (types->size() > SCN_MAX_TRAFFIC_TYPES)
            p.Say("more than 16 traffic types");
        for (size_t i = 0; i < types->size() && i < SCN_MAX_TRAFFIC_TYPES; ++i) {
            const toml::table* t = (*types)[i].as_table();
            if (!t)
                continue;
            ScnTrafficType& r = h.trafficTypes[i];
            Text(p, r.model, sizeof r.model, Str((*t)["model"]), "traffic model");
            Text(p, r.name, sizeof r.name, Str((*t)["name"]), "traffic type name");
            r.speed = (float)Num((*t)["speed"], 1.0);
            // Takes at most four codes and ignores the rest; a missing key leaves the array at its
            // reset values. The codes have to match the slots given to the parts in
            // scenery_models.cpp, such as 70 for the gear.
            auto list = [&](const char* key, INT* out) {
                if (const toml::array* a = (*t)[key].as_array())
                    for (size_t k = 0; k < a->size() && k < 4; ++k)
                        out[k] = (INT)(*a)[k].value_or(0);
            };
            list("hide_always", r.hideAlways);
            list("hide_high", r.hideHigh);
            list("hide_day", r.hideDay);
            h.trafficTypeCount = (INT)i + 1;
        }
    }

    if (const toml::array* navaids = doc["navaid"].as_array()) {
        for (const toml::node& node : *navaids) {
            const toml::table* t = node.as_table();
            if (!t)
                continue;
            ScnNavaid n{};
            Text(p, n.ident, sizeof n.ident, Str((*t)["ident"]), "navaid identifier");
            Text(p, n.name, sizeof n.name, Str((*t)["name"]), "navaid name");
            const std::string kind = Str((*t)["kind"], "VOR");
            // Any kind other than "NDB" is taken as a VOR.
            n.kind = kind == "NDB" ? NAVAID_NDB : NAVAID_VOR;
            n.frequency = (float)Num((*t)["frequency"]);
            n.range = (float)Num((*t)["range"], 40.0);
            n.x = Units(Num((*t)["x_nm"]));
            n.z = Units(Num((*t)["z_nm"]));
            s.navaids.push_back(n);
        }
    }

    if (const toml::array* airports = doc["airport"].as_array())
        for (const toml::node& node : *airports)
            if (const toml::table* t = node.as_table()) {
                s.airports.emplace_back();
                ReadAirport(p, *t, s.airports.back());
            }
    // Runs once over all the airports, since a clash between two different airports counts as much
    // as one within an airport. Navaid frequencies take no part.
    CheckFrequencies(p, s.airports);

    if (const toml::array* objects = doc["object"].as_array()) {
        for (const toml::node& node : *objects) {
            const toml::table* t = node.as_table();
            if (!t)
                continue;
            SceneryObject o;
            ScnObjectRecord& r = o.record;
            Text(p, r.model, sizeof r.model, Str((*t)["model"]), "object model");
            r.x = Units(Num((*t)["x_nm"]));
            r.z = Units(Num((*t)["z_nm"]));
            r.y = (INT)std::lround(Num((*t)["height_ft"]) * 160.0);
            r.size = (SHORT)Num((*t)["size"]);
            // A full turn is 32768 here, so 90 degrees is stored as 8192.
            r.heading = (float)(Num((*t)["heading"]) * 32768.0 / 360.0);
            r.repeatU = (INT)Num((*t)["repeat_u"], 1);
            r.repeatV = (INT)Num((*t)["repeat_v"], 1);
            s.objects.push_back(o);
        }
    }

    // The start: the threshold of a runway end, heading down the runway.
    // The builder turns the aircraft from its rest orientation (nose east)
    // by the stored angle plus a half turn, and that angle counts from east
    // toward north, against the compass: a compass heading h is stored as
    // three quarter turns less h.
    if (const toml::table* st = doc["start"].as_table()) {
        const std::string ident = Str((*st)["airport"]);
        const int j = (int)Num((*st)["runway"]);
        // A missing end and any value from 0 up mean the end along the runway's heading; a
        // negative one means the opposite end.
        const int end = Num((*st)["end"], 1) < 0 ? -1 : 1;
        const ScnAirport* found = nullptr;
        // The search does not stop at a match, so of two airports with the same identifier the
        // later one is used.
        for (const ScnAirport& a : s.airports)
            if (ident == a.ident)
                found = &a;
        // Runways are numbered from 0 in the order of the source.
        if (!found || j < 0 || j >= found->runwayCount) {
            p.Say("start runway not found");
        } else {
            POINT at;
            GetPatternPoint(nullptr, at, found, j, end, nullptr, 0, 0);
            h.startX = at.x;
            // POINT has only x and y, so its y carries the world's z.
            h.startZ = at.y;
            // The opposite end is 18 tens of degrees further on, wrapped at 36: 27 becomes 45 % 36
            // = 9.
            const int heading = end > 0 ? found->runways[j].heading : (found->runways[j].heading + 18) % 36;
            // For heading 9 (east) this gives half a turn, and the builder's own half turn brings
            // the nose back to east. Heading 0 gives 1.5 pi, which the next step brings down to
            // -0.5 pi, keeping the stored angle within half a turn of zero.
            double angle = 1.5 * kPi - heading * 10.0 * kPi / 180.0;
            if (angle > kPi)
                angle -= 2.0 * kPi;
            h.startHeading = (float)angle;
        }
    }
    return !p.failed;
}

// Builds each .toml source, then writes its .scn file and the runway models it needs. A source
// that fails is skipped and the others are still written, but the result is false.
bool WriteSceneries(const std::string& folder)
{
    // The sources live beside this generator's sources.
    const std::filesystem::path dir =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "scenery";
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and is reported after it.
    std::error_code error;
    bool ok = true;
    int written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().extension() != ".toml")
            continue;
        SceneryData scenery;
        std::string name;
        if (!BuildSceneryFromToml(entry.path().string(), folder, scenery, name)) {
            ok = false;
            continue;
        }
        // The write stands before && so that it runs even when an earlier step has failed.
        ok = WriteDataFile(folder, "scenery/" + name + ".scn", BuildSceneryFile(scenery)) && ok;
        for (const ScnAirport& a : scenery.airports) {
            for (int j = 0; j < a.runwayCount && j < SCN_MAX_RUNWAYS; ++j) {
                const ScnRunway& r = a.runways[j];
                // Only runways under the generated name get a model here; one that names its own
                // in the source, such as "_PISTA", relies on that model being written elsewhere.
                // Runways of equal length and width share one file, which is simply written again.
                if (RunwayModelName(r.length, r.width) == r.model)
                    ok = WriteRunwayModel(folder, r.length, r.width) && ok;
            }
        }
        // Counts the sources that built, even if writing their files failed; a run in which none
        // did returns false.
        ++written;
    }
    if (error || written == 0) {
        std::fprintf(stderr, "datagen: no scenery sources in %s\n", dir.c_str());
        return false;
    }
    return ok;
}
