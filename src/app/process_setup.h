#pragma once

namespace velmoray {

// What the editor's process sets up before its QApplication exists.

// The heap grows in large pages where the system offers them (transparent huge
// pages): the first touch of a new 4 KB page traps into the kernel, and opening
// a window touches hundreds of them. Only address space is taken at once; memory
// is backed as it is used. Does nothing where the C library or the kernel has no
// such pages (or under a sanitizer's own allocator).
void GrowTheHeapInLargePages();

// Qt's file dialogs keep their history, view and sidebar in a settings file of
// the user's home, written each time a dialog closes. The editor writes only in
// its own folder and where the user picks: their settings are kept nowhere.
void KeepQtSettingsOutOfTheHome();

}  // namespace velmoray
