// The dialog templates of the program (dialog_templates.cpp), each our own
// layout of the controls its dialog reads.
#pragma once

#include "platform/dialog.h"

extern const plat::DialogTemplate g_SelectAircraftTemplate;   // 5500
extern const plat::DialogTemplate g_AircraftPreviewTemplate;  // 5504
extern const plat::DialogTemplate g_SelectSceneryTemplate;    // 5506
extern const plat::DialogTemplate g_SaveSituationTemplate;    // 5510
extern const plat::DialogTemplate g_LoadSituationTemplate;    // 5511
extern const plat::DialogTemplate g_NavRadioTemplate;         // 5512
extern const plat::DialogTemplate g_AvionicsTemplate;         // 5513
extern const plat::DialogTemplate g_WeatherTemplate;          // 5515
extern const plat::DialogTemplate g_AboutTemplate;            // 5544
