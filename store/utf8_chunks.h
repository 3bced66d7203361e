#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace harumo {

// UTF-8 handed in pieces, passed on in runs of at most a given size that each end between two
// characters: for a conversion that must see whole characters, but had better not see the whole
// of a large text at once. Small pieces are gathered; a large one is cut where it lies.
class Utf8Chunks {
public:
    using Chunk = std::function<void(std::string_view)>;
    Utf8Chunks(std::size_t bytes, Chunk chunk);

    void add(std::string_view piece);
    void finish();  // passes on what is left

private:
    std::size_t bytes_;
    Chunk chunk_;
    std::string gathered_;
};

}  // namespace harumo
