// The controller map's file on Windows: in the install folder, whichever separator ends it, or
// beside the module.
#include <gtest/gtest.h>
#include <windows.h>

#include "plugin/controller_map.h"

TEST(WindowsControllerMapFile, FoundInTheInstallFolderOrBesideTheModule) {
  EXPECT_EQ(ControllerMapPath("C:\\Program Files\\Zel-88"),
            "C:\\Program Files\\Zel-88\\controlmap.txt");
  EXPECT_EQ(ControllerMapPath("C:\\Zel-88\\"), "C:\\Zel-88\\controlmap.txt");
  EXPECT_EQ(ControllerMapPath("C:/Zel-88/"), "C:/Zel-88/controlmap.txt");
  char module[1024];
  DWORD n = GetModuleFileNameA(nullptr, module, sizeof module);
  std::string path(module, n);
  EXPECT_EQ(ControllerMapPath(""), path.substr(0, path.find_last_of('\\')) + "\\controlmap.txt");
}
