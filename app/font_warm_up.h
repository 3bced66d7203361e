#pragma once

#include <thread>

namespace harumo {

// Reading the font configuration is the longest single step of a start, and nothing before the
// first text needs it: it runs on a thread of its own while the display connection and the
// window are made, and the first text finds it done.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void wait();  // before the first text is laid out

private:
    std::thread thread_;
};

}  // namespace harumo
