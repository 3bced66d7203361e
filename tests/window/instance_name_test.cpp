#include "window/instance_name.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/temp_folder.h"

namespace harumo::testing {
namespace {

using std::filesystem::path;

// A file system where /home/me/harumo is reached through the link /opt/harumo, and date.ini in
// /home/me/old links to the file in /home/me/harumo.
std::optional<path> resolveOnTestDisk(const path& query) {
    static const std::map<path, path> existing = {
        {"/home/me/harumo", "/home/me/harumo"},
        {"/opt/harumo", "/home/me/harumo"},
        {"/home/me/harumo/date.ini", "/home/me/harumo/date.ini"},
        {"/opt/harumo/date.ini", "/home/me/harumo/date.ini"},
        {"/home/me/old", "/home/me/old"},
        {"/home/me/old/date.ini", "/home/me/harumo/date.ini"},
        {"/home/me/new", "/home/me/new"},
        {"/opt/new", "/home/me/new"},
    };
    if (const auto found = existing.find(query); found != existing.end()) {
        return found->second;
    }
    return std::nullopt;
}

TEST(InstanceName, TheSameFileByAnyRouteGivesOneCanonicalPath) {
    const struct {
        path slotFile;
        path canonical;
    } cases[] = {
        {"/home/me/harumo/date.ini", "/home/me/harumo/date.ini"},
        {"/opt/harumo/date.ini", "/home/me/harumo/date.ini"},   // a linked folder
        {"/home/me/old/date.ini", "/home/me/harumo/date.ini"},  // a linked file
        {"/opt/new/date.ini", "/home/me/new/date.ini"},         // before the first save
        {"/opt/new/data/harumo/date.ini", "/home/me/new/data/harumo/date.ini"},  // and its folders
        {"/nowhere/date.ini", "/nowhere/date.ini"},  // nothing of it exists
    };
    for (const auto& each : cases) {
        EXPECT_EQ(canonicalSlotFile(each.slotFile, resolveOnTestDisk), each.canonical)
            << each.slotFile;
    }
}

TEST(InstanceName, IsStableAndDiffersBetweenFiles) {
    const std::string name = instanceName("/home/me/harumo/date.ini");
    // Fixed across builds and platforms: a program started by an older build must still be found.
    EXPECT_EQ(name, "harumo-918b92a34adab384");
    EXPECT_NE(name, instanceName("/home/me/harumo/Date.ini"));
    EXPECT_NE(name, instanceName("/home/me/harumo2/date.ini"));
}

// Two names of one file (hard links) are one program's, as two names of one file through a link
// are; two files are two programs'.
TEST(InstanceName, TheNamesOfAHardLinkedFileShareOne) {
    TempFolder folder;
    writeBytes(folder / "date.ini", "[DATA]\r\n");
    writeBytes(folder / "own.ini", "[DATA]\r\n");
    std::filesystem::create_hard_link(folder / "date.ini", folder / "linked.ini");
    EXPECT_EQ(instanceName(folder / "date.ini"), instanceName(folder / "linked.ini"));
    EXPECT_NE(instanceName(folder / "date.ini"), instanceName(folder / "own.ini"));
}

}  // namespace
}  // namespace harumo::testing
