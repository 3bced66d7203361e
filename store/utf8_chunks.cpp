#include "store/utf8_chunks.h"

#include <utility>

#include "store/utf8.h"

namespace harumo {

namespace {

// The front of a full run that ends before a character the run would part; a run no character
// fits into is passed on whole.
std::size_t wholeFront(std::string_view run) {
    const std::size_t whole = endOfWholeSequences(run);
    return whole > 0 ? whole : run.size();
}

}  // namespace

Utf8Chunks::Utf8Chunks(std::size_t bytes, Chunk chunk) : bytes_{bytes}, chunk_{std::move(chunk)} {
}

void Utf8Chunks::add(std::string_view piece) {
    while (!piece.empty()) {
        const std::size_t room = bytes_ - gathered_.size();
        if (piece.size() <= room) {
            gathered_ += piece;
            return;
        }
        if (gathered_.empty()) {
            const std::size_t run = wholeFront(piece.substr(0, bytes_));
            chunk_(piece.substr(0, run));
            piece.remove_prefix(run);
            continue;
        }
        gathered_ += piece.substr(0, room);
        piece.remove_prefix(room);
        const std::size_t run = wholeFront(gathered_);
        chunk_(std::string_view{gathered_}.substr(0, run));
        gathered_.erase(0, run);
    }
}

void Utf8Chunks::finish() {
    if (!gathered_.empty())
        chunk_(gathered_);
    gathered_.clear();
}

}  // namespace harumo
