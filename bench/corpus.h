#pragma once
// The screenshot corpus of the benchmarks: real renders saved as PNG, decoded once to the
// bottom-up blue-green-red rows that a 24-bit capture gives.
#include <string>
#include <vector>

#include "pixels/pixel_view.h"

namespace quirtle::bench {

struct CorpusImage {
    std::string name;  // file name without ".png"
    PixelBuffer pixels;
};

// The corpus folder: $QUIRTLE_CORPUS_DIR when set (empty when that is no folder), else the folder
// compiled in (../shared/corpus beside the checkout); empty when it does not exist.
std::string CorpusDir();

// Every PNG of the corpus folder, in name order. Empty, with the reason in *whyEmpty, when there
// is no corpus or nothing in it can be read.
std::vector<CorpusImage> LoadCorpus(std::string* whyEmpty);

}  // namespace quirtle::bench
