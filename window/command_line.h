#pragma once

#include <span>
#include <string>
#include <string_view>

namespace harumo {

// What a start asks of the program by its arguments.
enum class StartRequest {
    Run,      // open the window
    Help,     // print the usage and end
    Version,  // print the version and end
    Refused,  // an argument the program does not know: say which, with the usage, and end
};

struct CommandLine {
    StartRequest request = StartRequest::Run;
    std::string refused;  // the argument refused, for StartRequest::Refused
    // --file PATH: the slot file to use instead of the one beside the program, as it was given
    // (Linux: the argument's bytes; Windows: UTF-8). Empty when none was given.
    std::string slotFile;
};

// The options a toolkit reads from the same command line itself (Qt's -platform, -style and the
// like): they pass, with their values. Written with one dash; the two-dash form and name=value
// are the same option.
struct ToolkitOptions {
    std::span<const std::string_view> flags;       // take no value
    std::span<const std::string_view> withValues;  // take the next argument as their value
};

// The arguments after the program's name. The first request that ends the program wins: "--help
// --bogus" prints the help.
CommandLine readCommandLine(std::span<const std::string> arguments,
                            const ToolkitOptions& toolkit = {});

// The words of the usage, in the user's language. Each is one line; %1 is the program's name.
struct CommandLineWords {
    std::string usage;          // "Usage: %1 [OPTION]"
    std::string about;          // what the program is, in a sentence
    std::string helpOption;     // what --help does
    std::string versionOption;  // what --version does
    std::string fileOption;     // what --file FILE does
    std::string unknownOption;  // "%1: unknown option %2"
    std::string missingValue;   // "%1: the option %2 needs a file"
};

// The usage that --help prints.
std::string helpText(const CommandLineWords& words, std::string_view program);
// What --version prints: the program and its version, one line.
std::string versionText();
// What a refused argument prints: which it is, then the usage.
std::string refusalText(const CommandLineWords& words, std::string_view program,
                        std::string_view refused);

}  // namespace harumo
