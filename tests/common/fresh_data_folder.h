// Gives the running test a data folder of its own, empty, under the build's test-tmp/LAYER/, and
// points the data folder, the resource folder and the stored settings at it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/paths.h"
#include "platform/services/stored_settings.h"

namespace gs::testing {

// An empty folder of the running test's own under test-tmp/LAYER/ (every test is its own process,
// and tests run side by side, so a folder shared by two tests would be emptied under the other).
inline std::string FreshTestFolder(std::string_view layer) {
  auto safe = [](std::string name) {
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  };
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string dir = std::string(GS_TEST_TMP) + "/" + std::string(layer) + "/" +
                    safe(info->test_suite_name()) + "." + safe(info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string UseFreshDataFolder(std::string_view layer) {
  std::string dir = FreshTestFolder(layer);
  Paths::SetDataFolder(dir);
  Paths::SetResourceFolder(GS_SOURCE_RESOURCES);
  StoredSettings::Reload();
  return dir;
}

}  // namespace gs::testing
