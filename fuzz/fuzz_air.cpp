// Fuzz target for the aircraft description reader: any bytes are either
// refused or read within the file's length, and what was read can be walked.
#include <cstddef>
#include <cstdint>

#include "flight/air_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CAirFile file;
    if (file.Parse(data, size) != CAirFile::Ok)
        return 0;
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
