/*
 * Checks a picture in memory against a stored PNG for a gtest assertion, or replaces that PNG when
 * the environment asks for it. Both matchers take the same path: reject a pixel count that does
 * not fit the size, then either write the golden and return, or read it and compare the size
 * before the contents. Each stops at the first difference, and its local fail lambda saves the
 * caller's picture and starts the message that the return statement completes.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/png.h"

namespace testsupport {
namespace {

std::string GoldenPath(const std::string& area, const std::string& name) {
    return std::string(TARVEX_SOURCE_DIR) + "/tests/" + area + "/golden/" + name + ".png";
}

std::string ActualPath(const std::string& area, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TARVEX_TESTS_DIR) / "golden_actual";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / (area + "_" + name + ".png")).string();
}

bool Updating() {
    // Only the exact value 1 switches to writing; unset, empty, 0 or true all compare. The null
    // test comes first because a std::string cannot be built from a null pointer.
    const char* v = std::getenv("TARVEX_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

std::string Hex(uint32_t v) {
    std::ostringstream s;
    // No zero padding: 0x0000FF00 prints as 0xff00.
    s << "0x" << std::hex << v;
    return s.str();
}

}  // namespace

::testing::AssertionResult MatchGoldenIndexed(const std::string& area, const std::string& name, int w,
                                              int h, const std::vector<uint8_t>& indices,
                                              const std::vector<uint32_t>& palette) {
    // The sign tests run first, since a negative size cast to size_t would turn into a huge
    // number. A 4x3 picture must bring exactly 12 indices.
    if (w < 1 || h < 1 || indices.size() != size_t(w) * size_t(h))
        return ::testing::AssertionFailure() << "picture of " << w << "x" << h << " with " << indices.size()
                                             << " pixels";
    std::vector<uint32_t> table = palette;
    // The PNG writer gets a bare pointer and the colour loop below runs to 256, so the table is
    // forced to that length: missing colours become 0, extra ones are dropped and never compared.
    table.resize(256, 0);
    const std::string golden = GoldenPath(area, name);
    if (Updating()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path(), ec);
        if (!plat::WritePngIndexed(golden, w, h, indices.data(), table.data()))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    int gw = 0, gh = 0;
    std::vector<uint8_t> gi;
    std::vector<uint32_t> gp;
    auto fail = [&]() {
        const std::string actual = ActualPath(area, name);
        plat::WritePngIndexed(actual, w, h, indices.data(), table.data());
        return ::testing::AssertionFailure() << "golden " << golden << " (actual written to " << actual
                                             << "): ";
    };
    if (!plat::ReadPngIndexed(golden, &gw, &gh, &gi, &gp)) return fail() << "cannot read the golden image";
    // Must come before the loops, which index the golden pixels with the caller's w and h.
    if (gw != w || gh != h) return fail() << "size " << w << "x" << h << ", golden " << gw << "x" << gh;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // The int casts print numbers; a streamed uint8_t would come out as a character.
            if (indices[i] != gi[i])
                return fail() << "pixel (" << x << ", " << y << ") is index " << int(indices[i])
                              << ", golden " << int(gi[i]);
        }
    }
    // Colours that no pixel uses count too, and a wrong pixel is reported before a wrong colour.
    for (int i = 0; i < 256; ++i) {
        if (table[size_t(i)] != gp[size_t(i)])
            return fail() << "colour " << i << " is " << Hex(table[size_t(i)]) << ", golden "
                          << Hex(gp[size_t(i)]);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchGoldenRgb(const std::string& area, const std::string& name, int w, int h,
                                          const std::vector<uint32_t>& pixels) {
    if (w < 1 || h < 1 || pixels.size() != size_t(w) * size_t(h))
        return ::testing::AssertionFailure() << "picture of " << w << "x" << h << " with " << pixels.size()
                                             << " pixels";
    const std::string golden = GoldenPath(area, name);
    if (Updating()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path(), ec);
        if (!plat::WritePngRgb(golden, w, h, pixels.data()))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    int gw = 0, gh = 0;
    std::vector<uint32_t> gp;
    auto fail = [&]() {
        const std::string actual = ActualPath(area, name);
        plat::WritePngRgb(actual, w, h, pixels.data());
        return ::testing::AssertionFailure() << "golden " << golden << " (actual written to " << actual
                                             << "): ";
    };
    if (!plat::ReadPngRgb(golden, &gw, &gh, &gp)) return fail() << "cannot read the golden image";
    if (gw != w || gh != h) return fail() << "size " << w << "x" << h << ", golden " << gw << "x" << gh;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // The caller's top byte is ignored, so 0xFF102030 matches a golden 0x102030; the
            // golden value is compared as read.
            if ((pixels[i] & 0xFFFFFF) != gp[i])
                return fail() << "pixel (" << x << ", " << y << ") is " << Hex(pixels[i] & 0xFFFFFF)
                              << ", golden " << Hex(gp[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
