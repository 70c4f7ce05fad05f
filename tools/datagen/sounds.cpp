// Writes the sound samples into the program folder's sounds folder.
#include "tools/datagen/sounds.h"

#include "tools/datagen/datagen.h"

namespace {

// Writes the low byte first, as RIFF files require: 11025 in 4 bytes becomes 11 2B 00 00.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The terminating zero is not written, since chunk names have exactly four characters.
void PutText(std::vector<uint8_t>& out, const char* text)
{
    for (; *text; ++text)
        out.push_back(static_cast<uint8_t>(*text));
}

} // namespace

std::vector<uint8_t> MakeWavFile(const std::vector<uint8_t>& samples)
{
    const uint32_t n = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size());
    PutText(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, plus the
    // samples.
    PutLe(out, 36 + n, 4);
    PutText(out, "WAVEfmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);      // PCM
    PutLe(out, 1, 2);      // mono
    PutLe(out, 11025, 4);  // samples per second
    PutLe(out, 11025, 4);  // bytes per second
    PutLe(out, 1, 2);      // block align
    PutLe(out, 8, 2);      // bits per sample
    PutText(out, "data");
    PutLe(out, n, 4);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

bool WriteSounds(const std::string& folder)
{
    bool ok = true;
    // Writing comes before the && so that one failed file does not keep the later ones from being
    // written.
    for (const std::string& name : SoundNames())
        ok = WriteDataFile(folder, "sounds/" + name + ".wav", MakeWavFile(SynthesiseSound(name))) && ok;
    return ok;
}
