#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace harumo {

// The line break of a platform's own texts: LF on Linux, CR LF on Windows.
enum class PlatformBreak { Lf, CrLf };

#ifdef _WIN32
inline constexpr PlatformBreak PLATFORM_BREAK = PlatformBreak::CrLf;
#else
inline constexpr PlatformBreak PLATFORM_BREAK = PlatformBreak::Lf;
#endif

// What an edit puts into a slot: the editor's text with one line break throughout, the one the
// slot's text used most (CR LF before LF before CR when they tie), or the platform's own when it
// had none. Nothing when the editor's text is the slot's as the editor showed it, whatever line
// breaks either holds: an edit that changes nothing changes no byte.
std::optional<std::string> editResult(std::string_view original, std::string_view edited,
                                      PlatformBreak platform = PLATFORM_BREAK);

}  // namespace harumo
