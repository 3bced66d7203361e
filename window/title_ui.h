#pragma once

#include <string_view>

namespace harumo {

// The window's title bar, which doubles as a hint line for the buttons.
class TitleUi {
public:
    virtual void setTitle(std::string_view title) = 0;

protected:
    ~TitleUi() = default;
};

}  // namespace harumo
