#pragma once
// Looking into JPEG files from the outside: the marker structure, read byte by byte, and
// libjpeg's own decoder and encoder as the independent reference.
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

struct DecodedJpeg {
    std::string error;  // libjpeg's message when it could not decode
    int width = 0;
    int height = 0;
    int components = 0;
    bool jfif = false;
    int jpegColourSpace = 0;   // J_COLOR_SPACE of the file
    std::vector<uint8_t> rgb;  // decoded pixels, R, G, B, top row first
};
DecodedJpeg DecodeJpeg(const std::vector<uint8_t>& file);

// Plain libjpeg compression of a 24-bit picture (RGB input, top row first) with the settings the
// writer promises: quality 90 with baseline forcing, floating-point DCT, defaults otherwise.
std::vector<uint8_t> ReferenceJpeg(const PixelValues& bgr24);

// Peak signal-to-noise ratio, in dB, of the decoded pixels against the 24-bit source.
double Psnr(const PixelValues& bgr24, const DecodedJpeg& decoded);

}  // namespace quirtle::fixture
