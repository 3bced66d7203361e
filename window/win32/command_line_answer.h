#pragma once

#include <optional>
#include <string>

namespace harumo::win32 {

// Answers a start that asks for the help or the version, or that gives an argument the program
// does not know; returns the exit code then, and nothing when the window is to open. A program
// started from a console, or with its output led into a file or a pipe, prints the answer there;
// one started from the desktop has no console and shows it in a message box. When the window is
// to open, slotFile holds what --file named, in UTF-8 (empty without one).
std::optional<int> answerCommandLine(std::string& slotFile);

}  // namespace harumo::win32
