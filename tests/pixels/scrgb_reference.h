#pragma once
// How the system puts SDR content into an scRGB desktop, worked out here independently of the
// conversion under test: the sRGB code's linear light (IEC 61966-2-1), times the SDR white level
// / 1000, rounded to the nearest 16-bit float (ties to even) as the GPU stores it. And the
// roll-off above white as its rule reads, in doubles with the library's pow.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace quirtle::reference {

inline double SrgbToLinear(int code) {
    const double c = code / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The nearest 16-bit float to a finite, non-negative value (65504 and above give 65504).
inline uint16_t NearestHalf(double value) {
    if (value <= 0)
        return 0;
    if (value >= 65504)
        return 0x7BFF;
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent
    if (exponent < -13)                                    // below 2^-14: steps of 2^-24
        return static_cast<uint16_t>(std::nearbyint(std::ldexp(value, 24)));
    // Normal: 1.mantissa * 2^(exponent - 1), ten mantissa bits.
    const double mantissa = std::nearbyint((fraction * 2 - 1) * 1024);
    uint32_t bits = uint32_t(exponent - 1 + 15) << 10;
    bits += static_cast<uint32_t>(mantissa);  // 1024 carries into the exponent, as it should
    return static_cast<uint16_t>(std::min<uint32_t>(bits, 0x7BFF));
}

// The half that SDR code v shows as on a monitor at this SDR white level.
inline uint16_t SdrCodeAsScRgb(int code, uint32_t whiteLevel) {
    return NearestHalf(SrgbToLinear(code) * whiteLevel / 1000.0);
}

// The value of a finite, non-negative 16-bit float.
inline double HalfValue(uint16_t half) {
    const int exponent = half >> 10 & 0x1F, mantissa = half & 0x3FF;
    if (exponent == 0)
        return std::ldexp(mantissa, -24);
    return std::ldexp(1024 + mantissa, exponent - 25);
}

// The sRGB code of linear light in 0..1, before rounding (0..255).
inline double SrgbCode(double linear) {
    const double x = std::clamp(linear, 0.0, 1.0);
    return 255 * (x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055);
}

// The codes, before rounding, of light given relative to SDR white: up to white as it is; above
// it the colour at white's brightness (w = c / m, m the brightest channel) moved towards white by
// t = e / (1 + e), e = k (m - 1), k = Y(w) / (1 - Y(w)) with Rec. 709's luminance Y.
inline std::array<double, 3> RolledOffCodes(const std::array<double, 3>& light) {
    const double m = std::max({light[0], light[1], light[2]});
    std::array<double, 3> codes{};
    if (m <= 1) {
        for (int i = 0; i < 3; ++i)
            codes[i] = SrgbCode(light[i]);
        return codes;
    }
    std::array<double, 3> w{};
    for (int i = 0; i < 3; ++i)
        w[i] = light[i] / m;
    const double y = 0.2126 * w[0] + 0.7152 * w[1] + 0.0722 * w[2];
    double t = 1;  // white itself, and colours as bright as white: k is infinite
    if (y < 1) {
        const double e = y / (1 - y) * (m - 1);
        t = e / (1 + e);
    }
    for (int i = 0; i < 3; ++i)
        codes[i] = SrgbCode(w[i] + t * (1 - w[i]));
    return codes;
}

}  // namespace quirtle::reference
