// Error handling for the toolkit's X connections: an error on one of them is counted and
// ignored; errors on other connections (the host's) go to the handler that was there before.
#pragma once

#include <cstdint>

typedef struct _XDisplay Display;

namespace x11_errors {

// Starts and ends watching a connection of ours.
void Watch(Display* display);
void Unwatch(Display* display);
// Errors counted on this connection so far (0 for one not watched).
int32_t CountFor(Display* display);

}  // namespace x11_errors
