// The output destinations' spool names, given when the application applies
// the user defaults.
#include <gtest/gtest.h>

#include "defaults/output_destination_table.h"
#include "defaults/property_groups.h"
#include "defaults/startup_app_groups.h"

namespace {
namespace output_destination_table_test {

using defaults::COutputDestinationItem;
using defaults::COutputDestinationTable;

// Builds a table of destinations with different origins and short names, registers them all at
// once and compares the short name each one ends up with. The helper returns a reference to the
// item held by the table, so the table must outlive it and the test can read the names after
// registration.
COutputDestinationItem& addDestination(COutputDestinationTable& table, const std::u16string& name, int origin,
                                       const std::u16string& shortName = {}) {
  auto& item = dynamic_cast<COutputDestinationItem&>(*table.AddItem(name));
  item.originKind = origin;
  dynamic_cast<defaults::CTextDefault&>(*item.children[COutputDestinationItem::kShortname]).valueText = shortName;
  return item;
}

TEST(OutputDestinations, EveryDestinationGetsItsSpoolName) {
  COutputDestinationTable table;
  EXPECT_EQ(table.GetName(), u"Output Destination");
  EXPECT_EQ(table.GetDisplayNameId(), 22625);
  auto& laser = addDestination(table, u"Laser", defaults::kOriginUser);
  auto& plotter = addDestination(table, u"Plotter A", defaults::kOriginShared);
  // The made name keeps what stands before the first blank: "Plotter A" gives "Plotter1.$$$", and
  // this leading blank leaves only "1.$$$".
  auto& blank = addDestination(table, u" Lead", defaults::kOriginUser);
  auto& kept = addDestination(table, u"Cutter", defaults::kOriginUser, u"CUT.SPL");
  // Unlike the user destination above, this origin does not keep its given short name: "OLD.SPL"
  // becomes "Router1.$$$".
  auto& combined = addDestination(table, u"Router", defaults::kOriginSharedThenUser, u"OLD.SPL");
  // One call on the outer table must also reach destinations in sub-tables.
  auto* folder = dynamic_cast<COutputDestinationTable*>(table.AddSubTable(u"Hall 2"));
  ASSERT_NE(folder, nullptr);
  auto& nested = addDestination(*folder, u"Press", defaults::kOriginUser);
  EXPECT_EQ(defaults::IntAt(nested, COutputDestinationItem::kBps), 9600);
  EXPECT_EQ(defaults::IntAt(nested, COutputDestinationItem::kDatabits), 8);

  table.RegisterDestinations();
  const std::pair<COutputDestinationItem*, std::u16string> expected[] = {
      {&laser, u"Laser1.$$$"}, {&plotter, u"Plotter1.$$$"}, {&blank, u"1.$$$"},
      {&kept, u"CUT.SPL"},     {&combined, u"Router1.$$$"}, {&nested, u"Press1.$$$"}};
  // The digit is 1 for every made name, so it is no running count over the table.
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_TRUE(defaults::TextAt(*expected[i].first, COutputDestinationItem::kShortname) == expected[i].second)
        << "destination " << i;
  EXPECT_EQ(table.UnregisterDestinations(), -1);
}

}  // namespace output_destination_table_test
}  // namespace
