// The scenery and aircraft checks of the main menu's choices.
#include "shell/file_checks.h"

#include <vector>

#include "core/datafile.h"
#include "flight/air_file.h"
#include "shell/dialogs.h"
#include "world/ground_files.h"
#include "world/scenery_file.h"

namespace {

// Both parsers answer 0 (accepted), 1 (not a file of the kind) or 2.
typedef int (*ParseBytes)(const std::vector<uint8_t>& bytes);

int ParseScenery(const std::vector<uint8_t>& bytes)
{
    // The parsed object is a local that goes when the function returns; only the parser's verdict
    // is kept.
    CSceneryFile scenery;
    return scenery.Parse(bytes.data(), bytes.size(), 0);
}

int ParseAircraft(const std::vector<uint8_t>& bytes)
{
    CAirFile file;
    return file.Parse(bytes.data(), bytes.size());
}

BOOL CheckDataFile(HWND owner, const CWString& path, ParseBytes parse)
{
    std::vector<uint8_t> bytes;
    // This reason stands unless the read succeeds; after that the parser's result picks the text,
    // with 1 meaning the wrong kind of file and any other nonzero value a bad version or damage.
    const WCHAR* why = u"file not found";
    if (ReadWholeDataFile(path, bytes)) {
        const int result = parse(bytes);
        if (result == 0)
            return 1;
        why = result == 1 ? u"not a file of this kind" : u"version invalid or damaged";
    }
    ShowFileProblem(owner, path, why);
    return 0;
}

} // namespace

BOOL CheckSceneryFile(HWND owner, const WCHAR* name)
{
    // No separator is put after g_ProgramFolder, so it must end with its own; the name comes
    // without folder or extension.
    return CheckDataFile(owner, g_ProgramFolder + u"scenery\\" + name + u".scn", ParseScenery);
}

BOOL CheckAircraftFile(HWND owner, const WCHAR* name)
{
    return CheckDataFile(owner, g_ProgramFolder + u"aircraft\\" + name + u".air", ParseAircraft);
}
