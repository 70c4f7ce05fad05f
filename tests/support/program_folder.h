// A program folder of the test's own: the built program folder's data
// (sceneries, aircraft, models, ground files, panels, sounds, situations)
// copied into a temporary folder, for runs of the program that may write
// into their folder (`--data-dir`).
#pragma once

#include <string>

#include "tests/support/tempdir.h"

// Copies the data of the built program folder into dir/program and returns
// that folder's path.
std::string CopyProgramFolder(const TempDir& dir);

// Copies the situations the data generator writes (DEFAULT, Aerotow) from
// the built program folder's stn/ into the folder stn: a test's program
// folder starts with these only, never with what runs of the built program
// saved there (temp, the user's own).
void CopyGeneratedSituations(const std::string& stn);

// Empties the folder stn and puts the generated situations back in it: for
// tests whose runs save situations (choosing an aircraft saves "temp") into
// the process's program folder.
void ResetGeneratedSituations(const std::string& stn);
