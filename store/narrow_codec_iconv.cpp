#include <iconv.h>

#include <cerrno>
#include <string>

#include "store/narrow_codec.h"
#include "store/utf8.h"

namespace harumo {

namespace {

// Code page 932 (Shift_JIS as Japanese Windows has it) in, UTF-8 out: what a slot file carried over
// from such a system holds. This build writes UTF-8, so nothing needs converting on the way out.
class Cp932Codec final : public NarrowCodec {
public:
    std::string toUtf8(std::string_view legacy) const override {
        const iconv_t cd = ::iconv_open("UTF-8", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return replacedByteByByte(legacy);
        std::string out;
        out.reserve(legacy.size() * 3 / 2 + 4);
        char* in = const_cast<char*>(legacy.data());
        std::size_t inLeft = legacy.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* put = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t done = ::iconv(cd, &in, &inLeft, &put, &room);
            out.append(buffer, static_cast<std::size_t>(put - buffer));
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: a byte that starts no character of the code page, or a lead byte
            // at the very end. Show it and go on after it.
            out += REPLACEMENT_CHARACTER;
            ++in;
            --inLeft;
        }
        ::iconv_close(cd);
        return out;
    }

    std::string fromUtf8(std::string_view utf8) const override { return std::string{utf8}; }
    void putFromUtf8(const std::function<void(const Pieces&)>& value,
                     const Pieces& out) const override {
        value(out);
    }

private:
    // Without the converter (a libc without its modules) nothing but ASCII can be trusted.
    static std::string replacedByteByByte(std::string_view legacy) {
        std::string out;
        for (const char c : legacy) {
            if (static_cast<unsigned char>(c) < 0x80) {
                out += c;
            } else {
                out += REPLACEMENT_CHARACTER;
            }
        }
        return out;
    }
};

}  // namespace

const NarrowCodec& platformCodec() {
    static const Cp932Codec codec;
    return codec;
}

}  // namespace harumo
