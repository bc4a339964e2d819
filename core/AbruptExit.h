#pragma once
// Ending a process at once, for a stop that the work in hand does not hear
// in time (a signal during a step that never looks at its cancel flag).

namespace core {

// Removes the temporary of every AtomicFile still open, so that a stopped
// save leaves its folder as it was, and ends the process with `status`
// without unwinding: no destructor runs. A save that starts meanwhile waits
// for the end.
[[noreturn]] void exitRemovingTemporaries(int status);

} // namespace core
