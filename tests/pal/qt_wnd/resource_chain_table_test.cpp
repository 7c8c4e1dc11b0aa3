// The framework's resource table filled from the resource chain.
#include <gtest/gtest.h>

#include "pal/qt_wnd/resource_table.h"
#include "pal/resources/resource_chain.h"

namespace {
namespace resource_chain_table_test {

// Ids 64001 and 64002 are put into a library module, the chain is copied into the global table and
// the library is unregistered before anything is checked. The entries must therefore be the
// table's own and not views into the library.
TEST(ResourceTableFromChain, CopiesByIdAndKeepsEntriesAlreadyThere) {
  pal::res::ResourceModule lib;
  lib.name = "table-test";
  lib.strings[64001] = "from the library";
  lib.strings[64002] = "library copy";
  lib.menus[64001] = {pal::res::MenuNode{"&File", 0, false, {{"&Open", 57601, false, {}}, {"", 0, true, {}}}}};
  lib.accelerators[64001] = {{pal::res::ACC_VIRTKEY | pal::res::ACC_NOINVERT | pal::res::ACC_CONTROL | pal::res::ACC_END, 'O', 57601}};
  lib.toolbars[64001].items = {57601, 0, 57603};
  // This has to stand in the table before the load, since the rule under test is that an existing
  // entry wins over the library's.
  pal::resourceTable().strings[64002] = "already there";
  pal::res::resourceChain().libraries.push_back(std::make_unique<pal::res::ResourceModule>(lib));
  pal::loadResourceTableFromChain();
  pal::res::unregisterResourceLibrary("table-test");

  auto& t = pal::resourceTable();
  EXPECT_EQ(t.strings.at(64001), "from the library");
  EXPECT_EQ(t.strings.at(64002), "already there");
  ASSERT_EQ(t.menus.at(64001).size(), 1u);
  ASSERT_EQ(t.menus.at(64001)[0].popup.size(), 2u);
  EXPECT_EQ(t.menus.at(64001)[0].popup[0].id, 57601u);
  EXPECT_TRUE(t.menus.at(64001)[0].popup[1].separator);
  ASSERT_EQ(t.accelerators.at(64001).size(), 1u);
  EXPECT_EQ(t.accelerators.at(64001)[0].fVirt, pal::FVIRTKEY | pal::FCONTROL);  // only the key flags
  EXPECT_EQ(t.accelerators.at(64001)[0].key, 'O');
  // The 0 among the library's toolbar items arrives as ID_SEPARATOR.
  EXPECT_EQ(t.toolbars.at(64001), (std::vector<pal::UINT>{57601, pal::ID_SEPARATOR, 57603}));
  // The table is shared by the whole process, so the test takes its entries out again.
  for (auto* m : {&t.strings}) { m->erase(64001); m->erase(64002); }
  t.menus.erase(64001);
  t.accelerators.erase(64001);
  t.toolbars.erase(64001);
}

}  // namespace resource_chain_table_test
}  // namespace
