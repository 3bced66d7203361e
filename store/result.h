#pragma once

#include <string>
#include <utility>

namespace harumo {

// What an operation that can fail hands back: success, or failure with a reason a person can read.
class [[nodiscard]] Result {
public:
    static Result success() { return Result{}; }
    static Result failure(std::string reason) { return Result{std::move(reason)}; }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& reason() const { return reason_; }

private:
    Result() = default;
    explicit Result(std::string reason) : ok_{false}, reason_{std::move(reason)} {}

    bool ok_ = true;
    std::string reason_;
};

}  // namespace harumo
