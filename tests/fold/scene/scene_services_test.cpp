// Designs and work entries added once, and item references in their normal
// form.
#include "fold/scene/scene_services.h"

#include <gtest/gtest.h>

#include <array>

#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {
namespace scene_services_test {

// Checks lists of fixed size that take each pointer once, and the rewriting of item references.
// Adding returns 1 for a new entry and 0 for one already held; the search comes before the room
// check, so a full list still accepts a repeat and throws only for something new.
TEST(SceneServices, DesignsAndWorkEntriesAreAddedOnce) {
  DesignListPtr a(newDesign3D()), b(newDesign3D());
  std::array<SceneDesign*, 2> designs{};
  int32_t count = 0;
  EXPECT_EQ(addUniqueDesign(a.get(), designs, &count), 1);
  EXPECT_EQ(addUniqueDesign(a.get(), designs, &count), 0);
  EXPECT_EQ(addUniqueDesign(b.get(), designs, &count), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(designs[1], b.get());
  EXPECT_EQ(addUniqueDesign(b.get(), designs, &count), 0);  // present: no room needed
  DesignListPtr c(newDesign3D());
  // A full list throws instead of dropping the design, and the count stays at 2.
  EXPECT_THROW(addUniqueDesign(c.get(), designs, &count), FoldFault);  // full
  EXPECT_EQ(count, 2);

  int x = 0, y = 0;
  void* entries[1] = {};
  // Room for one entry and none used yet, so the second distinct pointer is already too many.
  WorkEntryList list{entries, 1, 0};
  EXPECT_EQ(addUniqueWorkEntry(&x, &list), 1);
  EXPECT_EQ(addUniqueWorkEntry(&x, &list), 0);
  EXPECT_THROW(addUniqueWorkEntry(&y, &list), FoldFault);
  EXPECT_EQ(list.count, 1);
}

TEST(SceneServices, ItemReferencesGetTwoDecimalsAndLoseALeadingColon) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"(D1,12)", "(D1,12.00)"},   {"(D1,12.50)", "(D1,12.50)"}, {"(:D1:FACE2,7)", "(D1:FACE2,7.00)"},
      {"(:D2,3.25)", "(D2,3.25)"}, {".(D1,4)", ".(D1,4.00)"},    {"", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    normaliseItemRef(&text);
    EXPECT_EQ(text, c.out) << c.in;
  }
  std::string longText(600, 'x');
  // Text with no reference in it is still held to the length limit.
  normaliseItemRef(&longText);
  EXPECT_LE(longText.size(), kMaxItemRefLength);
}

}  // namespace scene_services_test
}  // namespace
}  // namespace fold
