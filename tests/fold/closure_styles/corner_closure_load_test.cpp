// Closures of designs loaded from flat designs and erected through
// erectAutoBottom: a gusseted tray, whose four gusset corners are one
// closure and whose walls and gussets all stand, and the testkit's
// gable-top blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/gusset_twist_balance.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_search.h"
#include "fold/designs/base_face.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/operations/fold_operations.h"
#include "fold/scene/scene_services.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/design_loading.h"
#include "testkit/expect_geometry.h"
#include "testkit/gable_carton.h"
#include "testkit/scoped_services.h"

namespace fold {
namespace {
namespace corner_closure_load_test {

using engine::Item;
using engine::ItemTreeNode;

constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;
constexpr float kQuarter = 1.5707964f;

// The face on both folds, or null.
const Face* sharedFace(const Fold* a, const Fold* b) {
  for (const Face* f : {a->face1, a->face2})
    if (f && (f == b->face1 || f == b->face2)) return f;
  return nullptr;
}

class GussetTrayLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    addFoldServices(services.services);
    services.install();
    setPendingDesigns(nullptr, nullptr);
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&scene);
    newScene3D(&scene.scene3d);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    engine::constructWorkspace(&flat);
    flat.root = engine::newNamedSectionNode("");
  }
  void TearDown() override {
    setPendingDesigns(nullptr, nullptr);
    view.reset();
    engine::releaseWorkspace(&scene);
    engine::releaseWorkspace(&flat);
    engine::engineStatus().statusCode.clear();
  }

  static ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number) {
    ItemTreeNode* node = engine::newNamedSectionNode(name);
    engine::defineSection(node, name, number, parent);
    return node;
  }
  void line(ItemTreeNode* into, engine::Point2D a, engine::Point2D b, int16_t type) {
    Item* item = engine::makeLine(a, b);
    item->typeCode = type;
    item->number = static_cast<int16_t>(100 * ++lines_);
    engine::addItemToSection(item, into, nullptr);
  }

  // A tray of a 100 x 60 bottom with walls 30 high; the corner squares
  // between the walls are gussets, each split by a diagonal crease from the
  // bottom's corner. The cut outline is the rectangle round it all.
  SceneDesign* loadGussetTray() {
    ItemTreeNode* u = section(section(flat.root, "S", 100), "U", 100);
    ItemTreeNode* cuts = section(u, "CUT", 100);
    const engine::Point2D outer[] = {{-30, -30}, {130, -30}, {130, 90}, {-30, 90}};
    for (int k = 0; k < 4; ++k) line(cuts, outer[k], outer[(k + 1) % 4], kCut);
    ItemTreeNode* creases = section(u, "CREASE", 200);
    // The bottom's edges.
    line(creases, {0, 0}, {100, 0}, kCrease);
    line(creases, {100, 0}, {100, 60}, kCrease);
    line(creases, {100, 60}, {0, 60}, kCrease);
    line(creases, {0, 60}, {0, 0}, kCrease);
    // Walls to gussets.
    for (float x : {0.0f, 100.0f}) {
      line(creases, {x, 0}, {x, -30}, kCrease);
      line(creases, {x, 60}, {x, 90}, kCrease);
    }
    for (float y : {0.0f, 60.0f}) {
      line(creases, {0, y}, {-30, y}, kCrease);
      line(creases, {100, y}, {130, y}, kCrease);
    }
    // The gusset diagonals.
    line(creases, {0, 0}, {-30, -30}, kCrease);
    line(creases, {100, 0}, {130, -30}, kCrease);
    line(creases, {100, 60}, {130, 90}, kCrease);
    line(creases, {0, 60}, {-30, 90}, kCrease);
    engine::setSectionCursor(&flat, flat.root, &flat.currentSection);
    DesignLoadResult result;
    SceneDesign* design = loadDesignInto3D(&scene, &flat, view.get(), &result);
    engine::freeItemList(&result.problemItems);
    return design;
  }

  // The testkit's gable-top blank: its creases inside the rectangle of its
  // cut outline.
  SceneDesign* loadGableCarton() {
    ItemTreeNode* u = section(section(flat.root, "S", 100), "U", 100);
    ItemTreeNode* cuts = section(u, "CUT", 100);
    const engine::Point2D outer[] = {{0, 0}, {290, 0}, {290, 160}, {0, 160}};
    for (int k = 0; k < 4; ++k) line(cuts, outer[k], outer[(k + 1) % 4], kCut);
    ItemTreeNode* creases = section(u, "CREASE", 200);
    for (const testkit::GableCrease& c : testkit::gableTopCartonCreases())
      line(creases, {c.x1, c.y1}, {c.x2, c.y2}, kCrease);
    engine::setSectionCursor(&flat, flat.root, &flat.currentSection);
    DesignLoadResult result;
    SceneDesign* design = loadDesignInto3D(&scene, &flat, view.get(), &result);
    engine::freeItemList(&result.problemItems);
    return design;
  }

  // The face on the folds along the two lines, chosen as the base face as a
  // user picks it after loading; null when the folds are not there.
  const Face* chooseBaseFace(SceneDesign* design, engine::Point2D a1, engine::Point2D a2, engine::Point2D b1,
                             engine::Point2D b2) {
    const auto along = [&](engine::Point2D p, engine::Point2D q) -> const Fold* {
      for (const Fold* f = design->folds; f; f = f->nextFold)
        if (std::hypot(f->middle.x - (p.x + q.x) / 2, f->middle.y - (p.y + q.y) / 2) < 0.01f) return f;
      return nullptr;
    };
    const Fold* a = along(a1, a2);
    const Fold* b = along(b1, b2);
    if (!a || !b) return nullptr;
    Face* face = const_cast<Face*>(sharedFace(a, b));
    if (face) (void)setBaseFace(&scene, view.get(), design, face, true, false, 0, false, 0, nullptr);
    return face;
  }

  testkit::ScopedServices services;
  engine::EngineContext scene{engine::engineServices()};
  engine::EngineContext flat{engine::engineServices()};
  engine::EngineViewPtr view;

 private:
  int lines_ = 0;
};

bool isBottomEdge(const Fold* f) {
  if (!f) return false;
  auto on = [](float v, float a, float b) { return v > a - 0.01f && v < b + 0.01f; };
  const bool horizontal = std::fabs(f->start.y - f->end.y) < 0.01f &&
                          (std::fabs(f->start.y) < 0.01f || std::fabs(f->start.y - 60) < 0.01f) &&
                          on(f->middle.x, 0, 100);
  const bool vertical = std::fabs(f->start.x - f->end.x) < 0.01f &&
                        (std::fabs(f->start.x) < 0.01f || std::fabs(f->start.x - 100) < 0.01f) &&
                        on(f->middle.y, 0, 60);
  return horizontal || vertical;
}

// The largest distance between the ends of a fold as its two faces place
// them: the faces meet along every fold when it is within 0.005.
float worstFoldGap(const SceneDesign* design) {
  float worst = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    if (!f->face1 || !f->face2) continue;
    for (engine::Point2D p : {f->start, f->end}) {
      engine::Point3D a, b;
      engine::transformPoint3D({p.x, p.y, 0}, f->face1->frame, &a);
      engine::transformPoint3D({p.x, p.y, 0}, f->face2->frame, &b);
      worst = std::max(worst, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
    }
  }
  return worst;
}

// How far the point of the face stands off the plane of the base face.
float heightAbove(const Face* base, const Face* face, engine::Point2D p) {
  engine::Point3D o, u, v, q;
  engine::transformPoint3D({0, 0, 0}, base->frame, &o);
  engine::transformPoint3D({1, 0, 0}, base->frame, &u);
  engine::transformPoint3D({0, 1, 0}, base->frame, &v);
  engine::transformPoint3D({p.x, p.y, 0}, face->frame, &q);
  const double ax = u.x - o.x, ay = u.y - o.y, az = u.z - o.z;
  const double bx = v.x - o.x, by = v.y - o.y, bz = v.z - o.z;
  const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
  const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
  return static_cast<float>(std::fabs((q.x - o.x) * nx + (q.y - o.y) * ny + (q.z - o.z) * nz) / n);
}

TEST_F(GussetTrayLoad, TheFourGussetCornersAreOneClosureWhoseWallsAndGussetsErect) {
  SceneDesign* design = loadGussetTray();
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->faceCount, 13);  // the bottom, four walls, eight gusset halves
  ASSERT_EQ(design->foldCount, 16);
  const Face* bottom = chooseBaseFace(design, {0, 0}, {100, 0}, {0, 60}, {100, 60});
  ASSERT_NE(bottom, nullptr);
  if (!design->fiveFoldClosure) analyseClosures(&scene, design);
  FiveFoldClosureData* block = design->fiveFoldClosure;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->blockType, kGussetClosure);
  ASSERT_EQ(block->qnclosure, 1);
  const FiveFoldClosure& entry = block->closures[0];
  EXPECT_EQ(entry.closureType, kGussetClosure);
  ASSERT_EQ(entry.n5folds, 4);
  // Counterclockwise round the bottom: the signed area of the corner points
  // is +100 x 60.
  double area = 0;
  for (int i = 0; i < 4; ++i) {
    const engine::Point2D p = entry.corners[static_cast<size_t>(i)].point;
    const engine::Point2D q = entry.corners[static_cast<size_t>((i + 1) % 4)].point;
    area += 0.5 * (double(p.x) * q.y - double(q.x) * p.y);
  }
  EXPECT_NEAR(area, 6000.0, 1.0);
  // The gusset groups are made at once; the main and side folds are bottom
  // edges.
  EXPECT_EQ(entry.qMated, 1);
  for (int h = 0; h < 4; ++h) {
    ASSERT_NE(entry.foldGroups[static_cast<size_t>(h)], nullptr) << h;
    EXPECT_EQ(entry.foldGroups[static_cast<size_t>(h)]->foldCount, 5);
  }
  EXPECT_TRUE(isBottomEdge(entry.mainfold[0]));
  EXPECT_TRUE(isBottomEdge(entry.mainfold[1]));
  EXPECT_TRUE(isBottomEdge(entry.sidefold[0]));
  EXPECT_TRUE(isBottomEdge(entry.sidefold[1]));
  // The side (corner 1 to 2) longer than the first side (corner 0 to 1)
  // gives even corners the main index 0.
  const auto d = [&](int a, int b) {
    const engine::Point2D p = entry.corners[static_cast<size_t>(a)].point,
                          q = entry.corners[static_cast<size_t>(b)].point;
    return std::hypot(p.x - q.x, p.y - q.y);
  };
  const int16_t even = d(0, 1) > d(1, 2) ? 4 : 0;
  EXPECT_EQ(entry.foldGroups[0]->roleIndexA, even);
  EXPECT_EQ(entry.foldGroups[1]->roleIndexA, 4 - even);

  // The design keeps its block: recognising it again finds nothing and
  // changes nothing.
  EXPECT_EQ(find5FoldClosure(&scene, design), 0);
  EXPECT_EQ(design->fiveFoldClosure, block);
  EXPECT_EQ(block->qnclosure, 1);

  // Erecting stands the closure's main folds (two opposite walls) at a
  // right angle.
  Scene3D* s = sceneOf(&scene);
  s->selectedDesigns = newSelectionEntry();
  s->selectedDesigns->design = design;
  erectAutoBottom(&scene, kErectAutoBottoms);
  ASSERT_NE(entry.mainfold[0], entry.mainfold[1]);
  for (const Fold* f : entry.mainfold)
    EXPECT_NEAR(std::fabs(f->angle), kQuarter, testkit::kChainedTolerance)
        << f->middle.x << " " << f->middle.y;
  // They are opposite edges of the bottom: parallel, 60 or 100 apart.
  const engine::Point2D a = entry.mainfold[0]->middle, b = entry.mainfold[1]->middle;
  const float apart = std::hypot(a.x - b.x, a.y - b.y);
  EXPECT_TRUE(std::fabs(apart - 60) < 0.01f || std::fabs(apart - 100) < 0.01f) << apart;

  // The side walls stand too, and each gusset folds in between its walls:
  // its two halves lie together (the diagonal folded flat) in the vertical
  // plane along the bottom's diagonal, 45 degrees from either wall.
  for (const Fold* f : entry.sidefold) EXPECT_NEAR(std::fabs(f->angle), kQuarter, testkit::kChainedTolerance);
  const float eighth = kQuarter / 2;
  int walls = 0, halves = 0, diagonals = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    const bool diagonal =
        std::fabs(std::fabs(f->end.x - f->start.x) - std::fabs(f->end.y - f->start.y)) < 0.01f;
    if (isBottomEdge(f)) {
      ++walls;
      EXPECT_NEAR(std::fabs(f->angle), kQuarter, testkit::kChainedTolerance)
          << f->middle.x << " " << f->middle.y;
    } else if (diagonal) {
      ++diagonals;
      EXPECT_NEAR(f->angle, 0.0f, testkit::kChainedTolerance) << f->middle.x << " " << f->middle.y;
    } else {
      ++halves;
      EXPECT_NEAR(std::fabs(f->angle), eighth, testkit::kChainedTolerance)
          << f->middle.x << " " << f->middle.y;
    }
  }
  EXPECT_EQ(walls, 4);
  EXPECT_EQ(halves, 8);
  EXPECT_EQ(diagonals, 4);
  // Every fold's faces meet along it, and the gusset's outer corner stands
  // 30 above the bottom.
  EXPECT_LT(worstFoldGap(design), engine::kPointTolerance);
  int corners = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    if (std::hypot(f->middle.x + 15, f->middle.y + 15) > 0.01f) continue;
    ++corners;
    EXPECT_NEAR(heightAbove(bottom, f->face1, {-30, -30}), 30.0f, engine::kPointTolerance);
    EXPECT_NEAR(heightAbove(bottom, f->face2, {-30, -30}), 30.0f, engine::kPointTolerance);
  }
  EXPECT_EQ(corners, 1);
}

// The gable-top blank erected: with its body flat the erection folds the
// gable row along the top crease, all five stretches of that crease at a right
// angle and every other fold flat; the fin crease stands 50 above the body.
TEST_F(GussetTrayLoad, GableCartonTopFoldsAlongItsTopCrease) {
  SceneDesign* design = loadGableCarton();
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->faceCount, 19);
  ASSERT_EQ(design->foldCount, 30);
  const Face* body = chooseBaseFace(design, {70, 0}, {70, 100}, {150, 0}, {150, 100});
  ASSERT_NE(body, nullptr);
  if (!design->fiveFoldClosure) analyseClosures(&scene, design);
  ASSERT_NE(design->fiveFoldClosure, nullptr);
  EXPECT_EQ(design->fiveFoldClosure->blockType, kMilkCartonType);
  Scene3D* s = sceneOf(&scene);
  s->selectedDesigns = newSelectionEntry();
  s->selectedDesigns->design = design;
  erectAutoBottom(&scene, kErectAutoBottoms);
  int top = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    const bool onTop = std::fabs(f->start.y - 100) < 0.01f && std::fabs(f->end.y - 100) < 0.01f;
    top += onTop;
    EXPECT_NEAR(std::fabs(f->angle), onTop ? kQuarter : kFlatFoldAngle, testkit::kChainedTolerance)
        << f->start.x << "," << f->start.y << " " << f->end.x << "," << f->end.y;
  }
  EXPECT_EQ(top, 5);
  EXPECT_LT(worstFoldGap(design), engine::kPointTolerance);
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if (std::fabs(f->start.y - 150) < 0.01f && std::fabs(f->end.y - 150) < 0.01f) {
      EXPECT_NEAR(heightAbove(body, f->face1, f->middle), 50.0f, engine::kPointTolerance);
      EXPECT_NEAR(heightAbove(body, f->face2, f->middle), 50.0f, engine::kPointTolerance);
    }
}

// The limits of a fold side's layer value over its angle, and the handle
// vectors of a fold at a right angle on a face turned a quarter about z.
TEST(GussetTwistHandles, LimitsFollowTheAngleAndVectorsTurnWithTheFirstFace) {
  struct Row {
    float degrees, side0, side1;
  };
  for (const Row& r : {Row{0, 0.3f, 0.0f}, Row{45, 0.6f, 0.5f}, Row{67.5f, 0.7f, 0.65f}, Row{90, 0.8f, 0.8f},
                       Row{135, 0.8f, 0.8f}, Row{180, 0.8f, 0.8f}, Row{-45, 0.6f, 0.5f}}) {
    const float a = r.degrees / 57.29578f;
    EXPECT_NEAR(twistLimit(a, 0), r.side0, testkit::kRoundingTolerance) << r.degrees;
    EXPECT_NEAR(twistLimit(a, 1), r.side1, testkit::kRoundingTolerance) << r.degrees;
  }
  Face* face = newFace();
  setIdentity3D(&face->frame);
  face->frame.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};  // x goes to y, y to -x
  Fold* fold = newFold();
  fold->face1 = face;
  fold->direction = {1, 0};
  fold->angle = kQuarter;
  TwistHandle h0, h1;
  makeTwistHandles(fold, &h0, &h1);
  // Flat (0, cos 45, sin 45) and (0, -sin 45, cos 45), then y turned to -x.
  const float k = 0.70710677f;
  EXPECT_EQ(h0.fold, fold);
  EXPECT_EQ(h0.side, 0);
  EXPECT_EQ(h1.side, 1);
  EXPECT_NEAR(h0.vector.x, -k, testkit::kRoundingTolerance);
  EXPECT_NEAR(h0.vector.y, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(h0.vector.z, k, testkit::kRoundingTolerance);
  EXPECT_NEAR(h1.vector.x, k, testkit::kRoundingTolerance);
  EXPECT_NEAR(h1.vector.y, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(h1.vector.z, k, testkit::kRoundingTolerance);
  EXPECT_NEAR(h0.limit, 0.8f, testkit::kRoundingTolerance);
  EXPECT_NEAR(h1.limit, 0.8f, testkit::kRoundingTolerance);
  EXPECT_EQ(h0.direction, 0);
  fold->face1 = nullptr;
  freeFold(&fold);
  freeFace(&face);
}

// The erected gusset tray: on a board thin enough for the flaps to meet
// the balance clears the corner's layer values; on a half-millimetre board
// it leaves them within their limits; the averaging gives each main and
// side fold the mean of its corners.
TEST_F(GussetTrayLoad, GussetTwistsBalancePerCornerAndAverageOntoMainAndSideFolds) {
  SceneDesign* design = loadGussetTray();
  ASSERT_NE(design, nullptr);
  ASSERT_NE(chooseBaseFace(design, {0, 0}, {100, 0}, {0, 60}, {100, 60}), nullptr);
  if (!design->fiveFoldClosure) analyseClosures(&scene, design);
  ASSERT_NE(design->fiveFoldClosure, nullptr);
  FiveFoldClosure& entry = design->fiveFoldClosure->closures[0];
  ASSERT_EQ(entry.n5folds, 4);
  Scene3D* s = sceneOf(&scene);
  s->selectedDesigns = newSelectionEntry();
  s->selectedDesigns->design = design;
  erectAutoBottom(&scene, kErectAutoBottoms);

  const auto fold = [](const FoldGroup* g, int i) { return g->folds[static_cast<size_t>(i)]; };
  const auto farEnd = [](const FoldGroup* g, const Fold* f) {
    const float ds = std::hypot(f->start.x - g->vertex.x, f->start.y - g->vertex.y);
    const float de = std::hypot(f->end.x - g->vertex.x, f->end.y - g->vertex.y);
    engine::Point3D p;
    engine::transformPoint3D({de > ds ? f->end.x : f->start.x, de > ds ? f->end.y : f->start.y, 0},
                             f->face2->frame, &p);
    return p;
  };
  design->caliper = 0.001f;
  for (int j = 0; j < 4; ++j) {
    FoldGroup* g = entry.foldGroups[static_cast<size_t>(j)];
    ASSERT_NE(g, nullptr);
    Fold* c = fold(g, g->roleIndexC);
    Fold* d = fold(g, 4 - g->roleIndexC);
    // The far ends of the folds beside the in-fold meet once erected.
    const engine::Point3D pc = farEnd(g, c), pd = farEnd(g, d);
    EXPECT_LT(std::hypot(pc.x - pd.x, pc.y - pd.y, pc.z - pd.z), engine::kPointTolerance) << j;
    for (Fold* f : {fold(g, g->roleIndexA), fold(g, g->roleIndexB), c, d})
      f->layerOffset = f->layerDepth = 0.25f;
    balanceGussetTwist(&scene, design, g);
    for (Fold* f : {fold(g, g->roleIndexA), fold(g, g->roleIndexB), c, d}) {
      EXPECT_EQ(f->layerOffset, 0.0f) << j;
      EXPECT_EQ(f->layerDepth, 0.0f) << j;
    }
  }

  design->caliper = 0.5f;
  struct Pair {
    float offset, depth;
  };
  std::array<Pair, 4> aPairs{}, bPairs{};
  bool moved = false;
  for (int j = 0; j < 4; ++j) {
    FoldGroup* g = entry.foldGroups[static_cast<size_t>(j)];
    balanceGussetTwist(&scene, design, g);
    const Fold* a = fold(g, g->roleIndexA);
    const Fold* b = fold(g, g->roleIndexB);
    aPairs[static_cast<size_t>(j)] = {a->layerOffset, a->layerDepth};
    bPairs[static_cast<size_t>(j)] = {b->layerOffset, b->layerDepth};
    for (const Fold* f :
         std::initializer_list<const Fold*>{a, b, fold(g, g->roleIndexC), fold(g, 4 - g->roleIndexC)}) {
      EXPECT_LE(std::fabs(f->layerOffset), twistLimit(f->angle, 0) + 1e-6f);
      EXPECT_LE(std::fabs(f->layerDepth), twistLimit(f->angle, 1) + 1e-6f);
      moved = moved || f->layerOffset != 0.0f || f->layerDepth != 0.0f;
    }
  }
  EXPECT_TRUE(moved);

  // The averaging: each main (side) fold the running mean of the corners
  // whose A (B) fold it is, in corner order; a closure whose gusset lies
  // on no wall side is left alone.
  const auto reset = [&] {
    for (Fold* f = design->folds; f; f = f->nextFold) f->layerOffset = f->layerDepth = 0.77f;
  };
  reset();
  entry.flapSide = 1;
  averageGussetTwists(&scene, design);
  EXPECT_EQ(entry.mainfold[0]->layerOffset, 0.77f);
  entry.flapSide = 2;
  averageGussetTwists(&scene, design);
  std::array<Pair, 2> mains{}, sides{};
  std::array<int, 2> mainCount{}, sideCount{};
  const auto mean = [](Pair* slot, int* count, Pair v) {
    *slot = *count == 0 ? v : Pair{(slot->offset + v.offset) / 2, (slot->depth + v.depth) / 2};
    ++*count;
  };
  for (int j = 0; j < 4; ++j) {
    const FoldGroup* g = entry.foldGroups[static_cast<size_t>(j)];
    const size_t m = fold(g, g->roleIndexA) == entry.mainfold[1] ? 1 : 0;
    const size_t k = fold(g, g->roleIndexB) == entry.sidefold[1] ? 1 : 0;
    mean(&mains[m], &mainCount[m], aPairs[static_cast<size_t>(j)]);
    mean(&sides[k], &sideCount[k], bPairs[static_cast<size_t>(j)]);
  }
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(entry.mainfold[i]->layerOffset, mains[i].offset, 1e-6) << i;
    EXPECT_NEAR(entry.mainfold[i]->layerDepth, mains[i].depth, 1e-6) << i;
    EXPECT_NEAR(entry.sidefold[i]->layerOffset, sides[i].offset, 1e-6) << i;
    EXPECT_NEAR(entry.sidefold[i]->layerDepth, sides[i].depth, 1e-6) << i;
  }
  EXPECT_EQ(mainCount[0] + mainCount[1], 4);
}

}  // namespace corner_closure_load_test
}  // namespace
}  // namespace fold
