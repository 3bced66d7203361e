#pragma once

#include <string>
#include <string_view>

namespace harumo {

// encodeLineBreaks into the end of out, so that a value can be built without another copy.
void appendEncodedLineBreaks(std::string& out, std::string_view text);

}  // namespace harumo
