#pragma once
// File names that the editor proposes in its save dialogs, made from instrument
// data (a kit caption, a program or combination name).

#include <string>

namespace velmoray {

// The name without "/", "\" and control bytes (0..31 and 127), and without
// leading and trailing blanks. Every other byte stays as it is; the user still
// confirms the name in the dialog.
std::string ProposedFileName(const std::string& name);

}  // namespace velmoray
