#include "overlay/brightness.h"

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

// One direction per loop, so the loop holds no branch; four vectors per step keep the loads
// and stores in flight.
template <bool darken>
void AddSaturatedIn(uint8_t* bytes, size_t count, uint8_t amount) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i step = _mm_set1_epi8(static_cast<char>(amount));
    const auto change = [&](__m128i v) {
        return darken ? _mm_subs_epu8(v, step) : _mm_adds_epu8(v, step);
    };
    for (; i + 64 <= count; i += 64) {
        auto* at = reinterpret_cast<__m128i*>(bytes + i);
        const __m128i a = _mm_loadu_si128(at);
        const __m128i b = _mm_loadu_si128(at + 1);
        const __m128i c = _mm_loadu_si128(at + 2);
        const __m128i d = _mm_loadu_si128(at + 3);
        _mm_storeu_si128(at, change(a));
        _mm_storeu_si128(at + 1, change(b));
        _mm_storeu_si128(at + 2, change(c));
        _mm_storeu_si128(at + 3, change(d));
    }
    for (; i + 16 <= count; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(bytes + i);
        _mm_storeu_si128(at, change(_mm_loadu_si128(at)));
    }
#endif
    for (; i < count; ++i) {
        const int sum = darken ? bytes[i] - amount : bytes[i] + amount;
        bytes[i] = static_cast<uint8_t>(std::clamp(sum, 0, 255));
    }
}

}  // namespace

void AddSaturated(uint8_t* bytes, size_t count, int32_t delta) {
    const uint8_t amount = Magnitude(delta);
    if (amount == 0)
        return;
    if (delta < 0)
        AddSaturatedIn<true>(bytes, count, amount);
    else
        AddSaturatedIn<false>(bytes, count, amount);
}

bool ChangeBrightness(const PixelRows24& picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t delta) {
    const int32_t top = std::min(y1, y2);
    const int32_t bottom = std::max(y1, y2);
    if (top == bottom)
        return true;
    // Taken top to bottom, a row above the picture would end the work before any change, and
    // one below it after every row inside: the same outcome as the rows inside in any order.
    if (top < 0)
        return false;
    const int32_t lastInside = std::min(bottom, picture.height) - 1;
    const int32_t left = std::max(std::min(x1, x2), 0);
    const int32_t right = std::min(std::max(x1, x2), picture.width);
    if (left < right) {
        const size_t offset = static_cast<size_t>(left) * 3;
        const size_t count = static_cast<size_t>(right - left) * 3;
        // In memory order (bottom-up pictures from the bottom), which the prefetcher follows.
        if (picture.step < 0) {
            for (int32_t y = lastInside; y >= top; --y)
                AddSaturated(picture.Row(y) + offset, count, delta);
        } else {
            for (int32_t y = top; y <= lastInside; ++y)
                AddSaturated(picture.Row(y) + offset, count, delta);
        }
    }
    return bottom <= picture.height;
}

}  // namespace quirtle
