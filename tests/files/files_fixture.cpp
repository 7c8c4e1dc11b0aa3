/*
 * Gives each file-layer test its own temporary folder and an empty search path, and builds page
 * data whose pages can be told apart.
 */
#include "files_fixture.h"

#include <random>

#include "engine/files/big_endian.h"
#include "platform/search_path.h"

namespace filestest {

void FilesTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir = std::filesystem::temp_directory_path() /
        ("zoreza_files_" + std::to_string(std::random_device{}()) + "_" + info->test_suite_name() + "_" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  platform::setSearchPath({});
}

void FilesTest::TearDown() {
  // The file layer goes first, so that it does not outlive the folder.
  fl.reset();
  platform::setSearchPath({});
  std::filesystem::remove_all(dir);
}

std::string FilesTest::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string p = path(name);
  EXPECT_TRUE(testkit::writeFileBytes(p, bytes));
  return p;
}

std::vector<std::uint8_t> numberedPages(int pages) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pages) * 1024, 0);
  // Pages count from 1: page 3 starts at byte 2048 with the bytes 0, 0, 0, 3.
  for (int p = 1; p <= pages; ++p) engine::putBE32(bytes.data() + (p - 1) * 1024, p);
  return bytes;
}

}  // namespace filestest
