#pragma once
// A window that is hidden keeps its widgets and everything they hold, but gives
// back what the display keeps for it: its native window and the backing store
// its pixels are painted into (4 bytes a pixel of the whole window). Shown
// again, it gets new ones and paints itself once more. The windows that only
// hide when closed (the bank windows' tools, the libraries, the Bank Manager
// ...) then cost no more than their widgets while nobody sees them.

class QWidget;

namespace velmoray {

// Watches `window` (a top-level window; anything else is left alone): some time
// after each hide that leaves it hidden, its native window and backing store
// are released. Calling it again for the same window does nothing more.
void ReleaseDisplayWhenHidden(QWidget* window);

// Releases them now when the window is hidden; whether it did.
bool ReleaseDisplayOfHiddenWindow(QWidget* window);

// Every hide of a watched window also asks for the memory the program freed to
// go back to the system, HeapTrimDelayMs later (once for a run of closes, after
// a window unloaded on its close is gone).
inline constexpr int HeapTrimDelayMs = 250;
void TrimHeapSoon();

}  // namespace velmoray
