// Radio frequencies compared as the radios show them: to the hundredth of
// their unit (MHz, or kHz for the ADF). A knob's sum such as
// 113 + 18 x 0.05 and the float a scenery stores for 113.90 differ in their
// last bits, but both round to the same hundredth.
#pragma once

// floor(a x 100 + 0.5) x 0.01 == floor(b x 100 + 0.5) x 0.01.
bool FrequenciesEqual(double a, double b);
