// The program's own resources: its icon and version block, first in the chain.
#include <gtest/gtest.h>

#include "resources/program_resources.h"

namespace pal::res {
namespace {
namespace program_resources_test {

TEST(ProgramResources, IconAndVersionBlockOnlyAndFirstInTheChain) {
  const ResourceModule saved = resourceChain().program;
  // Starting from an empty module, whatever is counted below was put there by this one link call.
  resourceChain().program = ResourceModule{};
  ASSERT_TRUE(linkProgramResources()) << resourceChain().lastRegistrationError;
  const ResourceModule& program = resourceChain().program;
  EXPECT_EQ(program.icons.size(), 1u);
  // Fatal on failure, because the at(121) further down throws when the key is absent.
  ASSERT_TRUE(program.icons.count(121));
  EXPECT_TRUE(program.strings.empty());
  EXPECT_TRUE(program.menus.empty());
  EXPECT_TRUE(program.dialogs.empty());
  EXPECT_TRUE(program.bitmaps.empty());
  ASSERT_TRUE(program.version.present);
  const WORD version[4] = {26, 7, 0, 4092};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(program.version.fileVersion[i], version[i]);
    EXPECT_EQ(program.version.productVersion[i], version[i]);
  }
  // A library that holds an icon 121 of its own does not hide the program's.
  auto lib = std::make_unique<ResourceModule>();
  // The name is the key by which unregisterResourceLibrary takes this module out of the chain
  // again.
  lib->name = "program-test";
  lib->icons[121] = Bytes{1, 2, 3};
  resourceChain().libraries.push_back(std::move(lib));
  // Comparing addresses shows which module's entry was returned, whatever the bytes hold; the
  // lookup tries the program before the libraries.
  EXPECT_EQ(findIcon(121), &resourceChain().program.icons.at(121));
  unregisterResourceLibrary("program-test");
  resourceChain().program = saved;
}

TEST(ProgramResources, ACorruptBlobChangesNothing) {
  const ResourceModule saved = resourceChain().program;
  resourceChain().program = ResourceModule{};
  resourceChain().program.strings[7] = "kept";
  // A header with no body: the magic, format 1 and an entry count of 5, low byte first. The data
  // ends there, so the first entry cannot be read.
  const std::uint8_t bad[] = {'L', 'P', 'A', 'K', 1, 0, 0, 0, 5, 0, 0, 0};
  EXPECT_FALSE(registerProgramResources(bad, sizeof bad));
  EXPECT_FALSE(resourceChain().lastRegistrationError.empty());
  EXPECT_EQ(resourceChain().program.strings, (std::map<UINT, std::string>{{7, "kept"}}));
  EXPECT_TRUE(resourceChain().program.icons.empty());
  resourceChain().program = saved;
}

}  // namespace program_resources_test
}  // namespace
}  // namespace pal::res
