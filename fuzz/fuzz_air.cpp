// Fuzz target for the aircraft description reader: any bytes are either
// refused or read within the file's length, with a mass, a moment of inertia
// and an RPM range that can be flown, and what was read can be walked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "flight/air_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CAirFile file;
    if (file.Parse(data, size) != CAirFile::Ok)
        return 0;
    // Forces divide by the mass and the moment of inertia and keep their
    // sign; the engine's pitch rises from the idle RPM to the maximum.
    if (!(file.F32(1616) > 0.0f) || !(file.F32(1520) > 0.0f) || file.F32(1840) < file.F32(1844))
        abort();
    // Touch every record that was read.
    unsigned sum = 0;
    for (BYTE b : file.m_Guns)
        sum += b;
    for (BYTE b : file.m_AuxElements)
        sum += b;
    for (const CAutopilotProgram& program : file.m_Programs) {
        for (int i = 0; i < program.GetSize(); i++)
            sum += static_cast<unsigned>(program[i].words[0]);
    }
    for (const CPanelDescriptionImage& panel : file.m_Panels)
        sum += static_cast<unsigned>(panel.needles.size() + panel.cards.size() + panel.controls.size());
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
