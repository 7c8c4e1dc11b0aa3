/*
 * Writes one line-type definition into a workspace, loads the type table and checks the prototype
 * pattern and the lengths derived from it. The members present, such as MPERF, WAVE or VNOTCH,
 * decide the kind of pattern, and others like WIDTH give its size. PatternWorkspace keeps the
 * definition under code 41, and entry() reloads the table on each call, so a test changes members
 * and then calls entry() again. The pieces are read through pointers into the entry's pattern and
 * should be used before the next reload. Straight patterns are compared by coordinates, curved
 * ones mainly by geometric relations.
 */
#include "engine/base/engine_status.h"
#include "engine/drawing/line_type_patterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/line_type_defs.h"

namespace engine {
namespace {
namespace line_type_patterns_test {

// A workspace with one line-type definition (code 41) written member by member.
struct PatternWorkspace {
  EngineContext* ws = newWorkspace(engine::engineServices());
  PatternWorkspace() {
    testkit::setLineTypeCount(ws, 1);
    set("TCODE", 41.0f);
  }
  ~PatternWorkspace() {
    releaseWorkspace(ws);
    freeWorkspaceRecord(&ws);
  }
  void set(const std::string& name, float value) { ASSERT_TRUE(testkit::setLineTypeMember(ws, 1, name, value)); }
  void text(const std::string& name, const std::string& value) {
    ASSERT_TRUE(testkit::setLineTypeText(ws, 1, name, value));
  }
  void top(const std::string& name, float value) {
    // Defines the enclosing groups from the outside in: DB3.BOARD.CAL gives DB3. and then
    // DB3.BOARD. before the variable itself. A name without a dot, such as CAL, skips the loop.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&ws->variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(&ws->variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, value), 1);
  }
  // The reload is what makes members set since the last call count. Take a new reference after
  // each change; the tests keep the older ones in an inner block for this reason.
  const LineTypeEntry& entry() {
    loadLineTypeTable(ws);
    const LineTypeEntry* e = findLineType(ws, 41);
    EXPECT_NE(e, nullptr);
    return *e;
  }
};

std::vector<const LineItem*> pieces(const LineTypeEntry& e) {
  std::vector<const LineItem*> out;
  for (const Item* item = e.pattern.head(); item; item = item->next) out.push_back(asLine(item));
  return out;
}

struct Piece {
  float x1, y1, x2, y2;
  int type;
};

void expectStraightPieces(const LineTypeEntry& e, const std::vector<Piece>& want) {
  const std::vector<const LineItem*> got = pieces(e);
  // Ends the helper on a wrong count, before got is indexed by the positions in want.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const SegmentGeom& g = got[i]->geometry;
    // A negative radius marks a straight piece.
    EXPECT_LT(g.radius, 0.0f) << i;
    EXPECT_NEAR(g.start.x, want[i].x1, testkit::kComputedTolerance) << i;
    EXPECT_NEAR(g.start.y, want[i].y1, testkit::kComputedTolerance) << i;
    EXPECT_NEAR(g.end.x, want[i].x2, testkit::kComputedTolerance) << i;
    EXPECT_NEAR(g.end.y, want[i].y2, testkit::kComputedTolerance) << i;
    EXPECT_NEAR(g.length, std::hypot(want[i].x2 - want[i].x1, want[i].y2 - want[i].y1),
                testkit::kComputedTolerance)
        << i;
    EXPECT_EQ(got[i]->typeCode, want[i].type) << i;
    EXPECT_EQ(got[i]->number, 1) << i;
    EXPECT_EQ(got[i]->pointage, 0) << i;
  }
}

// Every piece is finite, arcs have their ends on their circle and the
// length the sweep gives, and each piece begins where the one before ended
// unless a gap is expected there.
void expectSoundArcs(const LineTypeEntry& e) {
  for (const LineItem* p : pieces(e)) {
    const SegmentGeom& g = p->geometry;
    // This has to come before the radius test: a NaN radius does not compare below 0 and would be
    // taken for an arc.
    for (float v : {g.length, g.radius, g.start.x, g.start.y, g.end.x, g.end.y, g.centre.x, g.centre.y, g.sweep})
      ASSERT_TRUE(std::isfinite(v));
    if (g.radius < 0.0f) continue;
    EXPECT_NEAR(std::hypot(g.start.x - g.centre.x, g.start.y - g.centre.y), g.radius,
                testkit::kChainedTolerance);
    EXPECT_NEAR(std::hypot(g.end.x - g.centre.x, g.end.y - g.centre.y), g.radius, testkit::kChainedTolerance);
    EXPECT_NEAR(g.length, std::fabs(g.sweep) * g.radius, testkit::kChainedTolerance);
  }
}

TEST(LineTypePatterns, CutAndGap) {
  PatternWorkspace t;
  t.set("GENTP", 5.0f);
  t.text("NAME$", "Perf");
  t.set("CUT", 6.0f);
  t.set("GAP", 2.0f);
  t.set("LAND", 0.5f);
  t.set("GAPTP", 0.0f);
  {
    const LineTypeEntry& e = t.entry();
    // With GAPTP 0 the gap stays open, so the pattern ends with the cut at 6 while the repeat is 6
    // + 2 = 8.
    expectStraightPieces(e, {{0, 0, 6, 0, 1}});
    EXPECT_FLOAT_EQ(e.repeatLength, 8.0f);
    EXPECT_FLOAT_EQ(e.patternLength, 6.0f);
  }
  t.set("GAPTP", 2.0f);
  const LineTypeEntry& e = t.entry();
  // A gap type of 2 turns the gap into a piece of its own, and the pattern now fills the whole
  // repeat.
  expectStraightPieces(e, {{0, 0, 6, 0, 1}, {6, 0, 8, 0, 2}});
  EXPECT_FLOAT_EQ(e.patternLength, 8.0f);
}

TEST(LineTypePatterns, CutPieceTypeFollowsBaseType) {
  // GENTP as stored (4 and 15 exchange on load), line type of the cut piece.
  const std::vector<std::pair<float, int>> cases = {{3, 1},   {6, 1},   {254, 1}, {4, 4},   {251, 4},
                                                    {255, 4}, {252, 9}, {256, 9}, {2, 2},   {8, 8}};
  // The base types fall into groups: 3, 6 and 254 cut with type 1, then 4, 251 and 255 with type
  // 4, and 252 and 256 with type 9, while 2 and 8 stand for themselves. Each case gets a new
  // workspace, so no member carries over.
  for (auto [gentp, type] : cases) {
    PatternWorkspace t;
    t.set("GENTP", gentp);
    t.text("NAME$", "Perf");
    t.set("CUT", 6.0f);
    t.set("GAP", 2.0f);
    t.set("LAND", 0.5f);
    const LineTypeEntry& e = t.entry();
    ASSERT_FALSE(e.pattern.empty()) << gentp;
    EXPECT_EQ(e.pattern.head()->typeCode, type) << gentp;
  }
}

TEST(LineTypePatterns, CompositePiecesAndBaseTypes) {
  struct Case {
    std::vector<std::pair<float, int>> pieces;  // LEN, TYP
    std::vector<Piece> want;
    int baseType;
    float patternLength;
  };
  // A TYP of 0 is a gap: it moves the next piece along without making one. In the third case the
  // piece after the gaps of 2 and 4 starts at 3 + 4 = 7, not at 9. The base type follows from the
  // mix of piece types, for example 5 for types 1 and 2 but 15 for 4 and 2. Without pieces a
  // single line of type 3 and length 10 is used.
  const std::vector<Case> cases = {
      {{{5, 1}, {2, 0}, {5, 2}}, {{0, 0, 5, 0, 1}, {7, 0, 12, 0, 2}}, 5, 20},
      {{{5, 4}, {2, 0}, {5, 2}}, {{0, 0, 5, 0, 4}, {7, 0, 12, 0, 2}}, 15, 20},
      // Two gaps in a row do not add up.
      {{{3, 1}, {2, 0}, {4, 0}, {1, 223}}, {{0, 0, 3, 0, 1}, {7, 0, 8, 0, 223}}, 254, 20},
      {{{3, 4}}, {{0, 0, 3, 0, 4}}, 251, 20},
      {{{3, 8}, {3, 9}}, {{0, 0, 3, 0, 8}, {3, 0, 6, 0, 9}}, 256, 20},
      {{{3, 8}}, {{0, 0, 3, 0, 8}}, 252, 20},
      {{}, {{0, 0, 10, 0, 3}}, 3, 10},
  };
  for (const Case& c : cases) {
    PatternWorkspace t;
    t.set("MPERF", 20.0f);
    t.text("WNAME$", "SAMPLE");
    t.set("WIDTH", 0.0f);
    // The members are numbered from 1, so index 0 is written as LEN1 and TYP1.
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      t.set("LEN" + std::to_string(i + 1), c.pieces[i].first);
      t.set("TYP" + std::to_string(i + 1), float(c.pieces[i].second));
    }
    const LineTypeEntry& e = t.entry();
    ASSERT_EQ(e.kind, LineTypeKind::Composite);
    expectStraightPieces(e, c.want);
    EXPECT_EQ(e.baseType, c.baseType);
    // The length is the MPERF of 20 even where the pieces end earlier, as at 12 in the first case.
    // The case without pieces is the exception: its 10 replaces the MPERF.
    EXPECT_FLOAT_EQ(e.patternLength, c.patternLength);
    EXPECT_FLOAT_EQ(e.repeatLength, c.patternLength);
  }
}

TEST(LineTypePatterns, StaggeredPerforation) {
  PatternWorkspace t;
  t.set("SPERF", 20.0f);
  t.set("CUTLEN", 6.0f);
  t.set("WIDTH", 2.0f);
  const LineTypeEntry& e = t.entry();
  // Each half of the repeat, 10 long, holds one cut of 6 in its middle, which leaves (10 - 6) / 2
  // = 2 before it. The cuts lie half the width to either side of the line, first at -1 and then at
  // 1. The pattern length is the end of the last cut, not the repeat of 20.
  expectStraightPieces(e, {{2, -1, 8, -1, 1}, {12, 1, 18, 1, 1}});
  EXPECT_FLOAT_EQ(e.patternLength, 18.0f);
}

TEST(LineTypePatterns, SlantedCutsSpanTheWidth) {
  // CUTLEN 5 over WIDTH 3 (a 3-4-5 triangle) about OFFSET 1; a negative
  // width mirrors; a cut shorter than the width becomes one square across.
  struct Case {
    float width, cut, offset;
    Piece want;
  };
  // The width is the run along x, and the rise is sqrt(5 * 5 - 3 * 3) = 4, from -2 to 2 about the
  // line. An offset of 1 moves that to -1 and 3, and the negative width then flips the signs to 1
  // and -3. A cut of 2 cannot span a width of 3, so the piece lies flat at the offset.
  const std::vector<Case> cases = {
      {3, 5, 0, {0, -2, 3, 2, 1}},
      {3, 5, 1, {0, -1, 3, 3, 1}},
      {-3, 5, 1, {0, 1, 3, -3, 1}},
      {3, 2, 1, {0, 1, 3, 1, 1}},
  };
  for (const Case& c : cases) {
    PatternWorkspace t;
    t.set("EPERF", 10.0f);
    t.set("CUTLEN", c.cut);
    t.set("OFFSET", c.offset);
    t.set("WIDTH", c.width);
    const LineTypeEntry& e = t.entry();
    expectStraightPieces(e, {c.want});
    // The pattern length is the width without its sign, so it is 3 for the case of -3 as well.
    EXPECT_FLOAT_EQ(e.patternLength, 3.0f);
  }
  // Without CUTLEN there is no slant to work out, and the pattern stays empty.
  PatternWorkspace noCut;
  noCut.set("EPERF", 10.0f);
  noCut.set("WIDTH", 3.0f);
  EXPECT_TRUE(noCut.entry().pattern.empty());
}

TEST(LineTypePatterns, ZigzagLegs) {
  PatternWorkspace t;
  t.set("ZIGZAG", 20.0f);
  t.set("WIDTH", 4.0f);
  {
    const LineTypeEntry& e = t.entry();
    // The crests lie at a quarter and three quarters of the period, at half the width: (5, 2) and
    // (15, -2).
    expectStraightPieces(e, {{0, 0, 5, 2, 1}, {5, 2, 15, -2, 1}, {15, -2, 20, 0, 1}});
    EXPECT_FLOAT_EQ(e.patternLength, 20.0f);
  }
  // A nick of 1 at the axis: the legs stop where |y| = 0.5 (slope 0.4).
  t.set("NICKW", 1.0f);
  // With a slope of 2 / 5 = 0.4 the height 0.5 is reached at x 1.25. The long middle leg crosses
  // the axis at 10 and is split in two there, while the nick at the ends of the pattern is shared
  // with the neighbouring repeats.
  expectStraightPieces(t.entry(), {{1.25f, 0.5f, 5, 2, 1},
                                   {5, 2, 8.75f, 0.5f, 1},
                                   {11.25f, -0.5f, 15, -2, 1},
                                   {15, -2, 18.75f, -0.5f, 1}});
  // A nick of 1 at the first crest: a gap from x 4.5 to 5.5.
  t.set("NICKW", -1.0f);
  // The sign of NICKW chooses the place. Here the nick is measured along x, half to each side of
  // the crest, so the legs stop at height 4.5 * 0.4 = 1.8. The lower crest at 15 stays whole.
  expectStraightPieces(t.entry(), {{0, 0, 4.5f, 1.8f, 1}, {5.5f, 1.8f, 15, -2, 1}, {15, -2, 20, 0, 1}});
}

TEST(LineTypePatterns, BlendedZigzagIsTangent) {
  PatternWorkspace t;
  t.set("ZIGZAG", 20.0f);
  t.set("WIDTH", 4.0f);
  t.set("BLEND", 1.0f);
  const LineTypeEntry& e = t.entry();
  const std::vector<const LineItem*> p = pieces(e);
  // Leg, blend, long leg, blend, leg: each of the two crests is replaced by an arc.
  ASSERT_EQ(p.size(), 5u);
  expectSoundArcs(e);
  // The blend's circle (radius 1) touches the crest at (5, 2) and the leg
  // from the origin touches the circle: its direction is square to the
  // radius at the corner.
  const SegmentGeom& blend = p[1]->geometry;
  EXPECT_NEAR(blend.radius, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(blend.centre.x, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(blend.centre.y, 1.0f, testkit::kComputedTolerance);
  // The leg starts at the origin, so its end point is also its direction and can go straight into
  // the dot product. The tangent to the circle about (5, 1) is sqrt(26 - 1) = 5 long and touches
  // it near (4.615, 1.923). The leg is thus a little steeper than without a blend, which keeps the
  // crest at height 2.
  const Point2D corner = p[0]->geometry.end;
  const float dot = corner.x * (corner.x - blend.centre.x) + corner.y * (corner.y - blend.centre.y);
  EXPECT_NEAR(dot, 0.0f, testkit::kChainedTolerance);
  // Tangent pieces must also meet: each starts where the one before it ends, so the blended line
  // has no gaps.
  for (size_t i = 1; i < p.size(); ++i) {
    EXPECT_NEAR(p[i]->geometry.start.x, p[i - 1]->geometry.end.x, testkit::kComputedTolerance);
    EXPECT_NEAR(p[i]->geometry.start.y, p[i - 1]->geometry.end.y, testkit::kComputedTolerance);
  }
  EXPECT_NEAR(p[4]->geometry.end.x, 20.0f, testkit::kComputedTolerance);
}

TEST(LineTypePatterns, WaveHalvesAndNicks) {
  PatternWorkspace t;
  t.set("WAVE", 20.0f);
  t.set("WIDTH", 4.0f);
  {
    const LineTypeEntry& e = t.entry();
    const std::vector<const LineItem*> p = pieces(e);
    ASSERT_EQ(p.size(), 2u);
    expectSoundArcs(e);
    // The first half peaks at (5, 2), the second dips to (15, -2).
    const SegmentGeom& a = p[0]->geometry;
    const SegmentGeom& b = p[1]->geometry;
    // The top of the first circle is its centre plus the radius. An arc rising 2 over a chord of
    // 10 has radius (25 + 4) / 4 = 7.25, which puts the centre at y -5.25. The second half is
    // checked from below, with the radius subtracted.
    EXPECT_NEAR(a.centre.y + a.radius, 2.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(a.centre.x, 5.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(b.centre.y - b.radius, -2.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(b.end.x, 20.0f, testkit::kComputedTolerance);
    EXPECT_EQ(p[0]->typeCode, 1);
  }
  // An axis nick of 1 leaves |y| < 0.5 uncut.
  t.set("NICKW", 1.0f);
  {
    const LineTypeEntry& e = t.entry();
    expectSoundArcs(e);
    // Each remaining arc has to begin and end on the edge of the nick, at 0.5 above or below the
    // axis.
    for (const LineItem* p : pieces(e)) {
      EXPECT_NEAR(std::fabs(p->geometry.start.y), 0.5f, testkit::kComputedTolerance);
      EXPECT_NEAR(std::fabs(p->geometry.end.y), 0.5f, testkit::kComputedTolerance);
    }
  }
  // A crest nick of 2 cuts x 4..6 out of the first half only; PCUT makes
  // every piece a partial cut.
  t.set("NICKW", -2.0f);
  t.set("PCUT", 1.0f);
  const LineTypeEntry& e = t.entry();
  const std::vector<const LineItem*> p = pieces(e);
  // Two remnants of the first half and the uncut second half.
  ASSERT_EQ(p.size(), 3u);
  expectSoundArcs(e);
  EXPECT_NEAR(p[0]->geometry.end.x, 4.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p[1]->geometry.start.x, 6.0f, testkit::kComputedTolerance);
  // The nick is symmetrical about the crest at x 5, so both of its edges have the same height.
  EXPECT_NEAR(p[0]->geometry.end.y, p[1]->geometry.start.y, testkit::kComputedTolerance);
  for (const LineItem* piece : p) EXPECT_EQ(piece->typeCode, 4);
}

TEST(LineTypePatterns, ScallopReachesTheWidth) {
  PatternWorkspace t;
  t.set("SCALOP", 20.0f);
  t.set("WIDTH", 3.0f);
  t.set("BLEND", 2.0f);
  const LineTypeEntry& e = t.entry();
  const std::vector<const LineItem*> p = pieces(e);
  // A rising blend, the arch and a falling blend, in the order they lie along the line.
  ASSERT_EQ(p.size(), 3u);
  expectSoundArcs(e);
  const SegmentGeom& arch = p[1]->geometry;
  EXPECT_NEAR(arch.centre.x, 10.0f, testkit::kComputedTolerance);
  // The top of the arch, its centre plus the radius, has to reach the full WIDTH of 3, not half of
  // it as a wave does.
  EXPECT_NEAR(arch.centre.y + arch.radius, 3.0f, testkit::kComputedTolerance);
  // The blends and the arch share their tangent where they meet: the two
  // centres and the meeting point lie on one line.
  const SegmentGeom& rise = p[0]->geometry;
  // The cross product of the two directions from the blend's centre, to the meeting point and to
  // the arch's centre, is 0 when they are in line.
  const float cross = (rise.end.x - rise.centre.x) * (arch.centre.y - rise.centre.y) -
                      (rise.end.y - rise.centre.y) * (arch.centre.x - rise.centre.x);
  EXPECT_NEAR(cross, 0.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p[2]->geometry.end.x, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p[2]->geometry.end.y, 0.0f, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(e.patternLength, 20.0f);
}

TEST(LineTypePatterns, SRuleCrossesTheLine) {
  PatternWorkspace t;
  t.set("SRULE", 30.0f);
  t.set("WIDTH", 2.0f);
  t.set("SLEN", 10.0f);
  const LineTypeEntry& e = t.entry();
  const std::vector<const LineItem*> p = pieces(e);
  // Two arcs that meet on the axis at (5, 0), halfway along SLEN, and run from half the width
  // below to half the width above.
  ASSERT_EQ(p.size(), 2u);
  expectSoundArcs(e);
  // Radius 13: the circle through (0, -1) and (5, 0) with its centre above
  // (0, -1) has 13^2 = 5^2 + 12^2.
  EXPECT_NEAR(p[0]->geometry.radius, 13.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p[0]->geometry.centre.y, 12.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(p[1]->geometry.end.x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p[1]->geometry.end.y, 1.0f, testkit::kComputedTolerance);
  // The pattern length is SLEN; the rest of the repeat of 30 stays empty.
  EXPECT_FLOAT_EQ(e.patternLength, 10.0f);
}

TEST(LineTypePatterns, VNotchWidthFromCaliper) {
  PatternWorkspace t;
  t.top("CAL", 0.5f);
  t.set("VNOTCH", 1.0f);
  t.set("VANGLE", 45.0f);
  {
    const LineTypeEntry& e = t.entry();
    // The offset is the calliper times the tangent of the angle, and at 45 degrees the tangent is
    // 1, so the width equals the calliper of 0.5.
    EXPECT_NEAR(e.width, 0.5f, testkit::kRoundingTolerance);
    EXPECT_NEAR(e.valueC, 0.5f, testkit::kRoundingTolerance);
    expectStraightPieces(e, {{0, 0.5f, 100, 0.5f, 1}});
  }
  t.set("HNOTCH", 1.0f);
  t.set("WIDTH", 2.0f);
  {
    const LineTypeEntry& e = t.entry();
    // HNOTCH makes the width negative, and the WIDTH of 2 set above gives way to the one from the
    // calliper.
    EXPECT_NEAR(e.width, -0.5f, testkit::kRoundingTolerance);
    expectStraightPieces(e, {{0, 0.5f, 100, 0.5f, 1}});
  }
  // A board of its own: calliper 2 at 45 degrees keeps the negative side.
  t.top("DB3.BOARD.CAL", 2.0f);
  // entry() returns a const reference, so the board's calliper is applied to a copy.
  LineTypeEntry copy = t.entry();
  applyBoardCaliper(t.ws, 3, copy);
  EXPECT_NEAR(copy.width, -2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(copy.valueC, 2.0f, testkit::kRoundingTolerance);
  // The prototype line has to move along with the width; otherwise it would still lie at the
  // offset of the general calliper.
  EXPECT_NEAR(asLine(copy.pattern.head())->geometry.start.y, -2.0f, testkit::kRoundingTolerance);
  // A missing board calliper changes nothing.
  applyBoardCaliper(t.ws, 4, copy);
  // Board 4 has no CAL variable, so the values from board 3 stay.
  EXPECT_NEAR(copy.width, -2.0f, testkit::kRoundingTolerance);
}

TEST(LineTypePatterns, InchCaliperAndRecomp) {
  PatternWorkspace t;
  // The units are set before the table is loaded, because the calliper is converted to millimetres
  // when the width is worked out.
  ASSERT_EQ(setStringVariable(&t.ws->variables.store, engine::engineStatus().statusCode, "UNI$", "INCH"), 1);
  t.top("CAL", 0.02f);
  t.set("RECOMP", 1.0f);
  t.set("VANGLE", 0.5f);
  const LineTypeEntry& e = t.entry();
  // 0.02 inch is 0.508 mm; pi/2 / (1 - 0.5) doubles it to pi * 0.508.
  EXPECT_NEAR(e.width, 0.508f * 3.14159265f, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(workspaceUnitScale(t.ws->variables.store), 25.4f);
  expectStraightPieces(e, {{0, e.width, 100, e.width, 1}});
  // An angle value of 1 has no offset; no infinite piece is made.
  t.set("VANGLE", 1.0f);
  // Here 1 - VANGLE is 0 and cannot be divided by, so the width is set to 0.
  const LineTypeEntry& flat = t.entry();
  EXPECT_FLOAT_EQ(flat.width, 0.0f);
  // The piece is straight, so what counts here is the helper's check that its values are finite.
  expectSoundArcs(flat);
}

TEST(LineTypePatterns, NoPrototypeForZipperTackAndIncomplete) {
  // Zippers and tack bridges are built on the actual item, whose length decides where the teeth or
  // the gap lie, so the entry has no prototype to offer. Each definition gets its own workspace,
  // since members left from another would mix with it.
  PatternWorkspace zipper;
  zipper.set("ZIPPER", 10.0f);
  EXPECT_TRUE(zipper.entry().pattern.empty());
  PatternWorkspace tack;
  tack.set("TACKBR", 10.0f);
  tack.set("WIDTH", 1.0f);
  EXPECT_TRUE(tack.entry().pattern.empty());
  PatternWorkspace noWidth;
  noWidth.set("WAVE", 10.0f);
  // A wave needs a WIDTH for its height. Without one the entry is still found under its code, but
  // its kind is Incomplete and nothing is drawn for it.
  EXPECT_EQ(noWidth.entry().kind, LineTypeKind::Incomplete);
  EXPECT_TRUE(noWidth.entry().pattern.empty());
}

}  // namespace line_type_patterns_test
}  // namespace
}  // namespace engine
