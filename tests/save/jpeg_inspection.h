#pragma once
// Looking into JPEG files from the outside: the marker structure, read byte by byte, and
// libjpeg's decoder as the independent reading of the header and the pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/save/test_pictures.h"

namespace quirtle::fixture {

struct JpegSegment {
    uint8_t marker = 0;            // the byte after FF
    unsigned length = 0;           // the length field (counts its own two bytes)
    std::vector<uint8_t> payload;  // length - 2 bytes
};

struct JpegLayout {
    std::string error;                   // empty when the file parsed
    std::vector<JpegSegment> segments;   // SOI excluded, up to and including SOS
    size_t scanBytes = 0;                // entropy-coded bytes after SOS, stuffing included
    std::vector<uint8_t> markersInScan;  // markers met before EOI (restarts or anything else)
    bool unstuffedFF = false;            // an FF in the scan followed by neither 00 nor a marker
};

// Walks SOI, the marker segments up to SOS, the entropy-coded data and EOI, which must be the
// file's last two bytes.
JpegLayout ParseJpeg(const std::vector<uint8_t>& file);

// The 64 entries of a DQT table given in zigzag order, returned in natural (row-by-row) order.
std::vector<unsigned> Dezigzag(const uint8_t* zigzag);

struct DecodedComponent {
    int id = 0;
    int horizontalSampling = 0, verticalSampling = 0;
    int quantTable = 0, dcTable = 0, acTable = 0;
};

struct DecodedJpeg {
    std::string error;  // libjpeg's message when it could not decode
    int width = 0;
    int height = 0;
    int components = 0;
    bool jfif = false;
    int jpegColourSpace = 0;  // J_COLOR_SPACE of the file
    // What libjpeg's reader found in the header.
    int precision = 0;
    bool progressive = false, arithmetic = false, adobe = false;
    unsigned restartInterval = 0;
    int jfifMajor = 0, jfifMinor = 0, densityUnit = 0, xDensity = 0, yDensity = 0;
    int commentMarkers = 0;
    std::vector<DecodedComponent> frame;
    std::vector<std::vector<unsigned>> quantTables;  // tables 0, 1, ... in natural order
    std::vector<uint8_t> rgb;                        // decoded pixels, R, G, B, top row first
};
DecodedJpeg DecodeJpeg(const std::vector<uint8_t>& file);

// Peak signal-to-noise ratio, in dB, of the decoded pixels against the 24-bit source.
double Psnr(const PixelValues& bgr24, const DecodedJpeg& decoded);

}  // namespace quirtle::fixture
