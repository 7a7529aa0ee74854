#pragma once
// After a window went away (a notice taken down), what lay under it is painted again by the
// windows there, each on its own thread, and where the desktop compositor shows the screen, it
// shows the change with its next frame. This waits until both have happened, so that a grab that
// follows reads the screen without the window that went.
namespace quirtle {

void WaitForScreenRepaint();

}  // namespace quirtle
