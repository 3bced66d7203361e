#include "window/base_pixels.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace harumo {

namespace {

// Rounded to the nearest pixel, as the system's own conversions are.
int scale(int value, int to, int from) {
    const std::int64_t product = static_cast<std::int64_t>(value) * to;
    const std::int64_t half = from / 2;
    return static_cast<int>(product >= 0 ? (product + half) / from : -((-product + half) / from));
}

bool holds(const ScreenRect& rect, WindowPosition point) {
    return point.left >= rect.left && point.left - rect.left < rect.width &&
           point.top >= rect.top && point.top - rect.top < rect.height;
}

// How far the point lies outside the rectangle, squared; 0 inside.
std::int64_t distance(const ScreenRect& rect, WindowPosition point) {
    const auto axis = [](int at, int start, int length) -> std::int64_t {
        if (at < start)
            return static_cast<std::int64_t>(start) - at;
        const std::int64_t end = static_cast<std::int64_t>(start) + length - 1;
        return at > end ? at - end : 0;
    };
    const std::int64_t dx = axis(point.left, rect.left, rect.width);
    const std::int64_t dy = axis(point.top, rect.top, rect.height);
    return dx * dx + dy * dy;
}

// The monitor whose area holds the point, or the nearest one: a window's corner may lie just off
// every monitor (its frame reaches past the edge).
template <typename Monitors, typename AreaOf>
auto nearest(const Monitors& monitors, WindowPosition point, AreaOf areaOf)
    -> decltype(&monitors.front()) {
    decltype(&monitors.front()) best = nullptr;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const auto& monitor : monitors) {
        const ScreenRect& area = areaOf(monitor);
        if (holds(area, point))
            return &monitor;
        const std::int64_t away = distance(area, point);
        if (away < bestDistance) {
            bestDistance = away;
            best = &monitor;
        }
    }
    return best;
}

}  // namespace

BasePixels::BasePixels(const std::vector<Monitor>& monitors) {
    for (const Monitor& monitor : monitors) {
        if (monitor.dpi <= 0)
            continue;  // a monitor the system could not measure is no guide
        if (!monitors_.empty() && monitor.dpi != monitors_.front().monitor.dpi)
            uniform_ = false;
        monitors_.push_back({monitor, {}});
    }
    for (Mapped& mapped : monitors_)
        mapped.base = areaToBase(mapped.monitor.area, mapped.monitor);
}

WindowPosition BasePixels::corner(const Monitor& monitor) const {
    if (uniform_)
        return {scale(monitor.area.left, POSITION_DPI, monitor.dpi),
                scale(monitor.area.top, POSITION_DPI, monitor.dpi)};
    return {monitor.area.left, monitor.area.top};
}

WindowPosition BasePixels::toBaseOn(const Monitor& monitor, WindowPosition device) const {
    const WindowPosition from = corner(monitor);
    return {from.left + scale(device.left - monitor.area.left, POSITION_DPI, monitor.dpi),
            from.top + scale(device.top - monitor.area.top, POSITION_DPI, monitor.dpi)};
}

ScreenRect BasePixels::areaToBase(const ScreenRect& device, const Monitor& monitor) const {
    const WindowPosition at = toBaseOn(monitor, {device.left, device.top});
    return {at.left, at.top, scale(device.width, POSITION_DPI, monitor.dpi),
            scale(device.height, POSITION_DPI, monitor.dpi)};
}

const BasePixels::Mapped* BasePixels::holding(WindowPosition device) const {
    return nearest(monitors_, device,
                   [](const Mapped& m) -> const ScreenRect& { return m.monitor.area; });
}

const BasePixels::Mapped* BasePixels::holdingBase(WindowPosition base) const {
    return nearest(monitors_, base, [](const Mapped& m) -> const ScreenRect& { return m.base; });
}

WindowPosition BasePixels::toBase(WindowPosition device) const {
    const Mapped* on = holding(device);
    return on == nullptr ? device : toBaseOn(on->monitor, device);
}

WindowPosition BasePixels::toDevice(WindowPosition base) const {
    const Mapped* on = holdingBase(base);
    if (on == nullptr)
        return base;
    const Monitor& monitor = on->monitor;
    const WindowPosition from = corner(monitor);
    return {monitor.area.left + scale(base.left - from.left, monitor.dpi, POSITION_DPI),
            monitor.area.top + scale(base.top - from.top, monitor.dpi, POSITION_DPI)};
}

int BasePixels::lengthToBase(int length, WindowPosition device) const {
    const Mapped* on = holding(device);
    return on == nullptr ? length : scale(length, POSITION_DPI, on->monitor.dpi);
}

std::vector<ScreenRect> BasePixels::workAreas() const {
    std::vector<ScreenRect> areas;
    areas.reserve(monitors_.size());
    for (const Mapped& mapped : monitors_)
        areas.push_back(areaToBase(mapped.monitor.work, mapped.monitor));
    return areas;
}

}  // namespace harumo
