#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "store/file_io.h"
#include "store/line_splitter.h"
#include "store/result.h"
#include "store/utf16.h"

namespace harumo {

// The lines of a file read piece by piece, whatever its encoding: a byte order mark is taken off
// and told to onMark before any line, UTF-16 is turned into UTF-8, other bytes pass as they are.
class TextFileReader : public FilePieces {
public:
    using OnMark = std::function<void(TextEncoding encoding, std::string_view mark)>;
    explicit TextFileReader(LineSink& sink, OnMark onMark = {});

    std::span<char> room() override;
    void filled(std::size_t bytes) override;
    void expect(std::uint64_t fileBytes) override { lines_.expect(fileBytes); }
    bool wantsMore() const override { return lines_.wantsMore(); }
    void finish();  // after the last piece

    TextEncoding encoding() const { return encoding_; }
    std::string_view oddByte() const { return decoder_.oddByte(); }  // UTF-16 without its pair

private:
    void start(std::string_view head);

    LineSplitter lines_;
    OnMark onMark_;
    bool started_ = false;
    TextEncoding encoding_ = TextEncoding::Bytes;
    Utf16Decoder decoder_{TextEncoding::Utf16LittleEndian};
    std::string raw_;      // the file's bytes, before decoding
    std::string decoded_;  // their UTF-8
};

// Text to a file in an encoding, gathered into large writes. After a failed write it drops what
// follows, and finish() says so. A value is put in many small pieces, so the common case, bytes
// that fit in the buffer, costs one copy and no call.
class TextFileWriter {
public:
    static constexpr std::size_t BUFFER_BYTES = std::size_t{1} << 20;

    explicit TextFileWriter(const ByteSink& sink);

    void start(TextEncoding encoding, std::string_view mark);  // before the first put
    // As it stands in a file of bytes.
    void put(std::string_view utf8) {
        if (encoding_ == TextEncoding::Bytes) {
            putBytes(utf8);
        } else {
            putEncoded(utf8);
        }
    }
    // As they stand in any file.
    void putBytes(std::string_view bytes) {
        if (bytes.size() <= BUFFER_BYTES - used_) {
            std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        } else {
            putLarge(bytes);
        }
    }
    bool finish();  // false when a write failed

private:
    void putEncoded(std::string_view utf8);
    void putLarge(std::string_view bytes);
    void flush();

    const ByteSink* sink_;
    TextEncoding encoding_ = TextEncoding::Bytes;
    Utf16Encoder encoder_{TextEncoding::Utf16LittleEndian};
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::string encoded_;
    bool failed_ = false;
};

}  // namespace harumo
