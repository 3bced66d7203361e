#include "window/command_line.h"

#include <algorithm>
#include <array>
#include <optional>

#include "store/fill_in.h"

namespace harumo {

namespace {

struct ProgramOption {
    std::string_view longName;
    std::string_view shortName;  // empty where there is none
    StartRequest request;
    std::string CommandLineWords::*description;
    std::string_view valueName = {};  // empty for an option without a value
};

constexpr std::string_view FILE_OPTION = "--file";

constexpr std::array PROGRAM_OPTIONS{
    ProgramOption{"--help", "-h", StartRequest::Help, &CommandLineWords::helpOption},
    ProgramOption{"--version", "", StartRequest::Version, &CommandLineWords::versionOption},
    ProgramOption{FILE_OPTION, "", StartRequest::Run, &CommandLineWords::fileOption, "FILE"},
};

std::optional<StartRequest> programOption(std::string_view argument) {
    for (const ProgramOption& option : PROGRAM_OPTIONS) {
        if (option.valueName.empty() &&
            (argument == option.longName ||
             (!option.shortName.empty() && argument == option.shortName))) {
            return option.request;
        }
    }
    return std::nullopt;
}

enum class FileArgument { Not, WithNextValue, WithValue };

// "--file PATH" and "--file=PATH".
FileArgument fileArgument(std::string_view argument) {
    if (argument == FILE_OPTION) {
        return FileArgument::WithNextValue;
    }
    return argument.starts_with(std::string{FILE_OPTION} + "=") ? FileArgument::WithValue
                                                                : FileArgument::Not;
}

bool listed(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

enum class ToolkitArgument { Not, Alone, WithNextValue };

// "--platform x", "-platform x" and "-platform=x" are one option to a toolkit.
ToolkitArgument toolkitArgument(std::string_view argument, const ToolkitOptions& toolkit) {
    if (argument.starts_with("--")) {
        argument.remove_prefix(1);
    }
    if (!argument.starts_with("-") || argument.size() < 2) {
        return ToolkitArgument::Not;
    }
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
        return listed(toolkit.withValues, argument.substr(0, equals)) ? ToolkitArgument::Alone
                                                                      : ToolkitArgument::Not;
    }
    if (listed(toolkit.flags, argument)) {
        return ToolkitArgument::Alone;
    }
    return listed(toolkit.withValues, argument) ? ToolkitArgument::WithNextValue
                                                : ToolkitArgument::Not;
}

std::string optionNames(const ProgramOption& option) {
    std::string longName{option.longName};
    if (!option.valueName.empty()) {
        longName += " " + std::string{option.valueName};
    }
    return option.shortName.empty() ? "      " + longName
                                    : "  " + std::string{option.shortName} + ", " + longName;
}

}  // namespace

CommandLine readCommandLine(std::span<const std::string> arguments, const ToolkitOptions& toolkit) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (const std::optional<StartRequest> request = programOption(argument)) {
            return CommandLine{*request, {}, {}};
        }
        switch (fileArgument(argument)) {
            case FileArgument::WithValue:
                line.slotFile = argument.substr(FILE_OPTION.size() + 1);
                break;
            case FileArgument::WithNextValue:
                if (i + 1 < arguments.size()) {
                    line.slotFile = arguments[++i];
                }
                break;
            case FileArgument::Not:
                break;
        }
        if (fileArgument(argument) != FileArgument::Not) {
            if (line.slotFile.empty() && line.request == StartRequest::Run) {
                line = CommandLine{StartRequest::Refused, std::string{FILE_OPTION}, {}};
            }
            continue;
        }
        switch (toolkitArgument(argument, toolkit)) {
            case ToolkitArgument::Alone:
                continue;
            case ToolkitArgument::WithNextValue:
                ++i;  // the toolkit says so itself when the value is missing
                continue;
            case ToolkitArgument::Not:
                break;
        }
        // A later --help still wins over an argument that is not known.
        if (line.request == StartRequest::Run) {
            line = CommandLine{StartRequest::Refused, argument, {}};
        }
    }
    return line;
}

std::string helpText(const CommandLineWords& words, std::string_view program) {
    std::size_t column = 0;  // where the options' descriptions begin
    for (const ProgramOption& option : PROGRAM_OPTIONS) {
        column = std::max(column, optionNames(option).size() + 2);
    }
    std::string text = fillIn(words.usage, {program}) + "\n" + words.about + "\n\n";
    for (const ProgramOption& option : PROGRAM_OPTIONS) {
        std::string names = optionNames(option);
        names.resize(column, ' ');
        text += names + words.*option.description + "\n";
    }
    return text;
}

std::string versionText() {
    return std::string{"harumo "} + HARUMO_VERSION + "\n";
}

std::string refusalText(const CommandLineWords& words, std::string_view program,
                        std::string_view refused) {
    const std::string& why = refused == FILE_OPTION ? words.missingValue : words.unknownOption;
    return fillIn(why, {program, refused}) + "\n\n" + helpText(words, program);
}

}  // namespace harumo
