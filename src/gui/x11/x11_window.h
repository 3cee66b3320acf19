// The X11 backend: its own display connection, a child window of the host's window that shows
// the frame's image, events handled when the frame idles, the pointer polled with
// XQueryPointer, and X errors of our connections counted instead of ending the process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/gui_types.h"

typedef struct _XDisplay Display;

// Errors that X reported on the toolkit's own connections since the process started.
int32_t X11ErrorCount();

// Runs a pop-up menu of entries below the rectangle under (coordinates of window); answers the
// chosen index or -1.
int32_t RunX11Popup(Display* display, unsigned long window, const std::vector<std::string>& entries,
                    int32_t checked, const CRect& under);
