// The check of typed file names.
#include "core/file_names.h"

BOOL IsValidFileName(const WCHAR* name)
{
    if (!name || !name[0])
        return 0;
    for (const WCHAR* p = name; *p; ++p) {
        if (*p < 0x20 || *p == 0x7F || *p == u'\\' || *p == u'/' || *p == u':')
            return 0;
        if (p[0] == u'.' && p[1] == u'.')
            return 0;
    }
    return 1;
}
