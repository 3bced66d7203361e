#include "window/outside_read.h"

#include <exception>
#include <utility>

#include "store/fill_in.h"
#include "store/store_wording.h"

namespace harumo {

HeldBefore heldBeforeIn(const BoardHistory& history) {
    return [&history](SlotIndex n, const std::string& text) { return history.heldBefore(n, text); };
}

OutsideRead::~OutsideRead() {
    static_cast<void>(finish());
}

OutsideTake OutsideRead::readNow(const SlotFile& file, const HistoryFile& historyFile,
                                 SlotBoard ours, const BoardHistory& history) {
    OutsideTake take{std::nullopt, std::move(ours), std::nullopt, std::nullopt};
    if (file.changedSinceSeen()) {
        take.read = file.readOutside();
        if (take.read->outcome == FileRead::Outcome::Read) {
            take.merge = mergeBoards(file.seenBoard(), take.ours, take.read->version.board,
                                     heldBeforeIn(history));
            take.repeatsLast = file.repeatsLastTakenIn(take.read->version.board);
        }
    }
    if (historyFile.changedSinceSeen()) {
        take.history = historyFile.readOutside();
    }
    return take;
}

void OutsideRead::start(const SlotFile& file, const HistoryFile& historyFile, SlotBoard ours,
                        BoardHistory history, Finished finished) {
    static_cast<void>(finish());
    worker_ = std::thread{[this, &file, &historyFile, board = std::move(ours),
                           history = std::move(history), finished = std::move(finished)] {
        // Nothing may leave a thread by an exception: it would end the program unsaved.
        try {
            taken_ = readNow(file, historyFile, board, history);
        } catch (const std::exception& error) {
            taken_ =
                OutsideTake{SlotFileRead::failed(error.what()), board, std::nullopt, std::nullopt};
        } catch (...) {
            taken_ = OutsideTake{SlotFileRead::failed(storeWording().cannotRead), board,
                                 std::nullopt, std::nullopt};
        }
        finished();
    }};
}

std::optional<OutsideTake> OutsideRead::finish() {
    if (!worker_.joinable()) {
        return std::nullopt;
    }
    worker_.join();
    return std::exchange(taken_, std::nullopt);
}

}  // namespace harumo
