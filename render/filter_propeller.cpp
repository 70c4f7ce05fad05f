// The propeller blur frames and the filters' scratch part.
#include <cstdlib>
#include <cstring>

#include "platform/resources.h"
#include "render/filter_scratch.h"
#include "render/propeller_frames.h"

// Copies propeller images out of the module's resources on first request and hands out pointers
// into a static frame table. Freeing empties that table, so a later request loads again.
// Separately, one static mesh part serves as the writable copy for filters, so each newly copied
// part overwrites the last.
INT g_PropellerFrameCounter = 0;

namespace {

constexpr int kFrames = 3;
constexpr int kFirstFrameResource = 101;
// A frame larger than this is no propeller image.
constexpr int kMaxFrameSide = 1024;

CPropellerFrame g_PropellerFrames[kFrames] = {};
bool g_FramesLoaded = false;

CMeshPart g_ScratchPart;

// A frame resource: i16 width, i16 height, then width x height palette codes.
void LoadFrame(int index)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kFirstFrameResource + index), u"RES");
    if (!found)
        return;
    const DWORD size = SizeofResource(module, found);
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    if (!bytes || size < 4)
        return;
    // Little-endian and signed: bytes 0x40 0x00 give 64, while a high byte of 0x80 or more gives a
    // negative side, rejected below.
    const int w = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    const int h = static_cast<int16_t>(bytes[2] | (bytes[3] << 8));
    // The size test above keeps size - 4 from wrapping; a 64 x 32 frame needs at least 2052 bytes.
    if (w < 1 || h < 1 || w > kMaxFrameSide || h > kMaxFrameSide ||
        size - 4 < static_cast<DWORD>(w) * static_cast<DWORD>(h))
        return;
    BYTE* pixels = static_cast<BYTE*>(std::malloc(static_cast<size_t>(w) * h));
    if (!pixels)
        return;
    std::memcpy(pixels, bytes + 4, static_cast<size_t>(w) * h);
    g_PropellerFrames[index] = CPropellerFrame{w, h, pixels};
}

} // namespace

const CPropellerFrame* GetPropellerFrame(int index)
{
    if (!g_FramesLoaded) {
        // Set before loading, so a frame that fails stays null and is not retried until
        // FreePropellerFrames clears the flag.
        g_FramesLoaded = true;
        for (int i = 0; i < kFrames; ++i)
            LoadFrame(i);
    }
    if (index < 0 || index >= kFrames || !g_PropellerFrames[index].pixels)
        return nullptr;
    return &g_PropellerFrames[index];
}

void FreePropellerFrames()
{
    for (CPropellerFrame& frame : g_PropellerFrames) {
        std::free(frame.pixels);
        frame = CPropellerFrame{0, 0, nullptr};
    }
    g_FramesLoaded = false;
    g_PropellerFrameCounter = 0;
}

CMeshPart* ScratchPart(CMeshPart** part)
{
    // A part already in scratch keeps its earlier changes; copying is shallow, so pixel and normal
    // pointers still refer to the mesh's blocks.
    if (*part != &g_ScratchPart) {
        g_ScratchPart = **part;
        *part = &g_ScratchPart;
    }
    return &g_ScratchPart;
}
