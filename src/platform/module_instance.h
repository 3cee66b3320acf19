// The instance handle of the Windows module that holds this code, stored by DllMain when the
// module is loaded. Null in a program, where Windows then answers for the program's own file.
#pragma once

namespace platform {

extern void* gInstanceHandle;

}  // namespace platform
