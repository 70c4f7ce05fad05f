// The aircraft of the program folder: their models and their ".air" files,
// written from the sources in data/aircraft/.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/datagen/aircraft.h"
#include "tools/datagen/air_writer.h"
#include "tools/datagen/aircraft_models.h"
#include "tools/datagen/aircraft_source.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/panel.h"

bool WriteAircraft(const std::string& folder)
{
    // A failure is remembered but does not stop the run, so the remaining models and aircraft are
    // still written.
    bool ok = true;
    struct ModelBuild {
        const char* name;
        bool (*build)(std::vector<uint8_t>&);
    };
    static const ModelBuild kModels[] = {{"C150", BuildCessna150},       {"C150_SH", BuildCessna150Shadow},
                                         {"SAILPLANE", BuildSailplane}, {"RALLYE", BuildRallye},
                                         {"RALLYE_SH", BuildRallyeShadow}};
    for (const ModelBuild& m : kModels) {
        std::vector<uint8_t> bytes;
        if (!m.build(bytes)) {
            ok = false;
            continue;
        }
        // The write stands left of && so that it runs even when ok is already false; the other way
        // round, one failure would skip all later writes.
        ok = WriteDataFile(folder, std::string("models/") + m.name + ".ob3", bytes) && ok;
    }

    // Three parent_path steps lead from tools/datagen/aircraft.cpp to the root of the source tree,
    // so this file's depth in the tree matters.
    const std::filesystem::path sources =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "aircraft";
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and is reported after it.
    for (const auto& entry : std::filesystem::directory_iterator(sources, error)) {
        if (entry.path().extension() != ".toml")
            continue;
        AircraftSource source;
        std::string reason;
        if (!ReadAircraftSource(entry.path().string(), source, reason)) {
            std::fprintf(stderr, "datagen: %s: %s\n", entry.path().c_str(), reason.c_str());
            ok = false;
            continue;
        }
        // The panels the generator draws get their instruments here.
        for (AirPanel& panel : source.image.panels)
            FillPanelDescription(panel);
        ok = WriteDataFile(folder, "aircraft/" + source.file + ".air", WriteAir(source.image)) && ok;
    }
    if (error) {
        std::fprintf(stderr, "datagen: cannot list %s\n", sources.c_str());
        ok = false;
    }
    return ok;
}
