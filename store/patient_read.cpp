#include "store/patient_read.h"

#include <thread>

namespace harumo {

namespace {

constexpr int READ_ATTEMPTS = 21;
constexpr std::chrono::milliseconds READ_PAUSE{100};

}  // namespace

ReadPause sleepingPause() {
    return [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
}

FileRead readPatiently(const std::function<FileRead()>& attempt, const ReadPause& pause) {
    FileRead file = attempt();
    for (int n = 1;
         n < READ_ATTEMPTS && file.outcome == FileRead::Outcome::Failed && file.transient; ++n) {
        pause(READ_PAUSE);
        file = attempt();
    }
    return file;
}

}  // namespace harumo
