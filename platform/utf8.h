// Conversion between the platform's UTF-16 text and the UTF-8 of Linux file
// names, terminals and libraries. Invalid UTF-8 bytes become the units
// U+DC80..U+DCFF and go back to the same bytes, so any file name survives a
// round trip; unpaired surrogates that are not of this form become U+FFFD.
#pragma once

#include <string>

#include "platform/types.h"

namespace plat {

std::string Utf16ToUtf8(const WCHAR* text);
std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const std::string& text);

}  // namespace plat
