#include "capture/brightness.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quirtle {

namespace {

// Saturating at the byte range, an amount beyond 255 has the same effect as 255.
uint8_t Magnitude(int32_t delta) {
    const int64_t magnitude = delta < 0 ? -static_cast<int64_t>(delta) : delta;
    return static_cast<uint8_t>(std::min<int64_t>(magnitude, 255));
}

}  // namespace

void AddSaturated(uint8_t* bytes, size_t count, int32_t delta) {
    const uint8_t amount = Magnitude(delta);
    if (amount == 0)
        return;
    const bool darken = delta < 0;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i step = _mm_set1_epi8(static_cast<char>(amount));
    for (; i + 16 <= count; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(bytes + i);
        const __m128i v = _mm_loadu_si128(at);
        _mm_storeu_si128(at, darken ? _mm_subs_epu8(v, step) : _mm_adds_epu8(v, step));
    }
#endif
    for (; i < count; ++i) {
        const int sum = darken ? bytes[i] - amount : bytes[i] + amount;
        bytes[i] = static_cast<uint8_t>(std::clamp(sum, 0, 255));
    }
}

bool ChangeBrightness(const PixelRows24& picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t delta) {
    const int32_t top = std::min(y1, y2);
    const int32_t bottom = std::max(y1, y2);
    const int32_t left = std::max(std::min(x1, x2), 0);
    const int32_t right = std::min(std::max(x1, x2), picture.width);
    for (int32_t y = top; y < bottom; ++y) {
        if (y < 0 || y >= picture.height)
            return false;
        if (left < right) {
            AddSaturated(picture.Row(y) + static_cast<size_t>(left) * 3,
                         static_cast<size_t>(right - left) * 3, delta);
        }
    }
    return true;
}

}  // namespace quirtle
