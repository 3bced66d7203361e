#pragma once

#include <optional>
#include <string>

namespace harumo {

// Answers a start that asks for the help or the version, or that gives an argument the program
// does not know, without a display; returns the exit code then. Nothing when the window is to
// open, and slotFile holds what --file named (empty without one). Qt's own options (-platform,
// -style, ...) pass.
std::optional<int> answerCommandLine(int argc, char** argv, std::string& slotFile);

}  // namespace harumo
