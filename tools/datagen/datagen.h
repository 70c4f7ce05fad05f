// The data generator's areas: one function per kind of data, each writing
// its files into the program folder and returning false (after saying why
// on standard error) when it cannot.
#pragma once

#include <string>
#include <vector>

#include <cstdint>

// Writes bytes to folder/relative (forward slashes), creating the folders.
bool WriteDataFile(const std::string& folder, const std::string& relative,
                   const std::vector<uint8_t>& bytes);

// models/*.ob3 and ground/NUMBERS.iab.
bool WriteModels(const std::string& folder);

// zurivizi.htm, the help page, copied from data/.
bool WriteHelpPage(const std::string& folder);
// stn/DEFAULT.stn: the start of a fresh program folder (the Cessna 150 at
// the start of "New York"), and stn/Aerotow.stn: the sailplane there behind
// the Rallye with the rope on; written with the situation writer from worlds
// built of the folder written before.
bool WriteSituations(const std::string& folder);
