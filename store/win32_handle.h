#pragma once

#include <windows.h>

#include <utility>

namespace harumo::win32 {

// Owns a handle of a kernel object (a file, a process, a mutex) and closes it on every way out.
// Both ways the Windows API says "no handle" (NULL, INVALID_HANDLE_VALUE) make an empty one.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle)
        : handle_{handle == INVALID_HANDLE_VALUE ? nullptr : handle} {}
    KernelHandle(KernelHandle&& other) noexcept : handle_{other.release()} {}
    KernelHandle& operator=(KernelHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.release();
        }
        return *this;
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    ~KernelHandle() { reset(); }

    explicit operator bool() const { return handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset() {
        if (handle_ != nullptr)
            CloseHandle(std::exchange(handle_, nullptr));
    }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace harumo::win32
