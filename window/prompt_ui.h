#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace harumo {

enum class SaveFailureChoice { TryAgain, SaveElsewhere, QuitWithoutSaving, KeepRunning };
// The way a failed save can still succeed: again to its own file or to another one, or only to
// another one, where the file is refused for good (it could not be read at start, so it must not
// be replaced).
enum class SaveRetry { TryAgain, SaveElsewhere };
enum class LoadFailureChoice { TryAgain, GoOnEmpty };

// The questions and notes about the slot file that a load or a save that failed leads to.
class PromptUi {
public:
    // The slot file exists but could not be read at start: try again, or go on with empty slots.
    virtual LoadFailureChoice askAfterFailedLoad(std::string_view path,
                                                 std::string_view reason) = 0;
    // A save failed and a person is there to answer. Offers retry, quitting without saving and
    // keeping the program running.
    virtual SaveFailureChoice askAfterFailedSave(std::string_view path, std::string_view reason,
                                                 SaveRetry retry) = 0;
    // The standard dialog for a file to save the slots to instead; nothing when cancelled.
    virtual std::optional<std::filesystem::path> askOtherSlotFile() = 0;
    // The program is ending while one of the questions above is open: close it unanswered.
    virtual void abandonQuestion() = 0;
    // The user started the program again while one of them is open: it comes to the front, as
    // the window would, since it may have gone behind other programs' windows.
    virtual void raiseQuestion() = 0;
    // A save in the background failed: say so without a question and without stopping anyone.
    virtual void showSaveProblem(std::string_view path, std::string_view reason) = 0;
    // The slots were saved, but their history (earlier texts, Undo and Redo) was not: said the
    // same way.
    virtual void showHistoryProblem(std::string_view path, std::string_view reason) = 0;
    // A save failed where nobody can be asked (a signal, the end of the session).
    virtual void reportOnConsole(std::string_view message) = 0;

protected:
    ~PromptUi() = default;
};

}  // namespace harumo
