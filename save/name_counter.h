#pragma once
// The counter of a picture name ("{n}"), read off the names already in the target folder:
// nothing is kept anywhere else, so numbering goes on from one run of the program to the next.
#include <string>
#include <vector>

#include "save/name_pattern.h"

namespace quirtle {

// The counter's value for the next picture: one above the highest that the pattern's name shows
// among the names in the target folder (names of pictures of any format, a number of more than
// nine digits not counted), 1 when none shows one. The other tokens match whatever they could
// have been filled in with, letters are compared without regard to case.
int NextCounter(const NamePattern& pattern, const std::vector<std::string>& namesInFolder,
                LeadByteTest isLeadByte);

}  // namespace quirtle
