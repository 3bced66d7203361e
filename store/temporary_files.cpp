#include "store/temporary_files.h"

#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "store/display_path.h"
#include "store/file_io.h"
#include "store/fill_in.h"
#include "store/store_wording.h"
#include "store/system_reason.h"

namespace harumo {

namespace {

using Native = std::filesystem::path::string_type;
using Char = std::filesystem::path::value_type;

constexpr std::size_t MAX_PROCESS_DIGITS = 10;  // 4294967295
constexpr std::size_t MAX_RANDOM_DIGITS = 16;
constexpr std::size_t RANDOM_DIGITS = 8;

Native marker() {
    const char* text = ".tmp-";
    return Native{text, text + 5};
}

Native randomPart() {
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<unsigned> digit{0, 15};
    Native out;
    for (std::size_t i = 0; i < RANDOM_DIGITS; ++i)
        out += static_cast<Char>("0123456789abcdef"[digit(random)]);
    return out;
}

bool isDecimal(Char c) {
    return c >= '0' && c <= '9';
}

bool isLowerHex(Char c) {
    return isDecimal(c) || (c >= 'a' && c <= 'f');
}

// "<pid>-<random>": pid in decimal without leading zeros, random in lower-case hexadecimal.
std::optional<ProcessId> processOfSuffix(const Native& suffix) {
    const std::size_t dash = suffix.find(static_cast<Char>('-'));
    if (dash == Native::npos || dash == 0 || dash > MAX_PROCESS_DIGITS)
        return std::nullopt;
    if (suffix[0] == '0')
        return std::nullopt;
    unsigned long long process = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (!isDecimal(suffix[i]))
            return std::nullopt;
        process = process * 10 + static_cast<unsigned>(suffix[i] - '0');
    }
    const std::size_t randomLength = suffix.size() - dash - 1;
    if (randomLength == 0 || randomLength > MAX_RANDOM_DIGITS || process > 0xFFFFFFFFull)
        return std::nullopt;
    for (std::size_t i = dash + 1; i < suffix.size(); ++i) {
        if (!isLowerHex(suffix[i]))
            return std::nullopt;
    }
    return static_cast<ProcessId>(process);
}

Result cannotList(const std::filesystem::path& target, const std::error_code& error) {
    return Result::failure(fillIn(storeWording().cannotListFolder,
                                  {displayPath(folderOf(target)), systemReason(error)}));
}

}  // namespace

std::filesystem::path temporaryPathFor(const std::filesystem::path& target, ProcessId writer) {
    const std::string process = std::to_string(writer);
    Native name = target.filename().native() + marker() + Native{process.begin(), process.end()};
    name += static_cast<Char>('-');
    name += randomPart();
    return target.parent_path() / name;
}

std::optional<ProcessId> writerOfTemporary(const std::filesystem::path& candidate,
                                           const std::filesystem::path& target) {
    const Native name = candidate.filename().native();
    const Native prefix = target.filename().native() + marker();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return processOfSuffix(name.substr(prefix.size()));
}

bool mayStillBeWriting(const std::optional<RunningProcess>& process,
                       std::chrono::system_clock::time_point lastWritten) {
    constexpr std::chrono::seconds SLACK{2};
    if (!process)
        return false;
    return !process->started || *process->started <= lastWritten + SLACK;
}

Result cannotRemoveLeftover(const std::filesystem::path& candidate, const std::string& why) {
    return Result::failure(fillIn(storeWording().cannotRemove, {displayPath(candidate), why}));
}

Result removeLeftoverTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path target = saveTarget(path);
    std::error_code error;
    std::filesystem::directory_iterator entries{folderOf(target), error};
    if (error)
        return cannotList(target, error);
    Result outcome = Result::success();
    for (; !error && entries != std::filesystem::directory_iterator{}; entries.increment(error)) {
        const std::filesystem::path& candidate = entries->path();
        const std::optional<ProcessId> writer = writerOfTemporary(candidate, target);
        if (!writer)
            continue;
        Result removed = removeLeftover(candidate, *writer);
        if (!removed && outcome.ok())
            outcome = std::move(removed);
    }
    if (error && outcome.ok()) {
        outcome = cannotList(target, error);
    }
    return outcome;
}

}  // namespace harumo
