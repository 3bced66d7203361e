#include "store/page_warmer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

namespace harumo {
namespace {

std::string pattern(std::size_t bytes, char seed) {
    std::string text(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        text[i] = static_cast<char>(seed + static_cast<char>(i % 251));
    return text;
}

// Pages are made ready without touching what they hold, whatever the range's ends cut.
TEST(PageWarmerTest, MakingPagesReadyKeepsWhatTheyHold) {
    const std::string expected = pattern(std::size_t{3} << 20, 'a');
    std::string buffer = expected;
    for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{4095}}) {
        static_cast<void>(makePagesReady(buffer.data() + from, buffer.size() - from - 3));
        EXPECT_EQ(buffer, expected);
    }
}

// A buffer written while the warmer runs ahead of the writing holds what was written, also when
// the writing goes on in another buffer and the first one is freed.
TEST(PageWarmerTest, WritingWhileTheWarmerRunsAheadKeepsEveryByte) {
    PageWarmer warmer;
    for (const char seed : {'a', 'k', 'x'}) {
        constexpr std::size_t ROOM = std::size_t{8} << 20;
        const auto buffer = std::make_unique_for_overwrite<char[]>(ROOM);
        const std::string expected = pattern(ROOM - 100, seed);
        for (std::size_t at = 0; at < expected.size(); at += 4096) {
            warmer.reached(buffer.get() + at, buffer.get() + ROOM);
            expected.copy(buffer.get() + at, 4096, at);
        }
        EXPECT_EQ(std::string(buffer.get(), expected.size()), expected);
    }
}

}  // namespace
}  // namespace harumo
