#pragma once
// No window is deleted while a modal dialog runs. A dialog is run from inside
// some window's code (a menu item, a key) and usually belongs to that window as
// its child; deleting the window meanwhile (a close of a window deleted on close,
// the close of the whole editor on a signal) would free the running dialog and
// the code waiting for its answer. A window whose deletion comes due while a
// modal dialog is up is therefore deleted once no modal dialog is up any more;
// one shown again by then is kept, and deleted once its next close is done.

class QObject;

namespace velmoray {

// Keeps the rule for the whole application from now on, until `owner` goes.
void DeferWindowDeletionWhileDialogsRun(QObject* owner);

// How often a deferred deletion looks whether the dialogs have gone.
inline constexpr int DeferredDeletionRetryMs = 50;

}  // namespace velmoray
