// FillBytes: n bytes of one value, for the short runs of the fillers.
//
// A row gap is a few to a few hundred pixels, which a library memset call
// spends as much on entering as on writing; here runs of up to 64 bytes are
// written in place with overlapping stores (every byte of [p, p + n) is
// written, none outside it) and only longer ones go to memset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline void FillBytes(uint8_t* p, uint8_t value, size_t n)
{
    if (n >= 16) {
        if (n > 64) {
            std::memset(p, value, n);
            return;
        }
#if defined(__SSE2__)
        const __m128i v = _mm_set1_epi8(static_cast<char>(value));
        for (size_t i = 0; i + 16 < n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 16), v);
#else
        std::memset(p, value, n);
#endif
        return;
    }
    if (n >= 8) {
        const uint64_t v = 0x0101010101010101ull * value;
        std::memcpy(p, &v, 8);
        std::memcpy(p + n - 8, &v, 8);
        return;
    }
    if (n >= 4) {
        const uint32_t v = 0x01010101u * value;
        std::memcpy(p, &v, 4);
        std::memcpy(p + n - 4, &v, 4);
        return;
    }
    if (n > 0) {
        p[0] = value;
        p[n / 2] = value;
        p[n - 1] = value;
    }
}
