// What both editor hosts of `z8host show` (X11 and Windows) share: their options and the
// editor's size as the plug-in reports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PluginInstance;

struct ShowOptions {
  std::string module;
  int64_t program = -1;    // -1: the program the plug-in starts with
  std::string screenshot;  // empty: no screenshot, the window stays until it is closed
  bool small = false;
};

// False with *error for anything but one MODULE and the options of the verb.
bool ParseShowOptions(const std::vector<std::string>& args, ShowOptions* show, std::string* error);

struct EditorSize {
  int32_t width = 0, height = 0;
};

// The editor's rectangle from effEditGetRect; 0 x 0 when the plug-in gives none.
EditorSize AskRect(PluginInstance& plugin);

constexpr int kShowIdleMillis = 33;          // 30 idle calls a second
constexpr int kShowSettleTicks = 15;         // idle calls between the last resize and a screenshot
constexpr size_t kShowMaxSizeRequests = 64;  // resize requests looked at per tick at most
