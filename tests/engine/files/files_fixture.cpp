/*
 * Gives each test its own scratch folder, an empty search path and page data that can be told
 * apart by number.
 */
#include "files_fixture.h"


#include "engine/files/big_endian.h"
#include "platform/search_path.h"
#include "testkit/scratch_folder.h"

namespace filestest {

void FilesTest::SetUp() {
  dir = testkit::testScratchFolder("zoreza-files-");
  platform::setSearchPath({});
}

void FilesTest::TearDown() {
  // The file layer is destroyed before the folder it worked in is deleted.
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
  // Page p starts at (p - 1) * 1024, so page 3 holds its number at byte 2048.
  for (int p = 1; p <= pages; ++p) engine::putBE32(bytes.data() + (p - 1) * 1024, p);
  return bytes;
}

}  // namespace filestest
