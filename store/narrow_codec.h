#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace harumo {

// The slot file's narrow character set, as seen from the program's UTF-8. Reading decides per line:
// a line that is valid UTF-8 is taken as UTF-8, any other line goes through toUtf8. Writing passes
// every value the program writes through fromUtf8.
class NarrowCodec {
public:
    virtual ~NarrowCodec() = default;
    // Bytes of a line that is not valid UTF-8, in the legacy code page, to UTF-8. Never fails:
    // what cannot be decoded becomes U+FFFD.
    virtual std::string toUtf8(std::string_view legacy) const = 0;
    // A value about to be written, from UTF-8 to the bytes stored in the file.
    virtual std::string fromUtf8(std::string_view utf8) const = 0;
    // fromUtf8 of a value that value hands out in pieces, each time it is called, with the bytes
    // handed to out in pieces too. A codec that must look at the whole value before it writes a
    // byte calls value twice, rather than keep a copy of a value of many megabytes.
    using Pieces = std::function<void(std::string_view)>;
    virtual void putFromUtf8(const std::function<void(const Pieces&)>& value,
                             const Pieces& out) const {
        std::string whole;
        value([&](std::string_view piece) { whole += piece; });
        out(fromUtf8(whole));
    }
};

// The codec of this build: on Linux, Shift_JIS (code page 932) in, UTF-8 out; on Windows, the
// system's ANSI code page both ways, with UTF-8 for what that code page cannot hold.
const NarrowCodec& platformCodec();

}  // namespace harumo
