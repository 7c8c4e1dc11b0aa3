#pragma once
// Files on disk in tests: a fresh folder for the running test and whole-file
// reads. Header only, so that tests of the lowest layers can use it without
// linking the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pal/file_api.h"

namespace testkit {

// An empty folder under the system's temporary folder, named after the
// prefix, the running test and this process, so that tests run in parallel
// never share one.
inline std::filesystem::path testScratchFolder(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix;
  if (info) name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
  name += std::to_string(pal::GetCurrentProcessId());
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace testkit
