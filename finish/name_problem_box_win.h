#pragma once
// The box that tells the user a [Save] FileName pattern cannot be used, once for each pattern
// and reason in a run: every later capture takes the default name without asking again.
#include <string>

#include "save/save_picture_win.h"

namespace quirtle {

// Queues the box (behind any box or dialog that is up) the first time the pattern gives this
// problem; nothing for NameProblem::none or a problem told before.
void TellNameProblemOnce(const std::string& pattern, const NameProblemReport& report);

}  // namespace quirtle
