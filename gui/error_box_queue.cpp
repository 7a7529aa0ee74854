#include "gui/error_box_queue.h"

#include <algorithm>

namespace quirtle {
namespace {

// Equal outside double quotes, and quoting at the same places.
bool SameFailure(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] != b[j])
            return false;
        if (a[i] == '"') {
            const size_t endA = a.find('"', i + 1), endB = b.find('"', j + 1);
            if (endA == std::string::npos || endB == std::string::npos)
                return a.compare(i, std::string::npos, b, j, std::string::npos) == 0;
            i = endA;
            j = endB;
        }
        ++i;
        ++j;
    }
    return i == a.size() && j == b.size();
}

}  // namespace

bool ErrorBoxQueue::Report(std::string text, bool mayShowNow) {
    const auto same = [&text](const std::string& other) { return SameFailure(text, other); };
    if ((onScreen_ && same(*onScreen_)) || std::any_of(waiting_.begin(), waiting_.end(), same))
        return false;
    if (!mayShowNow || onScreen_) {
        waiting_.push_back(std::move(text));
        return false;
    }
    onScreen_ = std::move(text);
    return true;
}

std::optional<std::string> ErrorBoxQueue::Next() {
    if (onScreen_ || waiting_.empty())
        return std::nullopt;
    onScreen_ = std::move(waiting_.front());
    waiting_.pop_front();
    return onScreen_;
}

}  // namespace quirtle
