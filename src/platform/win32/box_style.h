// How a message box request becomes a Windows message box and its answer.
#pragma once

#include <cstdint>

#include "platform/message_box.h"

namespace platform {

// The MessageBoxA style: buttons, icon, task-modal for boxes with an icon, and no focus for
// boxes that must not take it. A box without icon has no style flags at all.
uint32_t WindowsBoxStyle(const BoxRequest& request);
// The button that MessageBoxA reports (0 when the box could not be shown).
BoxAnswer AnswerOfButton(int button);

}  // namespace platform
