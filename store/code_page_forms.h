#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harumo {

// The exact form in a narrow code page of every character of the basic plane, learnt once from
// the code page's own converters, so that a text of many megabytes is turned into the code page a
// character at a time without a call to them per run. Only for a code page whose characters each
// have one or two bytes, which hold nothing beyond the basic plane.
class CodePageForms {
public:
    // From one conversion of units to the code page (ansi, whose characters leads tells apart:
    // a lead byte begins one of two bytes) and one of ansi back (back). A unit has an exact form
    // when its character comes back as itself. Nothing when the conversions do not pair a
    // character with each unit, when an ASCII unit is missing or not itself, or when U+FFFD
    // has a form (then what replaces bytes that are no UTF-8 would count as text).
    static std::optional<CodePageForms> learn(std::u16string_view units, std::string_view ansi,
                                              std::u16string_view back,
                                              const std::array<bool, 256>& leads);

    // Appends the code page bytes of utf8 to out. False, and out as it was, when a character has
    // no exact form, or the bytes are no strict UTF-8.
    bool append(std::string_view utf8, std::string& out) const;

private:
    CodePageForms() : forms_(std::size_t{1} << 16) {}

    // Per unit: the form's length (1 or 2) times 0x10000, plus its bytes, the lead byte high; 0
    // where there is none.
    std::vector<std::uint32_t> forms_;
};

}  // namespace harumo
