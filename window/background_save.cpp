#include "window/background_save.h"

#include <exception>
#include <string>
#include <utility>

#include "store/fill_in.h"
#include "store/store_wording.h"

namespace harumo {

BackgroundSave::~BackgroundSave() {
    static_cast<void>(finish());
}

void BackgroundSave::start(SlotFile& file, SlotBoard snapshot,
                           std::optional<WindowPosition> position, Finished finished) {
    static_cast<void>(finish());
    outcome_.reset();
    worker_ = std::thread{
        [this, &file, board = std::move(snapshot), position, finished = std::move(finished)] {
            // Nothing may leave a thread by an exception: it would end the program unsaved.
            try {
                outcome_ = file.saveSlots(board, position);
            } catch (const std::exception& error) {
                outcome_ = Result::failure(fillIn(storeWording().saveFailedWith, {error.what()}));
            } catch (...) {
                outcome_ = Result::failure(storeWording().saveFailed);
            }
            finished();
        }};
}

std::optional<Result> BackgroundSave::finish() {
    if (!worker_.joinable()) {
        return std::nullopt;
    }
    worker_.join();
    return std::exchange(outcome_, std::nullopt);
}

}  // namespace harumo
