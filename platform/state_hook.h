// The state dump: a text file of "name value [value...]" lines that tells a
// test or a script how the run stands (--state-out FILE at the end, the key
// script's "state FILE" when it is reached). The platform knows only when
// to write it; the program registers the writer that knows what to write.
#pragma once

#include <string>

namespace plat {

// Writes the state to the file; false when it could not.
using StateWriter = bool (*)(const std::string& path);

// The program's writer; null removes it.
void SetStateWriter(StateWriter writer);
// Calls the writer; false without one or when it failed.
bool WriteStateFile(const std::string& path);

}  // namespace plat
