#include "grab/hdr_frame_bands.h"

#include <algorithm>
#include <atomic>

#include "system/piece_workers.h"
#include "system/processor_count.h"

namespace quirtle {

namespace {

constexpr int32_t kBandRows = 64;
// Frames with much above SDR white are arithmetic-bound (the roll-off), and still gain up to here;
// an SDR frame is near memory's speed by then.
constexpr size_t kMaxThreads = 8;

}  // namespace

void ConvertFrameSideBySide(const ScRgbToSrgb& conversion, const HalfFloatFrame& frame,
                            FrameRotation rotation, const BgrxRows& target) {
    conversion.FrameRows(frame, rotation, target, 0, 0);  // checks the sizes before any thread
    const int32_t bands = (std::max(frame.height, 0) + kBandRows - 1) / kBandRows;
    std::atomic<int32_t> next{0};
    const auto convertBands = [&] {
        for (int32_t band; (band = next.fetch_add(1)) < bands;) {
            conversion.FrameRows(frame, rotation, target, band * kBandRows, (band + 1) * kBandRows);
        }
    };
    const size_t helpers =
        bands > 1 ? std::min<size_t>({size_t(bands), UsableProcessorCount(), kMaxThreads}) - 1 : 0;
    PieceWorkers::Shared().Run(helpers, convertBands, convertBands);
}

}  // namespace quirtle
