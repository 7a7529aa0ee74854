/*
 * Works out a scanline's byte length and filter step from its pixel count, colour type and bit
 * depth.
 */
#include "png/row_geometry.h"

#include <algorithm>

#include "png/chunk_ihdr.h"

namespace quirtle {

RowGeometry PackedRowGeometry(uint64_t pixelCount, uint8_t colourType, uint8_t bitDepth) {
    const uint64_t bits = pixelCount * bitDepth;
    RowGeometry g;
    switch (colourType) {
        case kColourGrey:
            // Rounds up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
            g = {(bits + 7) / 8, bitDepth == 16 ? 2u : 1u};
            break;
        case kColourTruecolour:
            g = {bits * 3 / 8, bitDepth * 3u / 8};
            break;
        case kColourIndexed:
            g = {(bits + 7) / 8, 1};
            break;
        case kColourGreyAlpha:
            g = {bits * 2 / 8, bitDepth / 4u};
            break;
        case kColourTruecolourAlpha:
            g = {bits * 4 / 8, bitDepth / 2u};
            break;
        default:
            return {};
    }
    // An unknown colour type has already returned, so its step stays 0.
    g.pixelStep = std::max(g.pixelStep, 1u);
    return g;
}

}  // namespace quirtle
