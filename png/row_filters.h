#pragma once
// The five PNG filters and the per-scanline filter choice.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "png/filter_set.h"

namespace quirtle {

// The Paeth predictor: whichever of left, above and upper left is closest to left + above - upper
// left, preferring left, then above.
constexpr uint8_t PaethGuess(uint8_t a, uint8_t b, uint8_t c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

// Number of positions j >= 2 whose byte repeats one of the two before it: the score of a
// candidate row (more repeats compress better).
uint64_t RunScore(const uint8_t* row, size_t length);

// The scanline buffers of one write and the choice of filter for each scanline.
class RowFilterChooser {
  public:
    // maxRowLength: the longest scanline to be filtered; pixelStep: bytes to the left neighbour.
    RowFilterChooser(PngFilterSet choice, size_t maxRowLength, uint32_t pixelStep);

    // Starts a run of scanlines of rowLength bytes (an image, or an Adam7 pass) whose first
    // scanline has an all-zero row above it.
    void StartImage(size_t rowLength);

    // The current scanline before filtering; the producers write it.
    uint8_t* RawRow() { return raw_.data(); }

    // Computes the enabled candidates for RawRow, keeps RawRow as the row above the next one and
    // returns the filter type to write. A single enabled filter is used as it is; with several,
    // the one with the highest RunScore wins, ties going to the lower type, and None when all
    // score 0 (None counts even when not enabled).
    PngFilter ChooseRowFilter();

    // The scanline filtered with the type, valid after ChooseRowFilter returned that type.
    const uint8_t* CandidateRow(PngFilter type) const {
        return candidates_[static_cast<int>(type)].data();
    }

  private:
    PngFilterSet choice_;
    uint32_t pixelStep_;
    size_t rowLength_;
    std::vector<uint8_t> raw_;
    std::array<std::vector<uint8_t>, 5> candidates_;  // [0] is also the row above
};

}  // namespace quirtle
