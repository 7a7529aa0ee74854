/*
 * Filters one scanline at a time with each enabled filter and picks the result whose bytes repeat
 * most. The caller starts a run with StartImage, then for each scanline fills RawRow, calls
 * ChooseRowFilter and reads the candidate of the returned type. Candidate 0 doubles as the
 * previous unfiltered row, so scanlines must come in order.
 */
#include "png/row_filters.h"

#include <algorithm>

namespace quirtle {

uint64_t RunScore(const uint8_t* row, size_t length) {
    uint64_t score = 0;
    // The bytes 5 5 7 5 score 1: 7 matches neither byte before it, the last 5 matches the one two
    // back. Rows under three bytes score 0.
    for (size_t j = 2; j < length; ++j) {
        score += (row[j] == row[j - 1] || row[j] == row[j - 2]) ? 1 : 0;
    }
    return score;
}

RowFilterChooser::RowFilterChooser(PngFilterSet choice, size_t maxRowLength, uint32_t pixelStep)
    : choice_(choice), pixelStep_(pixelStep), rowLength_(maxRowLength), raw_(maxRowLength) {
    // Needed whatever the choice, since Up, Average and Paeth read it as the row above.
    candidates_[0].assign(maxRowLength, 0);
    for (int t = 1; t < 5; ++t) {
        if (choice_.Contains(static_cast<PngFilter>(t))) {
            candidates_[t].resize(maxRowLength);
        }
    }
}

void RowFilterChooser::StartImage(size_t rowLength) {
    // The buffers keep their constructor size, so a longer row is cut to fit them.
    rowLength_ = std::min(rowLength, raw_.size());
    std::fill(candidates_[0].begin(), candidates_[0].end(), 0);
}

PngFilter RowFilterChooser::ChooseRowFilter() {
    const size_t n = rowLength_;
    // Keeps the Sub copy below inside a row shorter than one pixel step.
    const size_t step = std::min<size_t>(pixelStep_, n);
    const uint8_t* x = raw_.data();
    const uint8_t* above = candidates_[0].data();
    if (choice_.Contains(PngFilter::Sub)) {
        uint8_t* out = candidates_[1].data();
        std::copy(x, x + step, out);
        for (size_t i = step; i < n; ++i) {
            out[i] = static_cast<uint8_t>(x[i] - x[i - step]);
        }
    }
    if (choice_.Contains(PngFilter::Up)) {
        uint8_t* out = candidates_[2].data();
        for (size_t i = 0; i < n; ++i) {
            out[i] = static_cast<uint8_t>(x[i] - above[i]);
        }
    }
    if (choice_.Contains(PngFilter::Average)) {
        uint8_t* out = candidates_[3].data();
        for (size_t i = 0; i < n; ++i) {
            const unsigned a = i >= step ? x[i - step] : 0;
            // The sum is wider than a byte: 200 and 100 average to 150 instead of wrapping at 256.
            out[i] = static_cast<uint8_t>(x[i] - ((a + above[i]) >> 1));
        }
    }
    if (choice_.Contains(PngFilter::Paeth)) {
        uint8_t* out = candidates_[4].data();
        for (size_t i = 0; i < n; ++i) {
            const uint8_t a = i >= step ? x[i - step] : 0;
            const uint8_t c = i >= step ? above[i - step] : 0;
            out[i] = static_cast<uint8_t>(x[i] - PaethGuess(a, above[i], c));
        }
    }
    // Must follow the filters, which still read the previous row here.
    std::copy(x, x + n, candidates_[0].data());

    if (choice_.Empty() || choice_.IsExactly(PngFilter::None)) {
        return PngFilter::None;
    }
    PngFilter best = PngFilter::None;
    uint64_t bestRun = 0;
    for (int t = 0; t < 5; ++t) {
        const auto type = static_cast<PngFilter>(t);
        if (!choice_.Contains(type)) {
            continue;
        }
        if (choice_.IsExactly(type)) {
            return type;
        }
        const uint64_t score = RunScore(candidates_[t].data(), n);
        if (score > bestRun) {
            best = type;
            bestRun = score;
        }
    }
    return best;
}

}  // namespace quirtle
