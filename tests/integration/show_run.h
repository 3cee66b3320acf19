// Running `z8host show` (the Linux one, or the Windows one under Wine) and reading the
// screenshots it writes.
#pragma once

#include <cairo.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui/bmp_file.h"
#include "module_fixture.h"

struct ShowRun {
  int status = -1;
  std::string output;
};

inline std::string Quoted(const std::string& word) {
  return "'" + word + "'";
}

// Runs a shell command line with standard error joined to its output.
inline ShowRun RunCommand(const std::string& command) {
  ShowRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline ShowRun Show(const std::vector<std::string>& args) {
  std::string command = Quoted(BinaryPath("z8host")) + " show " + Quoted(Zel88ModulePath());
  for (const std::string& a : args) command += " " + Quoted(a);
  return RunCommand(command);
}

inline bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

inline BmpPixels ReadPng(const std::string& path) {
  BmpPixels png;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    png.width = cairo_image_surface_get_width(s);
    png.height = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width; ++x)
        png.pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(s);
  return png;
}
