#pragma once

#include <string>

namespace harumo {

// The words of every reason a failure gives, in the user's language: the questions and notes
// that show a reason are translated, so the reason must be too. %1 is the file or folder, %2 the
// system's account of the error, in the words below where the program has them. English unless the
// program sets a translation at start.
struct StoreWording {
    // Reading the slot file.
    std::string cannotOpen = "cannot open %1: %2";
    std::string cannotExamine = "cannot examine %1: %2";
    std::string cannotRead = "cannot read %1: %2";
    std::string isFolder = "%1 is a folder, not a file";
    std::string notRegularFile = "%1 is not a regular file";
    std::string noMemoryToRead = "not enough memory to read %1";
    // Saving it.
    std::string readOnly = "%1 is read-only";
    std::string folderGone = "the folder %1 no longer exists";
    std::string cannotCreate = "cannot create %1: %2";
    std::string cannotWrite = "cannot write %1: %2";
    std::string cannotSetPermissions = "cannot set the permissions of %1: %2";
    std::string cannotFlush = "cannot flush %1: %2";
    std::string cannotReplace = "cannot replace %1: %2";
    std::string cannotFollowLink = "cannot follow the link %1: %2";
    std::string cannotCreateFolder = "cannot create the folder %1: %2";
    std::string noMemoryToSave = "not enough memory to save the slots to %1";
    // Shown after "not saved to %1": it names neither again. %2: why the file could not be read.
    std::string notReplacingUnread =
        "the file could not be read at start and is left as it was: %2";
    // The same for a file that another program changed while this one ran.
    std::string notReplacingChanged =
        "the file was changed by another program and could not be read, so it is left as it "
        "was: %2";
    std::string saveFailed = "the save failed";
    std::string saveFailedWith = "the save failed: %1";  // %1: what the failure said
    // What a save leaves behind, cleared at start.
    std::string cannotListFolder = "cannot list the folder %1: %2";
    std::string cannotRemove = "cannot remove %1: %2";
    // A second start on the same slot file; %2 of the second is why, often the system's account.
    std::string instanceSilent = "the harumo running on %1 does not answer";
    std::string instanceUnguarded =
        "harumo cannot make sure that it runs only once on %1, so this start ends: %2";
    std::string nameHeldByStranger = "another user's program holds its name";
    // A save that would replace a version of the file that another program wrote unseen.
    std::string changedOutside = "another program changed %1 since it was last read";
    // The system's account of the errors met most, in words of the program's own (%2 above).
    std::string errorNoSuchFile = "no such file or folder";
    std::string errorNotAFolder = "a part of the path is not a folder";
    std::string errorIsFolder = "it is a folder";
    std::string errorAccessDenied = "permission denied";
    std::string errorDiskFull = "the disk is full";
    std::string errorReadOnlyDisk = "the disk is read-only";
    std::string errorNameTooLong = "the name is too long";
    std::string errorInUse = "another program is using the file";

    bool operator==(const StoreWording&) const = default;
};

// Set once at start, before any other thread runs: saves in the background read it.
void setStoreWording(StoreWording wording);
const StoreWording& storeWording();

}  // namespace harumo
