// In builds with AddressSanitizer, frees the font caches of Cairo and fontconfig when the
// process exits, so that the leak check reports only leaks of our own. In other builds it does
// nothing: a plug-in must not tear down libraries that its host still uses.
#pragma once

namespace gui_leak_check {

// Arranges the clean-up at exit (once); called wherever drawing may load fonts.
void ArmFontCleanup();

}  // namespace gui_leak_check
