/*
 * Checks the stroke font from its packed point table up to the line and arc segments of a drawn
 * character. rowOf and glyphRows decode the table independently, so its contents can be tested
 * without drawing. strokeOf takes the drawing path: strokeTextAxes turns a style into the axes D
 * (along the text) and U (up the glyph), strokeCharacter builds a list of segment nodes, and drain
 * copies them out. Freed nodes go to a free list that outlives a single test, so its size depends
 * on what ran before.
 */
#include "engine/plot/stroke_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace stroke_font_test {

constexpr float kQuarter = 1.5707964f;

// One decoded table point. Mode 0 moves, 1 draws a line, and 2 and 3 draw an arc whose tangent is
// given at its start or end; code is that tangent's direction, 4 steps to a quarter turn (0 along
// D, 4 along U, 12 down).
struct Row {
  int x, y, mode, code;
  bool last;
};

// The first word holds y + 16 in its low 5 bits, the mode in the next 2 and the end mark in bit 7.
// The second holds x above the 4 bits of code, hence the division by 16.
Row rowOf(int n) {
  const StrokePointWords w = strokePointWords(n);
  return {static_cast<std::int16_t>(w.second) / 16, (w.first & 31) - 16, (w.first >> 5) & 3, w.second & 15,
          (w.first & 0x80) != 0};
}

// Blanks (index 0) and codes outside the table (index -1) never enter the loop and give no rows.
// The upper bound stops the walk if an end mark is absent.
std::vector<Row> glyphRows(char c) {
  std::vector<Row> rows;
  for (int n = strokeGlyphIndex(c); n >= 1 && n <= kStrokeFontPointCount; ++n) {
    rows.push_back(rowOf(n));
    if (rows.back().last) break;
  }
  return rows;
}

// Freeing a node also moves the list on to the next one, so the geometry has to be copied first.
// The caller's list ends up null.
std::vector<SegmentGeom> drain(StrokeNode*& list) {
  std::vector<SegmentGeom> out;
  while (list != nullptr) {
    out.push_back(list->geom);
    freeStrokeNode(list);
  }
  return out;
}

// Positions count from 1. With the default size of 16 one table unit is one drawing unit, so
// expected coordinates can be read straight from the glyph's rows.
std::vector<SegmentGeom> strokeOf(unsigned char code, int position, TextStyle style = {16, 0, 0}) {
  Point2D d, u;
  strokeTextAxes(style, d, u);
  StrokeNode* list = nullptr;
  strokeCharacter(code, position, {0, 0}, d, u, list);
  return drain(list);
}

TEST(StrokeFont, IndexCoversPrintableCodesWithSevenBlanks) {
  std::string blanks;
  int glyphs = 0;
  for (int code = 32; code <= 126; ++code) {
    if (strokeGlyphIndex(code) == 0) {
      blanks += static_cast<char>(code);
    } else {
      ++glyphs;
    }
  }
  EXPECT_EQ(blanks, " \\`{|}~");
  EXPECT_EQ(glyphs, 88);
  EXPECT_EQ(strokeGlyphIndex(31), -1);
  EXPECT_EQ(strokeGlyphIndex(127), -1);
  const std::vector<std::pair<char, int>> anchors = {{'A', 1}, {'E', 30}, {'O', 81}, {'*', 389}, {'_', 540}};
  for (const auto& [c, first] : anchors) EXPECT_EQ(strokeGlyphIndex(c), first) << c;
}

TEST(StrokeFont, GlyphsTileThePointTableAndStayInTheirRanges) {
  // Every point belongs to exactly one glyph, each glyph ends with the end
  // mark, and the largest glyph is '$' with 14 points and 12 segments.
  std::vector<int> owner(kStrokeFontPointCount + 1, 0);
  // Replaced only by a strictly greater count, so on a tie the lower character code would stay the
  // largest.
  int largestPoints = 0;
  char largest = 0;
  for (int code = 33; code <= 126; ++code) {
    const auto rows = glyphRows(static_cast<char>(code));
    if (strokeGlyphIndex(code) == 0) continue;
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows.back().last) << static_cast<char>(code);
    int segments = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int n = strokeGlyphIndex(code) + static_cast<int>(i);
      EXPECT_EQ(owner[static_cast<std::size_t>(n)], 0) << "point " << n;
      owner[static_cast<std::size_t>(n)] = code;
      EXPECT_GE(rows[i].y, -5);
      EXPECT_LE(rows[i].y, 15);
      EXPECT_GE(rows[i].x, 0);
      EXPECT_LE(rows[i].x, 15);
      // Moves add a point but no segment.
      if (rows[i].mode != 0) ++segments;
      if (rows[i].mode < 2) {
        EXPECT_EQ(rows[i].code, 0);
      } else {
        EXPECT_TRUE(rows[i].code % 4 == 0 || rows[i].code == 14);
      }
    }
    EXPECT_LE(segments, 12) << static_cast<char>(code);
    if (static_cast<int>(rows.size()) > largestPoints) {
      largestPoints = static_cast<int>(rows.size());
      largest = static_cast<char>(code);
    }
    if (code == '$') {
      EXPECT_EQ(segments, 12);
    }
  }
  for (int n = 1; n <= kStrokeFontPointCount; ++n) EXPECT_NE(owner[static_cast<std::size_t>(n)], 0) << n;
  EXPECT_EQ(largest, '$');
  EXPECT_EQ(largestPoints, 14);
  EXPECT_EQ(strokePointWords(551).first, 0);
}

TEST(StrokeFont, TellingRows) {
  // The six points of 'A'. The last, {182, 192}, is 128 + 32 + 22: end mark, mode 1, y = 22 - 16 =
  // 6, and x = 192 / 16 = 12.
  const StrokePointWords a[6] = {{57, 0}, {127, 96}, {89, 192}, {48, 192}, {22, 0}, {182, 192}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(strokePointWords(1 + i).first, a[i].first) << i;
    EXPECT_EQ(strokePointWords(1 + i).second, a[i].second) << i;
  }
  const auto text = [](char c) {
    std::string s;
    for (const Row& r : glyphRows(c)) {
      s += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + ")" + std::to_string(r.mode);
      if (r.mode >= 2) s += "/" + std::to_string(r.code);
      s += " ";
    }
    return s;
  };
  EXPECT_EQ(text('E'), "(12,0)0 (0,0)1 (0,15)1 (12,15)1 (0,8)0 (9,8)1 ");
  EXPECT_EQ(text('O'), "(0,6)0 (6,0)2/12 (12,6)3/4 (12,9)1 (6,15)2/4 (0,9)3/12 (0,6)1 ");
  EXPECT_EQ(text('*'), "(2,6)0 (8,6)1 (7,9)0 (3,3)1 (3,9)0 (7,3)1 ");
  EXPECT_EQ(text('_'), "(0,-2)0 (15,-2)1 ");
  // A single point is enough: the pen starts each glyph at the cell origin, so no move is needed
  // first.
  EXPECT_EQ(text('/'), "(12,15)1 ");
}

TEST(StrokeFont, TextAxes) {
  Point2D d, u;
  strokeTextAxes({16, 0, 0}, d, u);
  EXPECT_FLOAT_EQ(d.x, 16);
  EXPECT_FLOAT_EQ(d.y, 0);
  EXPECT_FLOAT_EQ(u.x, 0);
  EXPECT_FLOAT_EQ(u.y, 16);
  // A quarter turn sends D up and U to the left, so U stays counterclockwise of D.
  strokeTextAxes({2, kQuarter, 0}, d, u);
  EXPECT_NEAR(d.x, 0, 1e-6);
  EXPECT_NEAR(d.y, 2, 1e-6);
  EXPECT_NEAR(u.x, -2, 1e-6);
  EXPECT_NEAR(u.y, 0, 1e-6);
  // A slant leans U along D while its part across D stays |D|.
  strokeTextAxes({10, 0, 0.5f}, d, u);
  EXPECT_NEAR(u.x, 10 * std::tan(0.5), testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(u.y, 10);
}

TEST(StrokeFont, FirstStrokeOfAStartsAtTheCellOriginAndCellsFollowThePitch) {
  const auto a1 = strokeOf('A', 1);
  ASSERT_EQ(a1.size(), 5u);  // one move, five segments drawn
  EXPECT_FLOAT_EQ(a1[0].start.x, 0);
  EXPECT_FLOAT_EQ(a1[0].start.y, 0);
  EXPECT_FLOAT_EQ(a1[0].end.y, 9);
  // A radius of -1 marks a straight segment.
  EXPECT_FLOAT_EQ(a1[0].radius, -1);
  EXPECT_FLOAT_EQ(a1[0].length, 9);
  const auto a3 = strokeOf('A', 3);
  EXPECT_FLOAT_EQ(a3[0].start.x, 32);
  // The third cell starts at 2 * 16 = 32, and the last point of 'A' has x = 12, giving 44.
  EXPECT_FLOAT_EQ(a3[4].end.x, 44);
  EXPECT_FLOAT_EQ(a3[4].end.y, 6);
}

TEST(StrokeFont, ArcsByTangentMode) {
  const auto a = strokeOf('A', 1);
  // Mode 3: from (0,9) up to (6,15), tangent given at the end: clockwise.
  EXPECT_FLOAT_EQ(a[1].start.x, 0);
  EXPECT_FLOAT_EQ(a[1].start.y, 9);
  EXPECT_FLOAT_EQ(a[1].end.x, 6);
  EXPECT_FLOAT_EQ(a[1].end.y, 15);
  EXPECT_NEAR(a[1].centre.x, 6, testkit::kRoundingTolerance);
  EXPECT_NEAR(a[1].centre.y, 9, testkit::kRoundingTolerance);
  EXPECT_NEAR(a[1].radius, 6, testkit::kRoundingTolerance);
  // Clockwise sweeps are negative, while the length stays positive: 6 * 1.5708, about 9.42.
  EXPECT_NEAR(a[1].sweep, -kQuarter, testkit::kRoundingTolerance);
  EXPECT_NEAR(a[1].length, 6 * kQuarter, testkit::kComputedTolerance);
  // Mode 2: from (6,15) down to (12,9), tangent given at the start: clockwise.
  EXPECT_NEAR(a[2].sweep, -kQuarter, testkit::kRoundingTolerance);
  const auto o = strokeOf('O', 1);
  // 'O' starts with a move, then (0,6) to (6,0) heading down: counterclockwise.
  EXPECT_FLOAT_EQ(o[0].start.y, 6);
  EXPECT_NEAR(o[0].centre.x, 6, testkit::kRoundingTolerance);
  EXPECT_NEAR(o[0].centre.y, 6, testkit::kRoundingTolerance);
  EXPECT_NEAR(o[0].sweep, kQuarter, testkit::kRoundingTolerance);
  EXPECT_NEAR(o[1].sweep, kQuarter, testkit::kRoundingTolerance);  // mode 3 to (12,6) heading up
  // A chord along its tangent is a straight line.
  const SegmentGeom flat = strokeArcSegment({0, 0}, {5, 0}, 2, 0, {1, 0}, {0, 1});
  EXPECT_FLOAT_EQ(flat.radius, -1);
  EXPECT_FLOAT_EQ(flat.length, 5);
  // Code 4 points along U, the direction of this chord, so the end tangent gives a line just as
  // the start tangent does above.
  const SegmentGeom flatEnd = strokeArcSegment({0, 0}, {0, 5}, 3, 4, {1, 0}, {0, 1});
  EXPECT_FLOAT_EQ(flatEnd.radius, -1);
  EXPECT_FLOAT_EQ(flatEnd.start.y, 0);
  EXPECT_FLOAT_EQ(flatEnd.end.y, 5);
}

TEST(StrokeFont, BlanksAndSubstitutes) {
  for (unsigned char c : std::string(" \\`{|}~")) EXPECT_TRUE(strokeOf(c, 2).empty()) << c;
  const auto star = strokeOf('*', 1);
  ASSERT_EQ(star.size(), 3u);
  // These codes have no place in the index (-1) and are drawn as '*', unlike blanks (0), which
  // draw nothing. The unsigned type keeps 200 from turning negative.
  for (unsigned char c :
       {static_cast<unsigned char>('\t'), static_cast<unsigned char>(127), static_cast<unsigned char>(200)}) {
    const auto s = strokeOf(c, 1);
    ASSERT_EQ(s.size(), star.size()) << int(c);
    for (std::size_t i = 0; i < s.size(); ++i) {
      EXPECT_FLOAT_EQ(s[i].start.x, star[i].start.x);
      EXPECT_FLOAT_EQ(s[i].end.y, star[i].end.y);
    }
  }
}

TEST(StrokeFont, SlantShearsGlyphsWithoutChangingThePitch) {
  const auto upright = strokeOf('E', 2);
  const auto slanted = strokeOf('E', 2, {16, 0, 0.25f});
  ASSERT_EQ(upright.size(), slanted.size());
  // (0,15) of the second cell: x moves by 15 * tan(slant), y stays.
  EXPECT_FLOAT_EQ(upright[1].end.x, 16);
  // Only U leans, and cells advance along D, so the shear grows with height: 16 + 15 * 0.2553 is
  // about 19.83 at the top and still 16 on the baseline.
  EXPECT_NEAR(slanted[1].end.x, 16 + 15 * std::tan(0.25), testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(slanted[1].end.y, 15);
  EXPECT_FLOAT_EQ(slanted[0].end.x, 16);  // the baseline point keeps its place
}

TEST(StrokeFont, NodesAreReusedFromTheFreeList) {
  Point2D d, u;
  strokeTextAxes({16, 0, 0}, d, u);
  StrokeNode* list = nullptr;
  // '$' has the most segments of all glyphs, 12, so once it is drained the free list can supply
  // any other character.
  strokeCharacter('$', 1, {0, 0}, d, u, list);
  drain(list);
  const int warm = strokeFreeListSize();
  EXPECT_GE(warm, 12);
  for (int i = 0; i < 50; ++i) {
    strokeCharacter(static_cast<unsigned char>('A' + i % 26), i + 1, {0, 0}, d, u, list);
    drain(list);
  }
  // An unchanged size shows both that no new node was needed and that each one came back.
  EXPECT_EQ(strokeFreeListSize(), warm);
  // A list still holding nodes is emptied before the next character.
  strokeCharacter('E', 1, {0, 0}, d, u, list);
  // A blank adds no nodes of its own, so a null list can only mean that the nodes of 'E' were
  // released by this call.
  strokeCharacter(' ', 2, {0, 0}, d, u, list);
  EXPECT_EQ(list, nullptr);
}

}  // namespace stroke_font_test
}  // namespace
}  // namespace engine
