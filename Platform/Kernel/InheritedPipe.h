// A pipe the starting program hands down, named by the number in an environment variable (the
// first-frame report of the start-up measurements and the process tests). It is taken once, at the
// start of the process before the program opens anything of its own, so that the number can only
// name what was inherited; and only a pipe or a FIFO is taken, never a file, a socket or a number
// that is not open.
#pragma once

namespace Platform
{

// The descriptor the variable names when it is an open pipe or FIFO above standard error, marked
// close-on-exec so that programs started later do not inherit it; -1 otherwise. The variable is
// removed either way, so that nothing reads it again.
int TakeInheritedPipe(const char* variable);

} // namespace Platform
