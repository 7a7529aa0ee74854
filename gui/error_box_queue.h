#pragma once
// The order of the program's failure boxes. One box at a time: a failure that comes while another
// box of the program (or a modal dialog) is up waits, and is shown once nothing is in front any
// more. A failure that is on screen or already waiting adds nothing, so a run of identical
// failures (quick presses into a broken folder, say) is one box. Texts that differ only inside
// double quotes are the same failure: what is quoted is a name, such as the path of the picture
// that could not be created, which changes from one capture to the next.
#include <deque>
#include <optional>
#include <string>

namespace quirtle {

// A box as it will be shown: its text and its icon (the message box's icon flag).
struct QueuedBox {
    std::wstring text;
    unsigned icon = 0;

    bool operator==(const QueuedBox&) const = default;
};

class ErrorBoxQueue {
  public:
    // A failure. True: show its box now (it is on screen until Closed). False: it waits
    // (mayShowNow false), or the same failure is on screen or waiting already.
    bool Report(QueuedBox box, bool mayShowNow);
    // Nothing is in front any more: the next waiting box, now on screen until Closed; none when
    // nothing waits or a box of this queue is still on screen.
    std::optional<QueuedBox> Next();
    // The box on screen has closed.
    void Closed() { onScreen_.reset(); }

    bool AnyWaiting() const { return !waiting_.empty(); }
    // The same failure (by the rule above) is on screen or waiting: the user will hear of it.
    bool Holds(const std::wstring& text) const;

  private:
    std::optional<QueuedBox> onScreen_;
    std::deque<QueuedBox> waiting_;
};

}  // namespace quirtle
