// Selects a locale with a decimal comma for the tests that check number texts are written and
// read the same whatever locale the host has set.
#pragma once

#include <stdlib.h>

#include <clocale>

#include "platform/spawn.h"
#include "platform/temp_folder.h"

// Selects a locale with a decimal comma, compiling one into the scratch folder when none is
// installed; false when that can't be done.
inline bool SelectDecimalCommaLocale(const ScratchFolder& scratch) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
  if (std::setlocale(LC_ALL, "German_Germany.1252")) return true;  // the Windows name
  auto made =
      platform::RunAndCapture({"localedef", "-i", "de_DE", "-f", "UTF-8", scratch / "de_DE.UTF-8"});
  if (!made) return false;
  setenv("LOCPATH", scratch.path.c_str(), 1);
  bool selected = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return selected;
}
