#include "window/background_save.h"

#include <exception>
#include <string>
#include <utility>

#include "store/board_save.h"
#include "store/fill_in.h"
#include "store/store_wording.h"

namespace harumo {

BackgroundSave::~BackgroundSave() {
    static_cast<void>(finish());
}

void BackgroundSave::start(SlotFile& file, HistoryFile& historyFile, SlotBoard snapshot,
                           BoardHistory history, std::optional<WindowPosition> position,
                           Finished finished) {
    static_cast<void>(finish());
    outcome_.reset();
    worker_ = std::thread{[this, &file, &historyFile, board = std::move(snapshot),
                           history = std::move(history), position, finished = std::move(finished)] {
        // Nothing may leave a thread by an exception: it would end the program unsaved.
        try {
            outcome_ = saveBoardAndHistory(file, board, position, historyFile, history);
        } catch (const std::exception& error) {
            outcome_ =
                BoardSaved{Result::failure(fillIn(storeWording().saveFailedWith, {error.what()})),
                           Result::success()};
        } catch (...) {
            outcome_ = BoardSaved{Result::failure(storeWording().saveFailed), Result::success()};
        }
        finished();
    }};
}

std::optional<BoardSaved> BackgroundSave::finish() {
    if (!worker_.joinable()) {
        return std::nullopt;
    }
    worker_.join();
    return std::exchange(outcome_, std::nullopt);
}

}  // namespace harumo
