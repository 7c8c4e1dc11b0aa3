// The corrugated board's cross-section picture: filled regions for the
// liners, the medium bands and their wavy papers.
#include "fold/board/flute_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {
namespace flute_profile_test {

// One section of the finished picture boiled down to what the tests compare; the box is the union
// of its items' boxes.
struct Region {
  std::string name;
  int16_t number = 0;
  int16_t sectionClass = 0;
  int16_t fill = 0;
  engine::BoundingBox box;
  int items = 0;
};

std::string nameOf(const engine::SectionRecord& r) {
  // The name is cut at its first space, which drops any padding. Without a space, find gives npos
  // and substr keeps the whole name.
  std::string s(r.name.begin(), r.name.end());
  return s.substr(0, s.find(' '));
}

std::vector<Region> regions(engine::ItemTreeNode* root) {
  std::vector<Region> out;
  engine::forEachSectionEntry(root, [&](engine::ItemTreeNode* node) {
    Region r;
    r.name = nameOf(*node->record);
    r.number = node->firstNumber;
    r.sectionClass = node->record->sectionClass;
    r.fill = node->record->marginMode;
    // The box is emptied first so that the union below grows from the items alone.
    engine::resetBox(&r.box);
    engine::forEachItemBelow(node, [&](const engine::Item* item) {
      engine::BoundingBox b;
      engine::itemBox(item, &b);
      engine::unionBox(b, &r.box);
      // Checked here, so each test that lists the regions also proves that their outlines hold
      // items of type 14 only.
      EXPECT_EQ(item->typeCode, 14);
      ++r.items;
    });
    out.push_back(r);
  });
  return out;
}

// The tree is kept in the fixture rather than in the test, so that it is freed even when a failed
// ASSERT leaves the test early.
class FluteProfile : public ::testing::Test {
 protected:
  void TearDown() override { engine::freeItemTree(&tree); }
  engine::EngineContext ws{engine::engineServices()};
  SceneDesign design;
  engine::ItemTreeNode* tree = nullptr;
};

TEST_F(FluteProfile, ASingleWallBoardGivesItsBandPaperAndTwoLiners) {
  EXPECT_EQ(buildFluteProfile(&ws, &design), nullptr) << "no caliper";
  design.caliper = 4.0f;
  design.fluteName = "C";
  tree = buildFluteProfile(&ws, &design);
  ASSERT_NE(tree, nullptr);
  // Worked by hand: one medium as high as the board, pitch 10; liners
  // 4 x 0.37 / 3 / 1.6 thick, the medium 1.25 / 1.6 of that.
  const float e = 4.0f * 0.37f / 3.0f / 1.6f;
  // Papers are drawn 1.6 times their thickness. With e = 0.3083 and m = 0.2409, the three papers
  // take 1.372 of the 4.0 height, and s = 0.657 is the remaining share. The band then runs from u
  // = 0.493 to g = 3.507, which is also 4.0 - 1.6 x e, so it meets the underside of the top liner.
  const float m = e * 1.25f / 1.6f;
  const float s = (4.0f - 1.6f * (2.0f * e + m)) / 4.0f;
  const float u = 1.6f * e, g = u + s * 4.0f + 1.6f * m;
  EXPECT_NEAR(design.buildUp.imageWidth, 10.0f, 1e-5f);
  EXPECT_EQ(design.buildUp.imageWidthCopy, design.buildUp.imageWidth);

  const std::vector<Region> r = regions(tree);
  ASSERT_EQ(r.size(), 4u);
  const char* names[] = {"MR0", "MW0", "L0", "L1"};
  for (size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].name, names[i]);
    // Sections are numbered in steps of 100 in drawing order: the band 100, its paper 200, the
    // liners 300 and 400.
    EXPECT_EQ(r[i].number, static_cast<int16_t>(100 * (i + 1)));
    EXPECT_GT(r[i].sectionClass, 1000);
    EXPECT_EQ(r[i].fill, 10);
  }
  EXPECT_NE(r[0].sectionClass, r[1].sectionClass) << "the band is darker than its paper";
  EXPECT_NEAR(r[0].box.ymin, u, 0.005f);
  EXPECT_NEAR(r[0].box.ymax, g, 0.005f);
  EXPECT_NEAR(r[2].box.ymax, u, 0.005f);
  EXPECT_NEAR(r[3].box.ymin, 4.0f - 1.6f * e, 0.005f);
  EXPECT_NEAR(r[3].box.ymax, 4.0f, 0.005f);
  // The paper stays inside its band and runs across the whole picture.
  EXPECT_GT(r[1].items, 4);
  EXPECT_GE(r[1].box.ymin, u - 0.005f);
  EXPECT_LE(r[1].box.ymax, g + 0.005f);
  EXPECT_NEAR(r[1].box.xmin, 0.0f, 0.005f);
  EXPECT_NEAR(r[1].box.xmax, 10.0f, 0.005f);
}

TEST_F(FluteProfile, SteepFlutesAndThinPapersOfAGivenBuildUp) {
  design.caliper = 4.0f;
  // A complete build-up is kept: a steep medium (amplitude well above 0.8
  // of the quarter pitch) is drawn with curves; a paper of 0 becomes 0.2.
  design.buildUp.liners = {{0.0f, 0x00FF00}, {0.15f, 0x0000FF}};
  // The paper and its colour come first, and the last value is the pitch. A pitch of 2 has a
  // quarter of 0.5, so flutes count as steep here above an amplitude of 0.4.
  design.buildUp.mediums = {{{0.1f, 0xFF0000}, 3.0f, 2.0f}};
  design.buildUp.repeatWidth = 2.0f;
  tree = buildFluteProfile(&ws, &design);
  ASSERT_NE(tree, nullptr);
  // The replacement thickness is written back into the design's own build-up, not just used for
  // the drawing, while the given medium stays as it was.
  EXPECT_EQ(design.buildUp.liners[0].thickness, 0.2f);
  EXPECT_EQ(design.buildUp.mediums.size(), 1u);
  EXPECT_EQ(design.buildUp.mediums[0].flutePitch, 2.0f);
  const std::vector<Region> r = regions(tree);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1].name, "MW0");
  EXPECT_NE(r[2].sectionClass, r[3].sectionClass) << "each liner in its own colour";
  // The replaced thickness of 0.2 drawn at 1.6 times gives 0.32.
  EXPECT_NEAR(r[2].box.ymax, 0.32f, 0.005f);
}

TEST(BoardBuildUp, TwoLetterFlutesGetTwoMediums) {
  SceneDesign design;
  design.caliper = 7.0f;
  design.fluteName = "BC";
  completeBoardBuildUp(&design);
  const BoardBuildUp& b = design.buildUp;
  ASSERT_EQ(b.mediums.size(), 2u);
  // The two flutes share the caliper of 7.0 as 2 to 3, giving 2.8 and 4.2. The pitch is 2.5 times
  // the height, as in the single-wall case where 4 high gave 10, so 4.2 gives 10.5.
  EXPECT_FLOAT_EQ(b.mediums[0].fluteHeight, 2.8f);
  EXPECT_FLOAT_EQ(b.mediums[1].fluteHeight, 4.2f);
  EXPECT_FLOAT_EQ(b.mediums[1].flutePitch, 10.5f);
  ASSERT_EQ(b.liners.size(), 3u);
  // The divisor is the number of papers: three liners and two mediums make 5, where the
  // single-wall board has 3. Each liner comes to about 0.324.
  EXPECT_FLOAT_EQ(b.liners[0].thickness, 7.0f * 0.37f / 5.0f / 1.6f);
  // The repeat of 21 holds exactly two pitches of 10.5, so the second medium ends the picture on a
  // whole flute.
  EXPECT_FLOAT_EQ(b.repeatWidth, 3.0f * 7.0f);
  EXPECT_EQ(b.liners[0].colour, kDefaultBoardColour);
}

}  // namespace flute_profile_test
}  // namespace
}  // namespace fold
