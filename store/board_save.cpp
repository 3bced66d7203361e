#include "store/board_save.h"

#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "store/fill_in.h"
#include "store/store_wording.h"

namespace harumo {

BoardSaved saveBoardAndHistory(SlotFile& file, const SlotBoard& board,
                               const std::optional<WindowPosition>& position,
                               HistoryFile& historyFile, const BoardHistory& history) {
    // Most saves the user waits for, the close's, find the history written already.
    if (historyFile.holds(history)) {
        return BoardSaved{file.saveSlots(board, position), Result::success()};
    }
    Result historySaved = Result::success();
    std::thread historySave{[&] {
        // Nothing may leave a thread by an exception: it would end the program unsaved.
        try {
            historySaved = historyFile.save(history);
        } catch (const std::exception& error) {
            historySaved = Result::failure(fillIn(storeWording().saveFailedWith, {error.what()}));
        } catch (...) {
            historySaved = Result::failure(storeWording().saveFailed);
        }
    }};
    Result slotsSaved = Result::failure(storeWording().saveFailed);
    try {
        slotsSaved = file.saveSlots(board, position);
    } catch (...) {
        historySave.join();
        throw;
    }
    historySave.join();
    return BoardSaved{std::move(slotsSaved), std::move(historySaved)};
}

}  // namespace harumo
