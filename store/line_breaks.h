#pragma once

#include <string>
#include <string_view>

namespace harumo {

// encodeLineBreaks onto the end of stored, so that a value can be built without another copy.
void appendEncodedLineBreaks(std::string& stored, std::string_view text);

// decodeLineBreaks onto the end of text, up to the first NUL of stored, in the same pass as a look
// at whether the whole of stored is valid UTF-8; when it is not, text is left as it was and the
// answer is false.
bool appendDecodedUtf8(std::string& text, std::string_view stored);

}  // namespace harumo
