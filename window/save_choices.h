#pragma once

#include <vector>

#include "window/window_ui.h"

namespace harumo {

// The answers the close's question offers after a failed save, the first being the default.
// Another file is always among them: a file that cannot be written now may stay so, and the user
// should not have to quit without saving to be rid of the question.
std::vector<SaveFailureChoice> offeredSaveChoices(SaveRetry retry);

}  // namespace harumo
