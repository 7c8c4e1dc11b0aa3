// Texts turned into outlines inside an item walk, cut by the walk's window.
#include "engine/walks/walk_text_outlines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/chained_string.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/font_metrics.h"
#include "engine/walks/item_walk.h"

namespace {
namespace walk_text_outlines_test {

using namespace engine;

TextItem* text(const char* body, float size) {
  auto* t = newItemOf<TextItem>();
  t->typeCode = 1;
  t->placement.size = size;
  t->widthScale = 1.0f;
  packStdString(body, &t->text);
  return t;
}

struct Extent {
  float xmax = -1e10f;
  int lines = 0;
  int sections = 0;
};

Extent extentOf(const Item* list) {
  Extent e;
  for (const Item* it = list; it; it = it->next) {
    if (const LineItem* l = asLine(it)) {
      ++e.lines;
      e.xmax = std::max({e.xmax, l->geometry.start.x, l->geometry.end.x});
    }
    if (it->kind == ItemKind::Section) ++e.sections;
  }
  return e;
}

// The built-in font's strokes are cut to the walk's box window one by one;
// without the clip switch, or without a box window, the text is whole.
TEST(WalkTextOutlines, BuiltInStrokesAreCutToTheWalksWindow) {
  ItemWalk* walk = newItemWalk();
  Item* whole = nullptr;
  drawTextItem(nullptr, walk, nullptr, true, text("HHHH", 10.0f), true, &whole);  // no window yet
  ItemListPtr wholeOwned(whole);
  const Extent all = extentOf(whole);
  ASSERT_GT(all.lines, 8);
  ASSERT_GT(all.xmax, 20.0f);

  setWalkWindow(BoundingBox{-100.0f, 12.0f, -100.0f, 100.0f}, walk);
  Item* unclipped = nullptr;
  drawTextItem(nullptr, walk, nullptr, true, text("HHHH", 10.0f), false, &unclipped);
  ItemListPtr unclippedOwned(unclipped);
  EXPECT_EQ(extentOf(unclipped).lines, all.lines);

  Item* cut = nullptr;
  drawTextItem(nullptr, walk, nullptr, true, text("HHHH", 10.0f), true, &cut);
  ItemListPtr cutOwned(cut);
  const Extent inside = extentOf(cut);
  EXPECT_GT(inside.lines, 0);
  EXPECT_LT(inside.lines, all.lines);
  EXPECT_LE(inside.xmax, 12.0f + 1e-3f);
  endItemWalk(&walk);
}

// A face's glyphs are fill areas: the walk's fill clipping closes a cut
// character along the window, so it stays a fill area within the window.
TEST(WalkTextOutlines, FaceGlyphsStayClosedAreasInsideTheWindow) {
  const FontMetrics* face = loadFontMetrics("TTF R", "Liberation Sans");
  ASSERT_NE(face, nullptr);
  ItemWalk* walk = newItemWalk();
  setWalkWindow(BoundingBox{-100.0f, 6.0f, -100.0f, 100.0f}, walk);
  Item* cut = nullptr;
  drawTextItem(nullptr, walk, face, false, text("OO", 10.0f), true, &cut);
  ItemListPtr owned(cut);
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(cut->kind, ItemKind::Section);
  EXPECT_EQ(static_cast<const SectionItem*>(cut)->lineType, 1000);
  float xmax = -1e10f;
  int ends = 0;
  int sections = 0;
  for (const Item* it = cut; it; it = it->next) {
    if (const LineItem* l = asLine(it)) xmax = std::max({xmax, l->geometry.start.x, l->geometry.end.x});
    if (it->kind == ItemKind::Bezier) {
      const auto* b = static_cast<const BezierItem*>(it);
      xmax = std::max({xmax, b->start.x, b->end.x});
    }
    if (it->kind == ItemKind::End) ++ends;
    if (it->kind == ItemKind::Section) ++sections;
  }
  EXPECT_LE(xmax, 6.0f + 1e-3f);
  EXPECT_GT(xmax, 5.9f);  // the cut outline is closed along the window's edge
  EXPECT_EQ(ends, sections);
  endItemWalk(&walk);
}

}  // namespace walk_text_outlines_test
}  // namespace
