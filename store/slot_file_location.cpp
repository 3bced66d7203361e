#include "store/slot_file_location.h"

namespace harumo {

std::filesystem::path slotFilePath(const std::filesystem::path& exeDir) {
    return exeDir / "date.ini";
}

}  // namespace harumo
