// Helpers of the file layer shared by its parts: handle numbers, name
// comparison and pattern matching. Not part of the system's interface.
#pragma once

#include <string>

#include "platform/types.h"

namespace plat {

// A fresh handle value; handles are never reused during a run.
HANDLE NewHandleValue();
// Case-insensitive equality and order of UTF-16 names (ties broken by the
// units themselves so that the order is total).
bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b);
bool NameLess(const std::u16string& a, const std::u16string& b);
// "*" matches any run of characters, "?" any one; case is ignored.
bool MatchPattern(const std::u16string& name, const std::u16string& pattern);
// Seconds and nanoseconds since 1970 as a FILETIME.
FILETIME UnixTimeToFileTime(int64_t seconds, long nanoseconds);

}  // namespace plat
