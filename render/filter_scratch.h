// The filters' scratch part: a copy of the part being drawn that carries
// what the object's state changes (colour, frame texture, unlit flag), so
// the shared mesh is never written. It lives until the next call.
#pragma once

#include "render/mesh.h"

// Copies *part into the scratch part (unless it already is the scratch
// part), points *part at it and returns it.
CMeshPart* ScratchPart(CMeshPart** part);
