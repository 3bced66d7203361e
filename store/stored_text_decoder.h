#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace harumo {

class PageWarmer;

// What a CR or LF among a stored text's bytes is: the end of the file's line that holds the text
// (the stored form has none of its own), or one more byte of a text that came another way.
enum class LineBreakBytes { EndTheText, AreText };

// Reads a slot's stored text back onto the end of a string as its bytes arrive, in one pass that
// reads each marker as what it stands for and checks that the bytes are valid UTF-8: a run of
// ASCII costs one look and one store per eight bytes, and a run of three-byte characters one per
// two of them. The text ends at the first NUL; the bytes after it are only checked. A character
// or marker cut between two pieces is held until the next one.
//
// The string is grown in small steps ahead of the writing, inside room reserved once: expected
// bytes at first (the stored bytes, when they are known: the text is never longer), and all that
// can still come, atMost, when that is not enough. Room that is never written costs no memory.
class StoredTextDecoder {
public:
    StoredTextDecoder(std::string& text, LineBreakBytes lineBreaks, std::size_t expectedBytes,
                      std::size_t atMostBytes = 0, PageWarmer* warmer = nullptr);

    // Decodes the next bytes: how many of them belong to the text, fewer than given at the CR or
    // LF that ends it. Once a byte is not UTF-8, the rest is only searched for that end.
    std::size_t take(std::string_view bytes);
    // After the last bytes: false when they were not all valid UTF-8, and the string is then as it
    // was before.
    bool finish();
    bool failed() const { return stage_ == Stage::Invalid; }

private:
    enum class Stage { Text, AfterNul, Invalid };
    static constexpr std::size_t HELD_BYTES = 8;

    std::size_t pass(const char* in, std::size_t size, std::size_t pos, std::size_t limit,
                     bool last, bool& lineEnded);
    std::size_t takeHeld(std::string_view bytes, bool& lineEnded);
    void ensureRoom(std::size_t bytes);

    std::string* text_;
    LineBreakBytes lineBreaks_;
    std::size_t start_;   // the string's size before
    std::size_t used_;    // where the text written so far ends; the string runs on a little
    std::size_t atMost_;  // room that may be needed beyond start_, or 0 when not known
    PageWarmer* warmer_;
    Stage stage_ = Stage::Text;
    std::array<char, HELD_BYTES> held_{};  // a character or marker that the last piece cut
    std::size_t heldBytes_ = 0;
};

}  // namespace harumo
