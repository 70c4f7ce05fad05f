/*
 * Scans the name once and refuses it at the first unfit character; a null pointer counts as empty.
 */
#include "core/file_names.h"

int IsSafeFileName(const WCHAR* name)
{
    if (!name || !name[0])
        return 0;
    for (const WCHAR* p = name; *p; ++p) {
        const WCHAR c = *p;
        if (c < 32 || c == 127 || c == u'\\' || c == u'/' || c == u':')
            return 0;
        if (c == u'.' && p[1] == u'.')
            return 0;
    }
    return 1;
}
