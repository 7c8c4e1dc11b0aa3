// LTLABEL: a leader label made as a numbered group of class 906, its
// sub-sections read back; the anchor its leader meets and the move of a
// text point between anchors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/chained_string.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/boxes.h"
#include "engine/dimensions/leader_label.h"
#include "engine/item_commands/leader_label_command.h"
#include "item_fixture.h"

namespace engine {
namespace {
namespace leader_label_command_test {

class LeaderLabelCommand : public ItemCommandTest {
 protected:
  void SetUp() override {
    ItemCommandTest::SetUp();
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(50, 0);
    load(d);
  }
  // The first section of class 906 in the view's section.
  ItemTreeNode* label() {
    ItemTreeNode* found = nullptr;
    forEachEntry(top(), [&](const SectionEntry& e) {
      if (!found && e.section && e.section->record && e.section->record->sectionClass == kLeaderLabelClass)
        found = e.section;
    });
    return found;
  }
};

TEST_F(LeaderLabelCommand, MakesALabelThatReadsBack) {
  ASSERT_EQ(run("LTLABEL 'BOX' ITEMREF 50 POSITION 10,30 TO 10,0 SIZE 5 BORDER 1 HEADSIZE 5 HEADTYPE 2 "
                "SWIDTH 0.5 FCMYK 0,100,0,0"),
            "");
  ItemTreeNode* made = label();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->record->sectionClass, 906);
  // FILL, R, A, T numbered in that order from 1.00.
  EXPECT_EQ(labelSubsection(made, "FILL")->firstNumber, 100);
  EXPECT_EQ(labelSubsection(made, "R")->firstNumber, 200);
  EXPECT_EQ(labelSubsection(made, "A")->firstNumber, 300);
  EXPECT_EQ(labelSubsection(made, "T")->firstNumber, 400);
  EXPECT_EQ(labelSubsection(made, "L"), nullptr);

  const LeaderLabelReading r = readLeaderLabel(&workspace, made);
  ASSERT_NE(r.text, nullptr);
  char content[16] = {};
  int16_t length = 0;
  unpackString(r.text->text, content, sizeof content, &length);
  EXPECT_EQ(std::string(content, size_t(length)), "BOX");
  // The text straight above the tip: the leader meets its bottom edge.
  EXPECT_EQ(r.text->justification, 7);
  ASSERT_TRUE(r.hasTip);
  EXPECT_FLOAT_EQ(r.tip.x, 10.0f);
  EXPECT_FLOAT_EQ(r.tip.y, 0.0f);
  EXPECT_EQ(r.settings.border, 1);
  EXPECT_EQ(r.settings.headSizeCode, 5);
  EXPECT_EQ(r.settings.headType, 2);
  EXPECT_FLOAT_EQ(r.settings.shaftWidth, 0.5f);
  EXPECT_TRUE(r.settings.fill);
  EXPECT_GT(r.settings.fillColour, 0);
  EXPECT_EQ(r.settings.longFlag, 0);
  EXPECT_EQ(r.settings.colour, -1);  // no CMYK: class 1000, no colour
}

TEST_F(LeaderLabelCommand, LongLabelWithAnExtensionReadsItsLength) {
  ASSERT_EQ(run("LTLABEL 'A' ITEMREF 50 POSITION 30,10 TO 0,0 LONG 1 EXTLEN 4"), "");
  const LeaderLabelReading r = readLeaderLabel(&workspace, label());
  EXPECT_EQ(r.settings.longFlag, 1);
  EXPECT_FLOAT_EQ(r.settings.extensionLength, 4.0f);
  // Text ahead of the tip along its direction: the left edge; the arrow from
  // the extension's end at the position minus 4 along x.
  EXPECT_EQ(r.text->justification, 3);
  EXPECT_EQ(labelSubsection(label(), "A")->firstNumber, 200);
}

TEST_F(LeaderLabelCommand, MissingOptionsMakeNoLabel) {
  EXPECT_EQ(run("LTLABEL 'A' POSITION 30,10 TO 0,0"), "UIDMIS");
  EXPECT_EQ(label(), nullptr);
  EXPECT_EQ(run("LTLABEL 'A' ITEMREF 50 TO 0,0"), "UIDMIS");
  ItemTreeNode* made = label();
  // The section was made before the position was found missing; it holds no
  // sub-sections.
  if (made) EXPECT_EQ(labelSubsection(made, "T"), nullptr);
}

TEST_F(LeaderLabelCommand, MovingTheTextChoosesTheAnchorAgainAndTheTipMovesAlone) {
  ASSERT_EQ(run("LTLABEL 'AB' ITEMREF 50 POSITION 10,30 TO 10,0 SIZE 5 BORDER 1 CMYK 0,0,100,0"), "");
  const LeaderLabelReading before = readLeaderLabel(&workspace, label());
  ASSERT_EQ(before.text->justification, 7);
  const float w = before.text->placement.width;
  const float h = before.text->placement.height;
  const int16_t colour = before.settings.colour;
  ASSERT_GT(colour, 0);
  // The text to the right of the tip at its height: the left edge, the
  // position moved from the bottom to the left middle of the box.
  ASSERT_TRUE(moveLeaderLabelText(&workspace, label(), {60, 0}));
  const LeaderLabelReading moved = readLeaderLabel(&workspace, label());
  ASSERT_NE(moved.text, nullptr);
  EXPECT_EQ(moved.text->justification, 3);
  EXPECT_NEAR(moved.text->placement.position.x, 60.0f - w / 2, 1e-4f);
  EXPECT_NEAR(moved.text->placement.position.y, h / 2, 1e-4f);
  EXPECT_FLOAT_EQ(moved.tip.x, 10.0f);
  EXPECT_EQ(moved.settings.border, 1);
  EXPECT_EQ(moved.settings.colour, colour);

  ASSERT_TRUE(moveLeaderLabelTip(&workspace, label(), {-5, -5}));
  const LeaderLabelReading tipped = readLeaderLabel(&workspace, label());
  EXPECT_FLOAT_EQ(tipped.tip.x, -5.0f);
  EXPECT_FLOAT_EQ(tipped.tip.y, -5.0f);
  EXPECT_FLOAT_EQ(tipped.text->placement.position.x, moved.text->placement.position.x);
  EXPECT_EQ(tipped.text->justification, 3);
}

// The select tool's picture of a label dragged by 5 along x and 20 along y:
// held by its text, by its arrow tip, or elsewhere.
TEST_F(LeaderLabelCommand, DraggingALabelByItsTextItsTipOrElsewhere) {
  ASSERT_EQ(run("LTLABEL 'AB' ITEMREF 50 POSITION 10,30 TO 10,0 SIZE 5"), "");
  ItemTreeNode* made = label();
  ASSERT_NE(made, nullptr);
  const LeaderLabelReading r = readLeaderLabel(&workspace, made);
  BoundingBox textBox;
  itemBox(r.text, &textBox);
  const Point2D inText{(textBox.xmin + textBox.xmax) / 2, (textBox.ymin + textBox.ymax) / 2};
  ItemListPtr selection(newItemOf<SectionItem>());
  selection.get()->number = made->firstNumber;
  const Point2D by{5, 20};

  // By the text: the text position moves by the drag, the leader runs from
  // the text to the unmoved tip.
  Item* preview = nullptr;
  Point2D moved;
  EXPECT_EQ(dragLeaderLabels(&workspace, top(), selection.get(), inText, inText + by, 1.0f, &preview, &moved),
            kLabelDragText);
  ItemListPtr textPicture(preview);
  EXPECT_NEAR(moved.x, 10.0f + 5, 1e-4f);
  EXPECT_NEAR(moved.y, 30.0f + 20, 1e-4f);
  bool leaderToTip = false;
  for (const Item* item = textPicture.get(); item; item = item->next)
    if (const LineItem* line = asLine(item); line && line->number == 300)
      leaderToTip = std::hypot(line->geometry.end.x - 10, line->geometry.end.y) < kPointTolerance;
  EXPECT_TRUE(leaderToTip);

  // By the tip (within the tolerance in x and y): the tips move, the rest
  // stays.
  EXPECT_EQ(dragLeaderLabels(&workspace, top(), selection.get(), {10.5f, -0.5f}, Point2D{10.5f, -0.5f} + by, 1.0f,
                             &preview, &moved),
            kLabelDragTip);
  ItemListPtr tipPicture(preview);
  EXPECT_NEAR(moved.x, 15.0f, 1e-4f);
  EXPECT_NEAR(moved.y, 20.0f, 1e-4f);
  EXPECT_NE(tipPicture.get(), nullptr);

  // Elsewhere: everything moves by the drag.
  BoundingBox before, after;
  resetBox(&before);
  resetBox(&after);
  forEachItemBelow(made, [&](const Item* item) {
    if (item->kind != ItemKind::Arrow) return;
    BoundingBox one;
    itemBox(item, &one);
    unionBox(one, &before);
  });
  EXPECT_EQ(dragLeaderLabels(&workspace, top(), selection.get(), {-40, -40}, Point2D{-40, -40} + by, 1.0f, &preview,
                             &moved),
            kLabelDragWhole);
  ItemListPtr wholePicture(preview);
  for (const Item* item = wholePicture.get(); item; item = item->next) {
    BoundingBox one;
    itemBox(item, &one);
    unionBox(one, &after);
  }
  // The picture holds the text's pieces too: its box reaches at least from
  // the moved tip to the moved text.
  EXPECT_NEAR(after.ymin, before.ymin + by.y, 0.5f);
  EXPECT_GE(after.ymax, textBox.ymax + by.y - 0.5f);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  // A selection without a label gives nothing.
  selection.get()->number = 100;
  EXPECT_EQ(dragLeaderLabels(&workspace, top(), selection.get(), inText, inText + by, 1.0f, &preview, &moved), 0);
  EXPECT_EQ(preview, nullptr);
}

// CHAnge of a selected label as the select tool asks for it.
TEST_F(LeaderLabelCommand, ChangeMovesTheTextOrOnlyTheTipOrBuildsItAgain) {
  ASSERT_EQ(run("LTLABEL 'AB' ITEMREF 50 POSITION 10,30 TO 10,0 SIZE 5 BORDER 1"), "");
  const std::string ref = std::to_string(label()->firstNumber / 100);
  const LeaderLabelReading before = readLeaderLabel(&workspace, label());
  const float w = before.text->placement.width;
  const float h = before.text->placement.height;

  ASSERT_EQ(run("CHANGE " + ref + " LEVEL 0 TO POSITION 60,0"), "");
  LeaderLabelReading now = readLeaderLabel(&workspace, label());
  ASSERT_NE(now.text, nullptr);
  EXPECT_EQ(now.text->justification, 3);
  EXPECT_NEAR(now.text->placement.position.x, 60.0f - w / 2, 1e-4f);
  EXPECT_NEAR(now.text->placement.position.y, h / 2, 1e-4f);
  EXPECT_FLOAT_EQ(now.tip.x, 10.0f);
  EXPECT_EQ(now.settings.border, 1);

  // TO wins over POSition: only the tip moves.
  const Point2D textAt = now.text->placement.position;
  ASSERT_EQ(run("CHANGE " + ref + " LEVEL 0 TO POSITION 0,90 TO -5,-5"), "");
  now = readLeaderLabel(&workspace, label());
  EXPECT_FLOAT_EQ(now.tip.x, -5.0f);
  EXPECT_FLOAT_EQ(now.tip.y, -5.0f);
  EXPECT_FLOAT_EQ(now.text->placement.position.x, textAt.x);
  EXPECT_FLOAT_EQ(now.text->placement.position.y, textAt.y);
  EXPECT_EQ(labelSubsection(label(), "R")->firstNumber, 100);

  // Neither: built again with the options over its own settings.
  ASSERT_EQ(run("CHANGE " + ref + " LEVEL 0 TO BORDER 0 LONG 1 EXTLEN 4"), "");
  now = readLeaderLabel(&workspace, label());
  EXPECT_EQ(now.settings.border, 0);
  EXPECT_EQ(now.settings.longFlag, 1);
  EXPECT_FLOAT_EQ(now.settings.extensionLength, 4.0f);
  EXPECT_EQ(labelSubsection(label(), "R"), nullptr);
  EXPECT_FLOAT_EQ(now.tip.x, -5.0f);

  // Without an item list the command walks the view's section: the label
  // among the lines is changed as one.
  ASSERT_EQ(run("CHANGE LEVEL 0 TO BORDER 1"), "");
  EXPECT_EQ(readLeaderLabel(&workspace, label()).settings.border, 1);
  EXPECT_NE(lineAt(top(), 100), nullptr);
}

TEST(LeaderLabelAnchor, ChosenByTheLeadersDirection) {
  struct Case {
    Point2D tip, point;
    float angle;
    int16_t longFlag;
    int16_t anchor;
  };
  const float quarter = 1.5707963f;
  const Case cases[] = {
      {{0, 0}, {0, 10}, 0.0f, 0, 7},     // straight above: bottom edge
      {{0, 0}, {1, 10}, 0.0f, 0, 7},     // within 10 degrees of the normal
      {{0, 0}, {5, 10}, 0.0f, 0, 3},     // not steep, text to the right: left edge
      {{0, 0}, {-5, 10}, 0.0f, 0, 5},    // not steep, text to the left: right edge
      {{0, 0}, {0, -10}, 0.0f, 0, 1},    // straight below: top edge
      {{0, 0}, {-10, 0}, 0.0f, 0, 5},    // text to the left: right edge
      {{0, 0}, {10, 0}, 0.0f, 0, 3},     // text to the right: left edge
      {{0, 0}, {0, 10}, 0.0f, 1, 3},     // long: a side edge
      {{0, 0}, {-1, 10}, 0.0f, 1, 5},    // long, text behind the tip
      {{0, 0}, {-10, 0}, quarter, 0, 7}, // text turned a quarter: its normal is -x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    EXPECT_EQ(chooseLabelAnchor(c.tip, c.point, c.angle, c.longFlag), c.anchor);
  }
}

TEST(LeaderLabelAnchor, MovingAPointBetweenAnchors) {
  struct Case {
    int16_t to, from;
    Point2D moved;
  };
  // Box 8 wide, 2 high, angle 0, the point starting at (0, 0).
  const Case cases[] = {{3, 1, {-4, -1}}, {5, 1, {4, -1}}, {7, 1, {0, -2}}, {1, 3, {4, 1}}, {5, 3, {8, 0}},
                        {7, 3, {4, -1}},  {1, 5, {-4, 1}}, {3, 5, {-8, 0}}, {7, 5, {-4, -1}}, {1, 7, {0, 2}},
                        {3, 7, {-4, 1}},  {5, 7, {4, 1}},  {5, 5, {0, 0}},  {4, 1, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
    Point2D p{0, 0};
    moveTextAnchor(c.to, c.from, 8, 2, 0.0f, p);
    EXPECT_NEAR(p.x, c.moved.x, 1e-5f);
    EXPECT_NEAR(p.y, c.moved.y, 1e-5f);
  }
  // Turned a quarter, 3 to 5 moves by the width along y.
  Point2D p{0, 0};
  moveTextAnchor(5, 3, 8, 2, 1.5707963f, p);
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.y, 8.0f, 1e-5f);
}

}  // namespace leader_label_command_test
}  // namespace
}  // namespace engine
