// WriteModels: every model of the program folder, and the runway digits.
#include "tools/datagen/models.h"

#include <cstdio>

#include "tools/datagen/datagen.h"

// One failure does not stop the run: the remaining files are still attempted, and the result is
// then false.
bool WriteModels(const std::string& folder)
{
    struct Entry {
        const char* name;
        bool (*build)(std::vector<uint8_t>&);
    };
    // The name here sets the file name; each builder repeats it in its own Build call for
    // messages.
    static const Entry kModels[] = {
        {"SOMBRA", BuildShadow},     {"HUMO", BuildSmokePuff},   {"_CAMPO", BuildField},
        {"bird", BuildBird},         {"planeador", BuildGlider}, {"HANGAR", BuildHangar},
        {"WATERTOWER", BuildWaterTower}, {"HOUSE", BuildHouse},  {"TREE", BuildTree},
    };
    bool ok = true;
    for (const Entry& e : kModels) {
        std::vector<uint8_t> bytes;
        if (!e.build(bytes)) {
            ok = false;
            continue;
        }
        // The write stands left of && so that it runs even after ok has turned false.
        ok = WriteDataFile(folder, std::string("models/") + e.name + ".ob3", bytes) && ok;
    }
    ok = WriteDataFile(folder, "ground/NUMBERS.iab", NumbersImage()) && ok;
    return ok;
}
