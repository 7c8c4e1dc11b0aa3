// Names in formula texts: board-value names as words outside literals,
// attribute names, and the nodes of one kind in an expression tree.
#include "engine/context/formula_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {
namespace formula_names_test {

// Tests three searches over formulas: board-value names in a text, attribute names in a text, and
// nodes of one kind in an expression tree. The helper turns each match into a pair of text
// position and name index, so a whole result compares in one expectation. It also holds the
// returned count to the one stored in the matches, and hands back the ITEMREF position only when
// asked.
std::vector<std::pair<int, int>> found(const EngineContext* ws, std::string_view text, bool calls, int* ref = nullptr) {
  BoardValueMatches m;
  const int n = findBoardValueNames(ws, text, calls, m);
  EXPECT_EQ(n, m.count);
  if (ref != nullptr) *ref = m.itemRefPosition;
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < n; ++i) out.emplace_back(m.positions[static_cast<size_t>(i)], m.names[static_cast<size_t>(i)]);
  return out;
}

TEST(FormulaNames, BoardValueNamesAsWords) {
  EngineContext ws{engine::engineServices()};
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(found(&ws, "CAL*2+OG+1", false), (V{{0, 0}, {6, 2}}));
  EXPECT_EQ(found(&ws, "1:CAL", false), V{});
  EXPECT_EQ(found(&ws, "ICAL", false), V{});
  EXPECT_EQ(found(&ws, "cal+crrv", false), (V{{0, 0}, {4, 3}}));
  // The quoted CAL at 3 is skipped, so only IL, name 1, at position 8 is left.
  EXPECT_EQ(found(&ws, "X+\"CAL\"+IL*2", false), (V{{8, 1}}));
  EXPECT_EQ(found(&ws, "\"CAL+1", false), (V{{1, 0}}));  // a quote at the first position opens nothing
  EXPECT_EQ(found(nullptr, "CAL", false), V{});
  EXPECT_EQ(found(&ws, "CAL(2)+IL", true), V{});  // no canvas parts
  ws.partCount = 2;
  // With parts present, CAL(2) at 0 is passed over as a call and only the bare CAL at 7 matches.
  EXPECT_EQ(found(&ws, "CAL(2)+CAL+1", true), (V{{7, 0}}));
  int ref = 0;
  EXPECT_EQ(found(&ws, "ITEMREF(OG)", false, &ref), (V{{8, 2}}));
  EXPECT_EQ(ref, 0);
  // An ITEMREF inside quotes does not count, and -1 stands for none.
  EXPECT_EQ(found(&ws, "OG+'ITEMREF'", false, &ref), (V{{0, 2}}));
  EXPECT_EQ(ref, -1);
}

TEST(FormulaNames, AttributeNames) {
  std::array<AttributeNameRecord, kAttributeNameCount> records;
  // Linetype occurs twice but gets one record, holding its first place, 13 up to but not including
  // 21. The records do not follow text order: option starts at 0 yet comes second.
  ASSERT_EQ(findAttributeNames("option=1 and linetype=2 or linetype=3", records), 2);
  EXPECT_EQ(records[0].code, 4);
  EXPECT_STREQ(records[0].name, "linetype");
  EXPECT_EQ(records[0].start, 13);
  EXPECT_EQ(records[0].end, 21);
  EXPECT_EQ(records[1].code, 13);
  EXPECT_EQ(records[1].start, 0);
  EXPECT_EQ(findAttributeNames("LINETYPE", records), 0);
}

TEST(FormulaNames, TreeNodesOfKind) {
  ExprNode a, b, c, op, root;
  a.kind = 350;
  b.kind = 7;
  c.kind = 350;
  op.kind = 16;
  op.arguments[0] = &b;
  op.arguments[1] = &c;
  root.arguments[0] = &a;
  root.arguments[1] = &op;
  ExprNode* out[4] = {};
  int count = 0;
  // The walk goes down through op, whose own kind differs, and writes matches in argument order.
  collectTreeNodesOfKind(root, 350, out, 4, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(out[0], &a);
  EXPECT_EQ(out[1], &c);
}

}  // namespace formula_names_test
}  // namespace
}  // namespace engine
