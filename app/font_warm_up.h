#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace harumo {

// The fonts are the longest part of a start, and nothing before the first text needs them: a
// thread of their own reads the font configuration while the display connection is made, then,
// once the application exists, lists the fonts in Qt's font database while the window is built,
// so that the first text only has to pick its faces.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // The application is made and this start goes on to show a window; without it the thread
    // ends after the configuration.
    void applicationReady();
    void wait();  // before the first text is laid out

private:
    void run();

    std::mutex mutex_;
    std::condition_variable told_;
    enum class Next { Waiting, ListFonts, End } next_ = Next::Waiting;
    std::thread thread_;  // last: it starts once the members it uses are made
};

}  // namespace harumo
