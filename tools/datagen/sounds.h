// The sound samples of the program folder: sounds/NAME.wav for every name
// the aircraft and the sound manager use, synthesised here as canonical
// 8-bit mono 11025 Hz files with a 44-byte header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The names written, in order.
const std::vector<std::string>& SoundNames();
// The sample bytes (without the header) of one name; empty for an unknown
// name. Loops are a whole number of periods, each starting and ending at 128,
// so they repeat without a seam; one-shots start at 128 and fade to 128.
std::vector<uint8_t> SynthesiseSound(const std::string& name);
// The canonical WAV file of 8-bit mono samples at 11025 Hz.
std::vector<uint8_t> MakeWavFile(const std::vector<uint8_t>& samples);
// Writes every sample into folder/sounds.
bool WriteSounds(const std::string& folder);
