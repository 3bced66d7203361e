#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harumo::qt {

// The forms in which X11 programs hand out text, named by the atoms of a selection's targets and
// of the type of the data that arrives. No X11 or Qt here: names and bytes in, UTF-8 out.
enum class TextForm {
    Utf8,          // UTF8_STRING, text/plain;charset=utf-8
    Utf16,         // text/plain;charset=utf-16, byte order from its BOM
    CompoundText,  // COMPOUND_TEXT: ISO 2022 with the X11 extensions
    PlainText,     // text/plain, TEXT: UTF-8 where it is valid, else Latin-1
    Latin1,        // STRING
};

// The form an atom's name stands for, as a target or as the type of arrived data; nothing when
// it names no text (INTEGER, image/png, TARGETS ...). MIME names are matched in any case.
std::optional<TextForm> textFormOf(std::string_view atomName);

// Which of an owner's targets to ask for, best first: indexes into targetNames. The forms that
// carry every character come first.
std::vector<std::size_t> textTargetsByPreference(const std::vector<std::string>& targetNames);

// Arrived bytes as UTF-8. Never fails: what cannot be decoded becomes U+FFFD. Valid UTF-8 moves
// through without being copied, so a large text costs its bytes once.
std::string utf8FromForm(TextForm form, std::string bytes);

// The other way, for STRING: UTF-8 text as Latin-1, a piece at a time, so that a large text is
// never held twice. Converts from the byte at `from` at most maxBytes (one per character; what
// Latin-1 cannot hold, and any byte that is no UTF-8, becomes "?"), and moves `from` past what it
// took; a piece never ends inside a character.
std::string latin1Piece(std::string_view utf8, std::size_t& from, std::size_t maxBytes);
// The bytes of the whole text as Latin-1.
std::size_t latin1Length(std::string_view utf8);

}  // namespace harumo::qt
