#pragma once

#include <string>
#include <string_view>

namespace harumo {

// encodeLineBreaks onto the end of stored, so that a value can be built without another copy.
void appendEncodedLineBreaks(std::string& stored, std::string_view text);

}  // namespace harumo
