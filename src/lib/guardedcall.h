#pragma once
// Runs a piece of work started by the user (a key, a click, an edited cell) and reports what
// it throws, so no exception travels into the toolkit's event handling: the silent abort
// ends the work quietly, any other error is shown in an error box with its message.
#include <functional>

// Returns true when `work` ran to its end.
bool GuardedCall(const std::function<void()>& work);
