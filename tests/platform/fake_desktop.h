// A desktop for the Linux box and dialog services: a display is there, PATH holds only a folder
// of its own, and the dialog programs installed into it are shell scripts that record the
// arguments of every call and give queued replies.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

class FakeDesktop {
 public:
  struct Reply {
    std::string output;
    int exitCode;
  };

  // Call n gives replies[n - 1]; calls after the last reply end with code 1 (cancelled).
  void Install(const std::string& program, const std::vector<Reply>& replies) {
    std::string script = "#!/bin/sh\nd=" + Quoted(folder.path) +
                         "\nn=1\nwhile [ -e \"$d/args$n\" ]; do n=$((n+1)); done\n"
                         "printf '%s\\0' \"$@\" > \"$d/args$n\"\ncase $n in\n";
    for (size_t i = 0; i < replies.size(); ++i)
      script += std::to_string(i + 1) + ") printf '%s' " + Quoted(replies[i].output) + "; exit " +
                std::to_string(replies[i].exitCode) + ";;\n";
    script += "esac\nexit 1\n";
    folder.WriteFile(program, script);
    std::filesystem::permissions(folder / program, std::filesystem::perms::owner_all);
  }

  int Calls() const {
    int n = 0;
    while (std::filesystem::exists(folder / ("args" + std::to_string(n + 1)))) ++n;
    return n;
  }

  // The arguments of call n (from 1), without the program name.
  std::vector<std::string> Args(int call) const {
    std::ifstream in(folder / ("args" + std::to_string(call)), std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
  }

  ScratchFolder folder;

 private:
  static std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  ScopedEnv path_{"PATH", folder.path.c_str()};
  ScopedEnv display_{"DISPLAY", ":99"};
  ScopedEnv headless_{"ZEL88_HEADLESS", nullptr};
};
