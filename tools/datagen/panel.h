// The instrument panels of the program folder: the panel bitmaps in
// panels/ and the panel descriptions that go into the aircraft files.
#pragma once

#include <string>

#include "tools/datagen/air_writer.h"

// panels/*.bmp.
bool WritePanels(const std::string& folder);
// Fills a panel description whose bitmap the generator draws (by the bitmap
// name in the record) with its areas, instruments and their records; others
// are left as they are.
void FillPanelDescription(AirPanel& panel);

// The Socata Rallye's EFIS panel: its bitmap, and its description when the
// record names it (false otherwise).
bool WriteRallyePanel(const std::string& folder);
bool FillRallyePanel(AirPanel& panel);
