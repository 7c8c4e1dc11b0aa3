// The board's cross-section drawing: liners across one repeat of the
// flutes, each flute layer rising and falling once a pitch.
#include "fold/board/board_profile.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {
namespace board_profile_test {

std::vector<engine::SegmentGeom> segments(const engine::Item* list) {
  std::vector<engine::SegmentGeom> out;
  for (; list; list = list->next) out.push_back(static_cast<const engine::LineItem*>(list)->geometry);
  return out;
}

TEST(BoardProfile, LinersAndFlutesOverOneRepeat) {
  DesignListPtr design(newDesign3D());
  EXPECT_EQ(drawBoardProfile(design.get()).get(), nullptr) << "no caliper";
  design->caliper = 4.0f;
  design->fluteName = "B";  // one layer as high as the board, pitch 10
  engine::ItemListPtr profile = drawBoardProfile(design.get());
  const std::vector<engine::SegmentGeom> s = segments(profile.get());
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].start.y, 0.0f);  // the bottom liner
  EXPECT_EQ(s[0].end.x, 10.0f);
  EXPECT_EQ(s[1].end.x, 5.0f);  // up over half a pitch
  EXPECT_EQ(s[1].end.y, 4.0f);
  EXPECT_EQ(s[2].end.x, 10.0f);  // and down again
  EXPECT_EQ(s[2].end.y, 0.0f);
  EXPECT_EQ(s[3].start.y, 4.0f);  // the top liner

  design->fluteName.clear();
  design->fluteLayers = {{4.0f, 1.0f}, {6.0f, 1.0f}};  // the liners share 2 of the caliper
  profile = drawBoardProfile(design.get());
  int across = 0;
  for (const engine::SegmentGeom& g : segments(profile.get())) {
    EXPECT_LE(g.end.x, 12.0f);  // one repeat: 12
    if (g.start.y == g.end.y) ++across;
  }
  EXPECT_EQ(across, 6);  // both faces of each of the three liners
}

}  // namespace board_profile_test
}  // namespace
}  // namespace fold
