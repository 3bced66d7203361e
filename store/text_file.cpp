#include "store/text_file.h"

#include <algorithm>

namespace harumo {

namespace {

// Enough to see any byte order mark; the rest of the file goes straight to the line buffer.
constexpr std::size_t HEAD_BYTES = 4096;
constexpr std::size_t PIECE_BYTES = std::size_t{1} << 20;

}  // namespace

TextFileReader::TextFileReader(LineSink& sink, OnMark onMark)
    : lines_{sink}, onMark_{std::move(onMark)} {
}

std::span<char> TextFileReader::room() {
    if (started_ && encoding_ == TextEncoding::Bytes)
        return lines_.room();
    raw_.resize(started_ ? PIECE_BYTES : HEAD_BYTES);
    return raw_;
}

void TextFileReader::start(std::string_view head) {
    started_ = true;
    const ByteOrderMark mark = byteOrderMarkOf(head);
    encoding_ = mark.encoding;
    decoder_ = Utf16Decoder{encoding_};
    if (onMark_)
        onMark_(encoding_, head.substr(0, mark.length));
    head.remove_prefix(mark.length);
    if (encoding_ == TextEncoding::Bytes) {
        lines_.append(head);
        return;
    }
    decoded_.clear();
    decoder_.decode(head, decoded_);
    lines_.append(decoded_);
}

void TextFileReader::filled(std::size_t bytes) {
    const std::string_view piece{raw_.data(), std::min(bytes, raw_.size())};
    if (!started_) {
        start(piece);
    } else if (encoding_ == TextEncoding::Bytes) {
        lines_.filled(bytes);
    } else {
        decoded_.clear();
        decoder_.decode(piece, decoded_);
        lines_.append(decoded_);
    }
}

void TextFileReader::finish() {
    if (encoding_ != TextEncoding::Bytes) {
        decoded_.clear();
        decoder_.finish(decoded_);
        lines_.append(decoded_);
    }
    lines_.finish();
}

TextFileWriter::TextFileWriter(const ByteSink& sink)
    : sink_{&sink}, buffer_{std::make_unique_for_overwrite<char[]>(BUFFER_BYTES)} {
}

void TextFileWriter::start(TextEncoding encoding, std::string_view mark) {
    encoding_ = encoding;
    encoder_ = Utf16Encoder{encoding};
    putBytes(mark);
}

void TextFileWriter::flush() {
    if (!failed_ && used_ > 0)
        failed_ = !(*sink_)({buffer_.get(), used_});
    used_ = 0;
}

void TextFileWriter::putLarge(std::string_view bytes) {
    flush();
    if (bytes.size() < BUFFER_BYTES) {
        putBytes(bytes);
    } else if (!failed_) {
        failed_ = !(*sink_)(bytes);
    }
}

void TextFileWriter::putEncoded(std::string_view utf8) {
    while (!utf8.empty()) {
        const std::string_view slice = utf8.substr(0, PIECE_BYTES);
        utf8.remove_prefix(slice.size());
        encoded_.clear();
        encoder_.encode(slice, encoded_);
        putBytes(encoded_);
    }
}

bool TextFileWriter::finish() {
    if (encoding_ != TextEncoding::Bytes) {
        encoded_.clear();
        encoder_.finish(encoded_);
        putBytes(encoded_);
    }
    flush();
    return !failed_;
}

}  // namespace harumo
