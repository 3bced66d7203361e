#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace harumo {

// Puts values into a translated phrase: "%1" takes the first, "%2" the second. Translations may
// reorder the places, so the values go by number, not by position.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace harumo
