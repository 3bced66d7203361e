#pragma once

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
    // fromUtf8 onto the end of out. A codec that stores UTF-8 as it is overrides this with a plain
    // append, which spares a string of every value at each save.
    virtual void appendFromUtf8(std::string& out, std::string_view utf8) const {
        out += fromUtf8(utf8);
    }
    // Whether fromUtf8 gives utf8 back as it is, as every code page does for ASCII: a large
    // value may then go to the file a piece at a time, without a copy of the whole of it.
    virtual bool keepsAsItIs(std::string_view /*utf8*/) const { return false; }
};

// The codec of this build: on Linux, Shift_JIS (code page 932) in, UTF-8 out; on Windows, the
// system's ANSI code page both ways, with UTF-8 for what that code page cannot hold.
const NarrowCodec& platformCodec();

}  // namespace harumo
