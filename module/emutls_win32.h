// The module's own thread-local storage on Windows (emutls_win32.cpp): what DllMain gives back.
#pragma once

// Frees the calling thread's thread-local variables (the thread ends).
void FreeThreadLocals();
// Frees every thread's thread-local variables and the storage slot (the module is unloaded).
void FreeAllThreadLocals();
