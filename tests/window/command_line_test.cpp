#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "window/command_line.h"

namespace harumo {
namespace {

constexpr std::array<std::string_view, 1> FLAGS{"-reverse"};
constexpr std::array<std::string_view, 2> WITH_VALUES{"-platform", "-style"};
const ToolkitOptions TOOLKIT{FLAGS, WITH_VALUES};

TEST(CommandLine, WhatEachStartAsks) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        CommandLine expected;
    };
    const Case cases[] = {
        {"nothing", {}, {StartRequest::Run, "", ""}},
        {"--help", {"--help"}, {StartRequest::Help, "", ""}},
        {"-h", {"-h"}, {StartRequest::Help, "", ""}},
        {"--version", {"--version"}, {StartRequest::Version, "", ""}},
        {"an unknown option", {"--bogus"}, {StartRequest::Refused, "--bogus", ""}},
        {"a word", {"date.ini"}, {StartRequest::Refused, "date.ini", ""}},
        {"a lone dash", {"-"}, {StartRequest::Refused, "-", ""}},
        {"the first unknown is named", {"-x", "-y"}, {StartRequest::Refused, "-x", ""}},
        {"help after an unknown option", {"--bogus", "--help"}, {StartRequest::Help, "", ""}},
        {"the first request wins", {"--version", "--help"}, {StartRequest::Version, "", ""}},
        // The toolkit's own options pass, with their values, in each of their forms.
        {"a toolkit option", {"-platform", "xcb"}, {StartRequest::Run, "", ""}},
        {"its two-dash form", {"--platform", "offscreen"}, {StartRequest::Run, "", ""}},
        {"name=value", {"-style=fusion"}, {StartRequest::Run, "", ""}},
        {"a toolkit flag", {"-reverse"}, {StartRequest::Run, "", ""}},
        {"a value that looks like an option", {"-style", "--help"}, {StartRequest::Run, "", ""}},
        {"a toolkit option, then ours",
         {"-platform", "xcb", "--version"},
         {StartRequest::Version, "", ""}},
        {"a flag given a value", {"-reverse=1"}, {StartRequest::Refused, "-reverse=1", ""}},
        {"a value without its option", {"xcb"}, {StartRequest::Refused, "xcb", ""}},
        // The slot file to use.
        {"--file", {"--file", "/sync/date.ini"}, {StartRequest::Run, "", "/sync/date.ini"}},
        {"--file=", {"--file=a b.ini"}, {StartRequest::Run, "", "a b.ini"}},
        {"--file among others",
         {"-platform", "xcb", "--file", "x.ini", "-reverse"},
         {StartRequest::Run, "", "x.ini"}},
        {"the last --file counts", {"--file", "a", "--file", "b"}, {StartRequest::Run, "", "b"}},
        {"--file without its file", {"--file"}, {StartRequest::Refused, "--file", ""}},
        {"--file= without its file", {"--file="}, {StartRequest::Refused, "--file", ""}},
        {"--file, then help", {"--file", "x.ini", "--help"}, {StartRequest::Help, "", ""}},
    };
    for (const Case& c : cases) {
        const CommandLine line = readCommandLine(c.arguments, TOOLKIT);
        EXPECT_EQ(line.request, c.expected.request) << c.what;
        EXPECT_EQ(line.refused, c.expected.refused) << c.what;
        EXPECT_EQ(line.slotFile, c.expected.slotFile) << c.what;
    }
}

TEST(CommandLine, WithoutToolkitOptionsTheirNamesAreRefused) {
    const std::vector<std::string> arguments{"-platform", "xcb"};
    EXPECT_EQ(readCommandLine(arguments).request, StartRequest::Refused);
}

const CommandLineWords WORDS{
    .usage = "Usage: %1 [OPTION]",
    .about = "Twenty slots.",
    .helpOption = "show this help",
    .versionOption = "show the version",
    .fileOption = "keep the slots in FILE",
    .unknownOption = "%1: unknown option %2",
    .missingValue = "%1: %2 needs a file",
};

TEST(CommandLine, TheUsageListsEveryOptionInOneColumn) {
    EXPECT_EQ(helpText(WORDS, "harumo"),
              "Usage: harumo [OPTION]\n"
              "Twenty slots.\n"
              "\n"
              "  -h, --help       show this help\n"
              "      --version    show the version\n"
              "      --file FILE  keep the slots in FILE\n");
}

TEST(CommandLine, ARefusalNamesTheArgumentThenGivesTheUsage) {
    EXPECT_EQ(refusalText(WORDS, "harumo", "--bogus"),
              "harumo: unknown option --bogus\n\n" + helpText(WORDS, "harumo"));
    EXPECT_EQ(refusalText(WORDS, "harumo", "--file"),
              "harumo: --file needs a file\n\n" + helpText(WORDS, "harumo"));
}

TEST(CommandLine, TheVersionIsTheProgramsOwn) {
    EXPECT_EQ(versionText(), std::string{"harumo "} + HARUMO_VERSION_UNDER_TEST + "\n");
}

}  // namespace
}  // namespace harumo
