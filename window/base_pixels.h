#pragma once

#include <vector>

#include "store/slot_file.h"
#include "window/window_position.h"

namespace harumo {

inline constexpr int POSITION_DPI = 96;

// A monitor as the system reports it: its whole area and the part left to windows (without the
// task bar), in the device pixels windows are placed in, and the DPI it shows them at.
struct Monitor {
    ScreenRect area;
    ScreenRect work;
    int dpi = POSITION_DPI;
};

// The slot file keeps the window's place in pixels at 96 dpi, so that a place kept at one scale
// means the same place at another. A point is converted with the DPI of the monitor that holds it,
// never with one DPI for the whole desktop: on monitors of mixed scale, one DPI for all would put
// a window kept on a 150 % monitor at two thirds of its place when it comes back.
//
// Where every monitor has the same DPI, the whole desktop is scaled by it. Where they differ, each
// monitor keeps its top-left corner and only its extent is scaled: scaling the corners too would
// let the areas of two monitors overlap, and a place in the overlap could not be taken back.
class BasePixels {
public:
    explicit BasePixels(const std::vector<Monitor>& monitors);

    WindowPosition toBase(WindowPosition device) const;
    WindowPosition toDevice(WindowPosition base) const;
    // A length from device pixels at the given point, such as the window's width at its corner.
    int lengthToBase(int length, WindowPosition device) const;
    // Every monitor's work area in base pixels.
    std::vector<ScreenRect> workAreas() const;

private:
    struct Mapped {
        Monitor monitor;
        ScreenRect base;  // its whole area in base pixels
    };
    const Mapped* holding(WindowPosition device) const;
    const Mapped* holdingBase(WindowPosition base) const;
    WindowPosition corner(const Monitor& monitor) const;
    WindowPosition toBaseOn(const Monitor& monitor, WindowPosition device) const;
    ScreenRect areaToBase(const ScreenRect& device, const Monitor& monitor) const;

    std::vector<Mapped> monitors_;
    bool uniform_ = true;
};

}  // namespace harumo
