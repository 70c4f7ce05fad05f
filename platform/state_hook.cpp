/*
 * Holds one replaceable callback and forwards state dumps to it.
 */
#include "platform/state_hook.h"

namespace plat {
namespace {

StateWriter g_writer = nullptr;

}  // namespace

void SetStateWriter(StateWriter writer) { g_writer = writer; }

// An empty path fails before the writer is called.
bool WriteStateFile(const std::string& path) { return g_writer && !path.empty() && g_writer(path); }

}  // namespace plat
