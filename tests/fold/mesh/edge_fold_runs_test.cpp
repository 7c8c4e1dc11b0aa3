// A face outline divided into its edge folds: where runs break (line-type
// classes, corners near fold-line ends), where the cuts before the first
// fold go, the run limit, and the finishing rules of the pieces; outlines
// and expected runs worked out by hand.
#include "fold/mesh/edge_fold_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace edge_fold_runs_test {

using engine::Point2D;

using testkit::line;

std::vector<int16_t> typesOf(const engine::Item* list) {
  std::vector<int16_t> out;
  for (const engine::Item* i = list; i; i = i->next) out.push_back(i->typeCode);
  return out;
}

// A design of one face with one fold whose line is given (or none).
struct OneFace {
  explicit OneFace(engine::Item* foldLine = nullptr) : design(newDesign3D()) {
    face = testing::appendNewFace(&design->faces);
    if (foldLine) {
      design->folds = newFold();
      design->folds->face1 = face;
      design->folds->lineItems = foldLine;
    }
  }
  OneFace(const OneFace&) = delete;
  OneFace& operator=(const OneFace&) = delete;
  ~OneFace() { freeDesignList(design, kFreeDesignsOnly); }
  SceneDesign* design;
  Face* face;
};

TEST(EdgeFoldRuns, CutsAloneAreOneOutlineAndCutsBeforeTheFirstFoldEndTheLastRun) {
  OneFace f;
  EdgeFoldDivision cuts = divideEdgeFoldRuns(
      f.design, f.face,
      engine::ItemListPtr(testkit::pathOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {1, 1, 1, 1})),
      {});
  EXPECT_TRUE(cuts.runs.empty());
  EXPECT_EQ(typesOf(cuts.cutElements), (std::vector<int16_t>{1, 1, 1, 1}));
  freeEdgeFoldDivision(&cuts);

  // The walk starts at the bottom cut (the first of the longest); the
  // crease breaks, the cuts after it join its run, the bottom cut last.
  EdgeFoldDivision one = divideEdgeFoldRuns(
      f.design, f.face,
      engine::ItemListPtr(testkit::pathOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {1, 2, 1, 1})),
      {});
  ASSERT_EQ(one.runs.size(), 1u);
  EXPECT_EQ(typesOf(one.runs[0].foldRun.get()), (std::vector<int16_t>{2}));
  ASSERT_EQ(typesOf(one.runs[0].cutRun.get()).size(), 3u);
  const engine::Item* last = one.runs[0].cutRun->next->next;
  EXPECT_EQ(engine::itemStartPointValue(last).x, 0.0f);
  EXPECT_EQ(engine::lineEndPointValue(last).x, 10.0f);
  EXPECT_EQ(one.cutElements, nullptr);
  freeEdgeFoldDivision(&one);
}

TEST(EdgeFoldRuns, LineTypeClassesBreakRunsAlongAStraightEdge) {
  // cut (longest, first), a, b, cut along the x axis: the corner between
  // a and b is straight, so only the classes can break there.
  struct Case {
    int16_t a, b;
    bool partialCuts;
    size_t runs;
  } cases[] = {
      {2, 2, false, 1},
      {2, 5, false, 1},
      {2, 3, false, 1},
      {103, 103, false, 1},
      {2, 1, false, 1},
      {2, 103, false, 2},
      {2, 4, false, 2},
      // A crease beside a partial element breaks even where partial
      // elements count as cuts.
      {2, 4, true, 2},
      // A bend differs from what follows it as well: the cut after it
      // starts a run of its own.
      {2, 206, false, 3},
      {3, 206, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.partialCuts);
    OneFace f;
    EdgeFoldClasses classes;
    classes.partialCuts = c.partialCuts;
    EdgeFoldDivision d =
        divideEdgeFoldRuns(f.design, f.face,
                           engine::ItemListPtr(testkit::pathOfTypes(
                               {{0, 0}, {20, 0}, {25, 0}, {30, 0}, {31, 0}}, {1, c.a, c.b, 1})),
                           classes);
    EXPECT_EQ(d.runs.size(), c.runs);
    freeEdgeFoldDivision(&d);
  }
  // A curved-fold element differs from the plain crease before it and the
  // cut after it; a partial element never counts as curved.
  struct Curved {
    int16_t type;
    size_t runs;
  } curved[] = {{2, 3}, {4, 1}};
  for (const Curved& c : curved) {
    OneFace f;
    EdgeFoldClasses classes;
    classes.curvedFoldElement = [](const engine::Item* e) {
      return engine::itemStartPointValue(e).x == 25.0f;
    };
    EdgeFoldDivision d =
        divideEdgeFoldRuns(f.design, f.face,
                           engine::ItemListPtr(testkit::pathOfTypes(
                               {{0, 0}, {20, 0}, {25, 0}, {30, 0}, {31, 0}}, {1, c.type, c.type, 1})),
                           classes);
    EXPECT_EQ(d.runs.size(), c.runs) << c.type;
    freeEdgeFoldDivision(&d);
  }
}

TEST(EdgeFoldRuns, CornersBreakOnlyNearAFoldLineEnd) {
  // Creases (10, 0)-(10, 10)-(10 + dx, 20): the corner's dot product is
  // 10 / |(dx, 10)|; the face's fold line ends at (10, 10 + off).
  struct Case {
    float dx, off;
    size_t runs;
  } cases[] = {
      {17.3205f, 0.9f, 2}, {17.3205f, 1.1f, 1},  // dot 0.5: within 1.0
      {7.5f, 0.2f, 2},     {7.5f, 0.3f, 1},      // dot 0.8: within 0.25
      {3.2868f, 0.0f, 1},                        // dot 0.95: never
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << " " << c.off);
    OneFace f(line({10, 10 + c.off}, {60, 60}, 2));
    EdgeFoldDivision d =
        divideEdgeFoldRuns(f.design, f.face,
                           engine::ItemListPtr(testkit::pathOfTypes(
                               {{-20, 0}, {10, 0}, {10, 10}, {10 + c.dx, 20}, {-20, 20}}, {1, 2, 2, 1})),
                           {});
    EXPECT_EQ(d.runs.size(), c.runs);
    freeEdgeFoldDivision(&d);
  }
}

TEST(EdgeFoldRuns, TheSixHundredAndFirstRunRaisesTheFault) {
  for (int pairs : {600, 601}) {
    SCOPED_TRACE(pairs);
    std::vector<Point2D> points = {{-10, 0}};
    std::vector<int16_t> types;
    for (int i = 0; i < pairs; ++i) {
      points.push_back({float(2 * i), 0});
      points.push_back({float(2 * i + 1), 0});
      types.push_back(1);
      types.push_back(2);
    }
    OneFace f;
    engine::Item* outline = testkit::pathOfTypes(points, types);
    if (pairs == kMostEdgeFoldRuns) {
      EdgeFoldDivision d = divideEdgeFoldRuns(f.design, f.face, engine::ItemListPtr(outline), {});
      EXPECT_EQ(d.runs.size(), size_t(kMostEdgeFoldRuns));
      freeEdgeFoldDivision(&d);
      continue;
    }
    try {
      divideEdgeFoldRuns(f.design, f.face, engine::ItemListPtr(outline), {});
      ADD_FAILURE() << "no fault";
    } catch (const FoldFault& fault) {
      EXPECT_STREQ(fault.label(), "edgefoldn");
    }
  }
}

TEST(EdgeFoldRuns, StrayCreasesFarFromEveryFoldRunBecomeCuts) {
  std::vector<EdgeFoldRun> runs(1);
  runs[0].foldRun.reset(line({0, 0}, {10, 0}, 2));
  // On the run; 0.09 off, but short (0.3 x 0.25 is less than 0.09); far off;
  // too short to count; a perforation far off; a glue line far off.
  engine::Item* outline = nullptr;
  engine::appendItem(&outline, line({2, 0.05f}, {4, 0.05f}, 2));
  engine::appendItem(&outline, line({5, 0.09f}, {5.25f, 0.09f}, 2));
  engine::appendItem(&outline, line({0, 5}, {10, 5}, 8));
  engine::appendItem(&outline, line({0, 7}, {0.015f, 7}, 2));
  engine::appendItem(&outline, line({0, 9}, {10, 9}, 3));
  engine::appendItem(&outline, line({0, 11}, {10, 11}, 103));
  cutStrayCreases(outline, runs);
  EXPECT_EQ(typesOf(outline), (std::vector<int16_t>{2, 1, 1, 2, 1, 103}));
  engine::freeItemList(&outline);
}

TEST(EdgeFoldRuns, GapsInAPieceCloseOntoTheFoldOrTheLongerElement) {
  // A crease (0,0)-(10,0), then a cut starting 0.1 off its end: the
  // crease keeps its end. Then a cut of 10 and a cut of 1 with a gap: the
  // longer keeps its vertex. The last cut closes onto the crease's start.
  engine::Item* piece = nullptr;
  engine::appendItem(&piece, line({0, 0}, {10, 0}, 2));
  engine::appendItem(&piece, line({10.1f, 0}, {10, 10}, 1));
  engine::appendItem(&piece, line({10, 10}, {9, 10}, 1));
  engine::appendItem(&piece, line({9.05f, 10.02f}, {0, 10}, 1));
  engine::appendItem(&piece, line({0, 10}, {0.02f, 0.03f}, 1));
  closeChainGaps(piece);
  std::vector<Point2D> starts, ends;
  for (const engine::Item* e = piece; e; e = e->next) {
    starts.push_back(engine::itemStartPointValue(e));
    ends.push_back(engine::lineEndPointValue(e));
  }
  const Point2D expected[5][2] = {{{0, 0}, {10, 0}},
                                  {{10, 0}, {10, 10}},
                                  {{10, 10}, {9.05f, 10.02f}},
                                  {{9.05f, 10.02f}, {0, 10}},
                                  {{0, 10}, {0, 0}}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(starts[i].x, expected[i][0].x, testkit::kRoundingTolerance);
    EXPECT_NEAR(starts[i].y, expected[i][0].y, testkit::kRoundingTolerance);
    EXPECT_NEAR(ends[i].x, expected[i][1].x, testkit::kRoundingTolerance);
    EXPECT_NEAR(ends[i].y, expected[i][1].y, testkit::kRoundingTolerance);
  }
  engine::freeItemList(&piece);
}

}  // namespace edge_fold_runs_test
}  // namespace
}  // namespace fold
