#include "gui/error_box_queue.h"

#include <algorithm>

namespace quirtle {
namespace {

// Equal outside double quotes, and quoting at the same places.
bool SameFailure(const std::wstring& a, const std::wstring& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] != b[j])
            return false;
        if (a[i] == L'"') {
            const size_t endA = a.find(L'"', i + 1), endB = b.find(L'"', j + 1);
            if (endA == std::wstring::npos || endB == std::wstring::npos)
                return a.compare(i, std::wstring::npos, b, j, std::wstring::npos) == 0;
            i = endA;
            j = endB;
        }
        ++i;
        ++j;
    }
    return i == a.size() && j == b.size();
}

}  // namespace

bool ErrorBoxQueue::Holds(const std::wstring& text) const {
    const auto same = [&text](const QueuedBox& other) { return SameFailure(text, other.text); };
    return (onScreen_ && same(*onScreen_)) || std::any_of(waiting_.begin(), waiting_.end(), same);
}

bool ErrorBoxQueue::Report(QueuedBox box, bool mayShowNow) {
    if (Holds(box.text))
        return false;
    if (!mayShowNow || onScreen_) {
        waiting_.push_back(std::move(box));
        return false;
    }
    onScreen_ = std::move(box);
    return true;
}

std::optional<QueuedBox> ErrorBoxQueue::Next() {
    if (onScreen_ || waiting_.empty())
        return std::nullopt;
    onScreen_ = std::move(waiting_.front());
    waiting_.pop_front();
    return onScreen_;
}

}  // namespace quirtle
