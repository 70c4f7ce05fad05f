// Compiled into every test program: the tests run from their own folder, so
// the program folder they read (models, aircraft, sceneries) is pointed at
// the built one before any test starts. A test that needs another folder
// sets its own.
#include "platform/files.h"

namespace {

const bool kProgramFolderSet = [] {
    plat::SetDataDir(TARVEX_BIN_DIR);
    return true;
}();

} // namespace
