#pragma once

#include <string>
#include <system_error>

namespace harumo {

// The system's account of an error, in the store's wording where the program has words for it:
// a reason shown in the user's language should not switch to English halfway. The system's own
// text stands where the program has none.
std::string systemReason(int posixError);
std::string systemReason(const std::error_code& error);
#ifdef _WIN32
std::string windowsReason(unsigned long error);
#endif

}  // namespace harumo
