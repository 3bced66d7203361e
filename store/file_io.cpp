#include "store/file_io.h"

#include <system_error>

#include "store/display_path.h"
#include "store/fill_in.h"
#include "store/store_wording.h"

namespace harumo {

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path{"."};
}

std::optional<Result> folderGoneFailure(const std::filesystem::path& target) {
    const std::filesystem::path folder = folderOf(target);
    std::error_code ignored;
    if (std::filesystem::exists(folder, ignored))
        return std::nullopt;
    return Result::failure(fillIn(storeWording().folderGone, {displayPath(folder)}));
}

}  // namespace harumo
