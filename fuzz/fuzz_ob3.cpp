// The ".ob3" reader on arbitrary bytes. A file it takes holds only colour
// codes 0..511 and must write back and read again (to a file of the same
// size: the winding rule may reorder the vertices of a twisted face once
// more); a file it refuses must leave an empty mesh.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fixed.h"
#include "core/stream.h"
#include "render/mesh.h"

namespace {

std::vector<uint8_t> Written(const CMesh& mesh)
{
    CMemoryStream stream;
    if (!mesh.Write(&stream))
        abort();
    return std::vector<uint8_t>(stream.m_pBuffer, stream.m_pBuffer + stream.m_nSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tables = (BuildFixedPointTables(), true);
    (void)tables;
    CMesh mesh;
    if (!mesh.ReadBytes(data, size)) {
        if (mesh.m_nParts != 0 || mesh.m_nJoints != 0)
            abort();
        return 0;
    }
    for (int i = 0; i < mesh.m_nParts; ++i)
        if (mesh.m_pParts[i].m_nColour < 0 || mesh.m_pParts[i].m_nColour > 511)
            abort();
    std::vector<uint8_t> first = Written(mesh);
    CMesh again;
    if (!again.ReadBytes(first.data(), first.size()))
        abort();
    if (Written(again).size() != first.size())
        abort();
    return 0;
}
