// Labels on a lofted solid: the cylinder coordinates of sleeves, the front
// triangle of a band, the width of the body round a label, the order and
// placement of labels, their outlines, and the pools a labelled mesh is
// rebuilt in. The solid is a small loft made by hand: rings of eight points
// at 10 + 45k degrees, stitched into two triangles per side.
#include "fold/solids/solid_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"
#include "fold/solids/solid_labels_attach.h"
#include "fold/solids/solid_labels_growth.h"
#include "fold/solids/solid_labels_mapping.h"
#include "fold/solids/solid_labels_pools.h"
#include "fold/solids/solid_labels_unwrap.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace solid_labels_test {

constexpr double kDegree = 3.14159265358979 / 180.0;
// Side of a regular octagon of radius 1: 2 sin(22.5 degrees).
constexpr float kSide = 0.76536686f;

struct Ring {
  float height;
  float radius;
};

// A loft of octagonal rings. Band k between rings k and k + 1 has, per side
// i, the triangle (upper i, lower i, upper i+1) and then (upper i+1, lower
// i, lower i+1).
struct Loft {
  SolidModel* model = nullptr;
  SceneDesign design;

  explicit Loft(const std::vector<Ring>& rings, double startDegrees = 10.0) {
    model = newSolidModel();
    model->kind = kLoftedSolidModel;
    const int32_t n = static_cast<int32_t>(rings.size());
    model->loftVertexCount = 8 * n;
    model->loftVertices = newArray<engine::Point3D>(static_cast<size_t>(8 * n));
    model->loftTriangleCount = 16 * (n - 1);
    model->loftTriangles = newArray<LoftTriangle>(static_cast<size_t>(16 * (n - 1)));
    SolidSection** slot = &model->sections;
    for (int32_t r = 0; r < n; ++r) {
      SolidSection* s = newSolidSection();
      s->pointCount = 8;
      s->firstVertex = 8 * r;
      s->height = rings[r].height;
      s->triangleCount = r + 1 < n ? 16 : 0;
      s->firstTriangle = 16 * r;
      for (int k = 0; k < 8; ++k) {
        const double a = (startDegrees + 45.0 * k) * kDegree;
        model->loftVertices[8 * r + k] = {static_cast<float>(rings[r].radius * std::cos(a)),
                                          static_cast<float>(rings[r].radius * std::sin(a)), rings[r].height};
      }
      if (r + 1 < n) {
        for (int k = 0; k < 8; ++k) {
          const int32_t lo = 8 * r, up = 8 * (r + 1), k1 = (k + 1) % 8;
          LoftTriangle& a = model->loftTriangles[16 * r + 2 * k];
          a.vertices[0] = up + k;
          a.vertices[1] = lo + k;
          a.vertices[2] = up + k1;
          a.advancedUpper = 1;
          LoftTriangle& b = model->loftTriangles[16 * r + 2 * k + 1];
          b.vertices[0] = up + k1;
          b.vertices[1] = lo + k;
          b.vertices[2] = lo + k1;
        }
      }
      *slot = s;
      slot = &s->next;
    }
    design.solidModel = model;
  }
  ~Loft() { freeSolidModel(&model); }
  SolidSection* section(int i) const {
    SolidSection* s = model->sections;
    while (i-- > 0) s = s->next;
    return s;
  }
  engine::Point3D vertex(int ring, int k) const { return model->loftVertices[8 * ring + k]; }
};

engine::ItemTreeNode* rectangleTree(float x0, float y0, float x1, float y1) {
  engine::Item* list = nullptr;
  const engine::Point2D p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 4; ++i) engine::appendItem(&list, engine::makeLine(p[i], p[(i + 1) % 4]));
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&list, 0, &tree);
  return tree;
}

// A label whose artwork is a rectangle; it owns its tree.
struct TestLabel {
  SolidLabel* label = newSolidLabel();
  TestLabel(float x0, float y0, float x1, float y1) { label->section = rectangleTree(x0, y0, x1, y1); }
  ~TestLabel() {
    if (label) {
      engine::freeItemTree(&label->section);
      freeSolidLabel(&label);
    }
  }
};

// --- full-wrap coordinates ---

TEST(SolidLabelUnwrap, SeamCircumferenceAndHeightsOfACylinder) {
  Loft loft({{0, 1}, {2, 1}, {4, 1}});
  TestLabel label(-1, 1, 1, 4);  // centre y 2.5
  computeUnwrapHeights(loft.model, *label.label);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const SolidSection* s = loft.section(i);
    // Below the middle: 190, 235, 280 and 325 degrees; 280 is nearest x = 0.
    EXPECT_EQ(s->seamPoint, 6);
    EXPECT_NEAR(s->circumference, 8 * kSide, testkit::kRoundingTolerance);
    EXPECT_NEAR(s->unwrapHeight, s->height, testkit::kRoundingTolerance);
  }
}

TEST(SolidLabelUnwrap, ASteepConeUnwrapsLongerAndIsAnchoredAtTheLabel) {
  // Radius 2 to 1 over height 1, then straight. The circumference drops by
  // 6.122935: s = 6.122935 / 6.283 - tan 25 = 0.508217 and the band's
  // surface height is sqrt(s^2 + 1) = 1.121733.
  Loft loft({{0, 2}, {1, 1}, {2, 1}});
  {
    TestLabel low(-1, 0.2f, 1, 0.8f);
    computeUnwrapHeights(loft.model, *low.label);
    EXPECT_NEAR(loft.section(0)->unwrapHeight, 0.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(loft.section(1)->unwrapHeight, 1.121733f, testkit::kComputedTolerance);
    EXPECT_NEAR(loft.section(2)->unwrapHeight, 2.121733f, testkit::kComputedTolerance);
  }
  TestLabel high(-1, 1.2f, 1, 1.8f);  // lies in the upper band
  computeUnwrapHeights(loft.model, *high.label);
  EXPECT_NEAR(loft.section(0)->unwrapHeight, -0.121733f, testkit::kComputedTolerance);
  EXPECT_NEAR(loft.section(1)->unwrapHeight, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(loft.section(2)->unwrapHeight, 2.0f, testkit::kComputedTolerance);
}

TEST(SolidLabelUnwrap, FlatEndBandsTakeTheirNeighboursHeight) {
  Loft loft({{0, 1}, {0.002f, 1}, {2, 1}, {2.003f, 1}});
  TestLabel label(-1, 0.5f, 1, 1.5f);
  computeUnwrapHeights(loft.model, *label.label);
  EXPECT_FLOAT_EQ(loft.section(0)->unwrapHeight, loft.section(1)->unwrapHeight);
  EXPECT_FLOAT_EQ(loft.section(3)->unwrapHeight, loft.section(2)->unwrapHeight);
}

TEST(SolidLabelUnwrap, ArcPositionsRoundTheRing) {
  Loft loft({{0, 1}, {2, 1}});
  TestLabel label(-1, 0, 1, 2);
  computeUnwrapHeights(loft.model, *label.label);
  const SolidSection& s = *loft.section(0);
  const float c = 8 * kSide;
  const float seamX = static_cast<float>(std::cos(280 * kDegree));
  const engine::Point3D p6 = loft.vertex(0, 6), p5 = loft.vertex(0, 5), p7 = loft.vertex(0, 7);
  const engine::Point3D p0 = loft.vertex(0, 0);
  struct Case {
    const char* name;
    engine::Point3D point;
    float f;  // arc position before scaling
  };
  const Case cases[] = {
      {"seam", p6, seamX},
      {"one side on", p7, seamX + kSide},
      {"half way to the next", {0.5f * (p7.x + p0.x), 0.5f * (p7.y + p0.y), 0}, seamX + 1.5f * kSide},
      {"a quarter back",
       {p6.x + 0.25f * (p5.x - p6.x), p6.y + 0.25f * (p5.y - p6.y), 0},
       seamX - 0.25f * kSide},
      // Four sides on lies past half the ring: the sleeve's ends meet there.
      {"past half", loft.vertex(0, 2), seamX + 4 * kSide - c},
      {"three sides back", loft.vertex(0, 3), seamX - 3 * kSide},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_NEAR(ringArcPosition(*loft.model, 10.0f, s, k.point), k.f * 10.0f / c,
                testkit::kComputedTolerance);
  }
  // Around the seam the position does not depend on the label's width scale.
  EXPECT_NEAR(ringArcPosition(*loft.model, c, s, p7), seamX + kSide, testkit::kComputedTolerance);
}

TEST(SolidLabelUnwrap, PointsOnTheModel) {
  Loft loft({{0, 1}, {2, 1}, {4, 1}});
  TestLabel label(-1, 0.5f, 1, 3.5f);
  computeUnwrapHeights(loft.model, *label.label);
  const float c = 8 * kSide;
  const float w = 12.0f;
  const float seamX = static_cast<float>(std::cos(280 * kDegree));
  float uv[2];
  // At a section's height its own ring alone.
  const engine::Point3D atRing = loft.vertex(1, 7);
  EXPECT_NEAR(unwrapPointOnModel(*loft.model, w, atRing, uv), (seamX + kSide) * w / c,
              testkit::kComputedTolerance);
  EXPECT_NEAR(uv[1], 2.0f, testkit::kRoundingTolerance);
  // Between two rings: both rings give the same position on a cylinder.
  engine::Point3D between = loft.vertex(0, 7);
  between.z = 2.5f;
  unwrapPointOnModel(*loft.model, w, between, uv);
  EXPECT_NEAR(uv[0], (seamX + kSide) * w / c, testkit::kComputedTolerance);
  EXPECT_NEAR(uv[1], 2.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(unwrapHeight(*loft.model, 1.0f), 1.0f, testkit::kRoundingTolerance);

  // A ring of one point gives u = 0.
  SolidSection point;
  point.pointCount = 1;
  point.firstVertex = 0;
  point.circumference = 0;
  EXPECT_EQ(ringArcPosition(*loft.model, w, point, loft.vertex(0, 3)), 0.0f);
}

// --- front triangles and the width round the body ---

TEST(SolidLabels, FrontAndBackTriangleOfABand) {
  Loft loft({{0, 1}, {2, 1}});
  // Mean x of (upper 6, lower 5, lower 6) is (cos 235 + 2 cos 280) / 3 =
  // -0.0754, the nearest to the axis on the low-y side; its twin at 55 and
  // 100 degrees is the back one.
  EXPECT_EQ(findFrontTriangle(loft.design, *loft.section(0), true), 11);
  EXPECT_EQ(findFrontTriangle(loft.design, *loft.section(0), false), 3);
  EXPECT_EQ(findFrontTriangle(loft.design, *loft.section(1), true), -1);  // the top ring has no band
}

TEST(SolidLabels, WrapsAroundWhenAsWideAsTheBody) {
  // Walking from the front, the span before the walkers meet is seven sides:
  // 5.357568 on a cylinder of radius 1.
  Loft cylinder({{0, 1}, {2, 1}});
  struct Case {
    float width;
    bool wraps;
  };
  for (const Case& k : {Case{5.40f, true}, Case{5.30f, false}}) {
    TestLabel label(-0.5f * k.width, 0.5f, 0.5f * k.width, 1.5f);
    EXPECT_EQ(labelWrapsAround(cylinder.design, *label.label), k.wraps) << k.width;
  }
  // Bands of radius 1 and 2: the label needs half of 7 + 14 sides (8.0363).
  Loft stepped({{0, 1}, {1, 2}, {2, 2}});
  for (const Case& k : {Case{8.10f, true}, Case{7.95f, false}}) {
    TestLabel label(-0.5f * k.width, 0.2f, 0.5f * k.width, 1.8f);
    EXPECT_EQ(labelWrapsAround(stepped.design, *label.label), k.wraps) << k.width;
  }
  // A label above every band reaches none of them.
  TestLabel above(-10, 5, 10, 6);
  EXPECT_FALSE(labelWrapsAround(stepped.design, *above.label));
}

// --- order and placement ---

struct LabelList {
  std::vector<TestLabel*> owned;
  SolidLabel* head = nullptr;
  void add(float x0, float y0, float x1, float y1) {
    owned.push_back(new TestLabel(x0, y0, x1, y1));
    SolidLabel** slot = &head;
    while (*slot) slot = &(*slot)->next;
    *slot = owned.back()->label;
  }
  std::vector<int> ordinals(SolidLabel* from) const {
    std::vector<int> out;
    for (SolidLabel* l = from; l; l = l->next) out.push_back(l->ordinal);
    return out;
  }
  ~LabelList() {
    for (TestLabel* t : owned) {
      if (t->label) t->label->next = nullptr;
      delete t;
    }
  }
};

TEST(SolidLabels, SortingByHeightAndSideBySide) {
  LabelList list;
  list.add(2, 1, 4, 3);        // 1: beside 2 at the same height, right of it
  list.add(-4, 1, -2, 3);      // 2
  list.add(-1, -1, 1, -0.5f);  // 3: low
  list.add(-1, 8, 1, 9);       // 4: high
  sortSolidLabels(engine::identityTransform(), 1.0f, 10.0f, &list.head);
  EXPECT_EQ(list.ordinals(list.head), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_NEAR(list.head->height, 0.25f, 1e-6);  // centre -0.75 raised by the base
  // Sorting numbers the labels in list order again; the mirror turns the
  // side-by-side pair round.
  const engine::Transform2D mirror{0, 0, -1, 0, 0, 1};
  sortSolidLabels(mirror, 1.0f, 10.0f, &list.head);
  EXPECT_EQ(list.ordinals(list.head), (std::vector<int>{1, 3, 2, 4}));
}

TEST(SolidLabels, PlacementsByHeightAndNeighbours) {
  Loft loft({{0, 1}, {5, 1}, {10, 1}});
  LabelList list;
  list.add(-1, -1, 1, 1);        // bottom (height 0)
  list.add(-3, 3, -1, 5);        // front
  list.add(1, 3, 3, 5);          // back: beside the one before
  list.add(4, 3, 6, 5);          // a second back label: dropped
  list.add(-1, 9.5f, 1, 10.5f);  // top
  list.add(-3, 6.2f, 3, 6.8f);   // wider than the body: round it
  sortSolidLabels(engine::identityTransform(), 0.0f, 10.0f, &list.head);
  loft.model->labels = list.head;
  const int64_t before = solidLabelFreeList().inUse();
  // The dropped label's tree goes with it.
  TestLabel* dropped = list.owned[3];
  classifySolidLabels(loft.design, loft.model, 10.0f);
  EXPECT_EQ(solidLabelFreeList().inUse(), before - 1);
  dropped->label = nullptr;
  std::vector<int> ordinals, placements;
  for (SolidLabel* l = loft.model->labels; l; l = l->next) {
    ordinals.push_back(l->ordinal);
    placements.push_back(l->placement);
  }
  // The bottom label moves to the end.
  EXPECT_EQ(ordinals, (std::vector<int>{2, 3, 6, 5, 1}));
  EXPECT_EQ(placements,
            (std::vector<int>{kLabelFront, kLabelBack, kLabelWrapAround, kLabelTop, kLabelBottom}));
  loft.model->labels = nullptr;
}

TEST(SolidLabels, SleevesKeepTheirPlacement) {
  Loft loft({{0, 1}, {5, 1}});
  LabelList list;
  list.add(-1, 2, 1, 3);
  list.head->placement = kLabelFullWrap;
  loft.model->labels = list.head;
  classifySolidLabels(loft.design, loft.model, 5.0f);
  EXPECT_EQ(loft.model->labels->placement, kLabelFullWrap);
  loft.model->labels = nullptr;
}

// --- outlines ---

TEST(SolidLabels, OutlineOfLinesAndOfAnEmptyLabel) {
  // An L of two rectangles that cross: the boundary runs round both.
  engine::Item* items = nullptr;
  auto rect = [&](float x0, float y0, float x1, float y1) {
    const engine::Point2D p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) engine::appendItem(&items, engine::makeLine(p[i], p[(i + 1) % 4]));
  };
  rect(0, 0, 4, 1);
  rect(0, 0, 1, 3);
  SolidLabel* label = newSolidLabel();
  engine::buildItemTree(&items, 0, &label->section);
  engine::ItemListPtr outline = labelOutline(nullptr, *label);
  ASSERT_NE(outline.get(), nullptr);
  EXPECT_NEAR(outlineArea(outline.get()), 4 + 2, testkit::kComputedTolerance);  // counterclockwise
  EXPECT_FALSE(outlineIsRectangular(outline.get()));     // 6 of the box's 12
  engine::freeItemTree(&label->section);

  // Only a text: the section's box is the outline.
  engine::TextItem* text = engine::newItemOf<engine::TextItem>();
  engine::Item* list = text;
  engine::buildItemTree(&list, 0, &label->section);
  label->section->box = {2, 5, 1, 3};
  outline = labelOutline(nullptr, *label);
  ASSERT_NE(outline.get(), nullptr);
  EXPECT_NEAR(outlineArea(outline.get()), 6.0f, testkit::kRoundingTolerance);
  EXPECT_TRUE(outlineIsRectangular(outline.get()));
  EXPECT_EQ(outline->typeCode, 14);
  engine::freeItemTree(&label->section);
  freeSolidLabel(&label);
}

TEST(SolidLabels, PicturesGiveTheirCornersUnlessInAnImageFrame) {
  auto picture = [](float x0, float y0, float x1, float y1) {
    engine::ImageItem* image = engine::newItemOf<engine::ImageItem>();
    // Clockwise corners: the outline still runs counterclockwise.
    image->corners = {engine::Point2D{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    return image;
  };
  SolidLabel* label = newSolidLabel();
  engine::Item* list = picture(0, 0, 2, 1);
  engine::buildItemTree(&list, 0, &label->section);
  // A second picture, inside a section of the image-frame class, is left out.
  engine::Item* framed = picture(0, 0, 5, 5);
  engine::ItemTreeNode* frame = nullptr;
  engine::buildItemTree(&framed, 0, &frame);
  engine::makeSectionNode(frame, 500)->sectionClass = engine::kClassImageFrame;
  engine::insertItemNode(frame, label->section);
  const engine::ItemListPtr outline = labelOutline(nullptr, *label);
  ASSERT_NE(outline.get(), nullptr);
  EXPECT_NEAR(outlineArea(outline.get()), 2.0f, testkit::kRoundingTolerance);
  engine::freeItemTree(&label->section);
  freeSolidLabel(&label);
}

// --- merging ---

std::string sectionName(const engine::ItemTreeNode* node) {
  if (!node || !node->record) return "";
  std::string name(node->record->name.data(), node->record->name.size());
  return name.substr(0, name.find(' '));
}

TEST(SolidLabels, OverlappingLabelsMergeUnderOneHolder) {
  SolidModel* model = newSolidModel();
  LabelList list;
  list.add(0, 0, 4, 4);    // 1: the keeper
  list.add(1, 1, 2, 2);    // 2: inside it
  list.add(10, 0, 12, 2);  // 3: apart
  list.add(3, 3, 6, 6);    // 4: crosses the first
  int ordinal = 0;
  for (SolidLabel* l = list.head; l; l = l->next) l->ordinal = ++ordinal;
  model->labels = list.head;
  const int64_t before = solidLabelFreeList().inUse();
  mergeOverlappingLabels(nullptr, model);
  EXPECT_EQ(solidLabelFreeList().inUse(), before - 2);
  ASSERT_NE(model->labels, nullptr);
  SolidLabel* kept = model->labels;
  EXPECT_EQ(kept->ordinal, 1);
  ASSERT_NE(kept->next, nullptr);
  EXPECT_EQ(kept->next->ordinal, 3);
  EXPECT_EQ(kept->next->next, nullptr);
  engine::ItemTreeNode* holder = kept->section;
  EXPECT_EQ(sectionName(holder), "H");
  // Four labels: a step of 1.00; each merged section at its ordinal.
  EXPECT_EQ(sectionName(engine::findSectionNode(holder, 100)), "MERG1");
  EXPECT_EQ(sectionName(engine::findSectionNode(holder, 200)), "MERG2");
  EXPECT_EQ(sectionName(engine::findSectionNode(holder, 400)), "MERG4");
  EXPECT_FLOAT_EQ(holder->box.xmax, 6.0f);
  // The list's owners: the holder now belongs to the first label; the
  // absorbed labels' records are back on their list.
  for (TestLabel* t : list.owned)
    if (t->label != kept && t->label != kept->next) t->label = nullptr;
  model->labels = nullptr;
  freeSolidModel(&model);
}

TEST(SolidLabels, BoxesThatOverlapWithoutTheirOutlinesStayApart) {
  SolidModel* model = newSolidModel();
  SolidLabel* l = newSolidLabel();
  engine::Item* items = nullptr;
  const engine::Point2D p[6] = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
  for (int i = 0; i < 6; ++i) engine::appendItem(&items, engine::makeLine(p[i], p[(i + 1) % 6]));
  engine::buildItemTree(&items, 0, &l->section);
  l->ordinal = 1;
  TestLabel square(2, 2, 3, 3);
  square.label->ordinal = 2;
  l->next = square.label;
  model->labels = l;
  mergeOverlappingLabels(nullptr, model);
  EXPECT_EQ(model->labels, l);
  EXPECT_EQ(l->next, square.label);
  EXPECT_EQ(sectionName(l->section), "");
  l->next = nullptr;
  model->labels = nullptr;
  engine::freeItemTree(&l->section);
  freeSolidLabel(&l);
  freeSolidModel(&model);
}

// --- mapping measures ---

// The loft's triangles with a cap under the bottom ring (centre n) and over
// the top ring (centre n + 1), as the solid's mesh has them.
Mesh* meshOf(const Loft& loft) {
  const SolidModel& m = *loft.model;
  const int32_t n = m.loftVertexCount, t = m.loftTriangleCount;
  Mesh* mesh = newMesh();
  mesh->vertexCount = n + 2;
  mesh->polygonCount = t + 16;
  mesh->vertices = newArray<float>(static_cast<size_t>(3 * (n + 2)));
  mesh->indices = newArray<int32_t>(static_cast<size_t>(3 * (t + 16)));
  mesh->polygonStarts = newArray<int32_t>(static_cast<size_t>(t + 17));
  for (int32_t i = 0; i < n; ++i) {
    mesh->vertices[3 * i] = m.loftVertices[i].x;
    mesh->vertices[3 * i + 1] = m.loftVertices[i].y;
    mesh->vertices[3 * i + 2] = m.loftVertices[i].z;
  }
  mesh->vertices[3 * (n + 1) + 2] = m.loftVertices[n - 1].z;
  int32_t* out = mesh->indices;
  for (int32_t j = 0; j < t; ++j)
    for (int32_t k = 0; k < 3; ++k) *out++ = m.loftTriangles[j].vertices[k];
  for (int32_t k = 0; k < 8; ++k) {
    *out++ = 8 - k - 1;
    *out++ = 8 - (k + 1) % 8 - 1;
    *out++ = n;
  }
  for (int32_t k = 0; k < 8; ++k) {
    *out++ = n - 8 + k;
    *out++ = n - 8 + (k + 1) % 8;
    *out++ = n + 1;
  }
  for (int32_t p = 0; p <= t + 16; ++p) mesh->polygonStarts[p] = 3 * p;
  return mesh;
}

TEST(SolidLabelMapping, SamplesAverageIntoTwoCopies) {
  LabelUv uv;
  EXPECT_EQ(addUvSample(1.0f, 2.0f, 0.5f, &uv), 0);
  EXPECT_EQ(addUvSample(1.3f, 2.6f, 0.5f, &uv), 0);  // near: averaged in
  EXPECT_EQ(uv.samples, 2);
  EXPECT_FLOAT_EQ(uv.u, 1.15f);
  EXPECT_FLOAT_EQ(uv.v, 2.3f);
  EXPECT_EQ(addUvSample(-4.0f, 2.0f, 0.5f, &uv), 1);  // across the seam
  EXPECT_EQ(addUvSample(-4.2f, 3.0f, 0.5f, &uv), 1);
  EXPECT_EQ(uv.samples2, 2);
  EXPECT_FLOAT_EQ(uv.u2, -4.1f);
  EXPECT_FLOAT_EQ(uv.v2, 2.5f);
  EXPECT_EQ(uv.samples, 2);
}

TEST(SolidLabelMapping, TrianglesAcrossEdgesAndCornerAngles) {
  Loft loft({{0, 1}, {2, 1}});
  Mesh* mesh = meshOf(loft);
  EXPECT_EQ(triangleAcrossEdge(*mesh, 5, 6), 14);  // (upper 6, lower 5, lower 6)
  EXPECT_EQ(triangleAcrossEdge(*mesh, 6, 5), 16);  // the bottom cap's centre
  EXPECT_EQ(triangleAcrossEdge(*mesh, 5, 7), -1);  // no such edge
  const float square[] = {0, 0, 0, 2, 0, 0, 2, 0, 3, 0, 0, 0};
  EXPECT_NEAR(cornerAngle3D(square, 0, 1, 2), 1.5707963f, 1e-6);
  EXPECT_NEAR(cornerAngle3D(square, 1, 0, 2), std::atan2(3.0f, 2.0f), 1e-6);
  EXPECT_EQ(cornerAngle3D(square, 1, 0, 3), 0.0f);  // 3 lies on 0
  freeMesh(&mesh);
}

TEST(SolidLabelMapping, AnchorPolygonsOfEachPlacement) {
  Loft loft({{0, 1}, {2, 1}});
  Mesh* mesh = meshOf(loft);
  SolidLabel label;
  struct Case {
    int32_t placement;
    float r;
    int32_t anchor;
  };
  // The side between 235 and 280 degrees crosses x = 0 at the front; its
  // second triangle holds (0, 1). The back side's twin is triangle 3. The
  // caps' triangles all touch the centre: the first of each cap wins.
  const Case cases[] = {{kLabelFront, 1.0f, 11}, {kLabelBack, 1.0f, 3},    {kLabelWrapAround, 1.0f, 11},
                        {kLabelTop, 0.0f, 24},   {kLabelBottom, 0.0f, 16}, {kLabelFront, 5.0f, -1}};
  for (const Case& k : cases) {
    label.placement = k.placement;
    EXPECT_EQ(
        findLabelAnchor(mesh->polygonStarts, mesh->polygonCount, mesh->indices, mesh->vertices, label, k.r),
        k.anchor)
        << k.placement << " at " << k.r;
  }
  freeMesh(&mesh);
}

// --- pools ---

TEST(SolidLabelPools, CornersShareVerticesWithinTheTolerance) {
  MeshPool plain(false), textured(true);
  const PoolCorner a{{0, 0, 0}, 0, 0}, b{{1, 0, 0}, 1, 0}, c{{0, 1, 0}, 0, 1}, d{{1, 1, 0}, 1, 1};
  // The same point with other label coordinates: one plain vertex, two
  // textured ones (a seam of a sleeve).
  const PoolCorner bNear{{1.004f, 0, 0}, 1.003f, 0};
  const PoolCorner bSeam{{1, 0, 0}, -1, 0};
  addPlainTriangle(a, b, c, &plain);
  addPlainTriangle(bSeam, d, c, &plain);
  EXPECT_EQ(plain.vertexCount(), 4);
  EXPECT_EQ(plain.indices, (std::vector<int32_t>{0, 1, 2, 1, 3, 2}));
  addTexturedTriangle(a, b, c, &textured);
  addTexturedTriangle(bNear, d, c, &textured);
  addTexturedTriangle(bSeam, d, c, &textured);
  EXPECT_EQ(textured.vertexCount(), 5);
  EXPECT_EQ(textured.indices, (std::vector<int32_t>{0, 1, 2, 1, 3, 2, 4, 3, 2}));
  EXPECT_EQ(textured.starts, (std::vector<int32_t>{0, 3, 6, 9}));

  Mesh* mesh = newMesh();
  takeMeshPool(textured, mesh);
  EXPECT_EQ(mesh->vertexCount, 5);
  EXPECT_EQ(mesh->polygonCount, 3);
  ASSERT_NE(mesh->texCoords, nullptr);
  EXPECT_EQ(mesh->texCoords[8], -1.0f);
  EXPECT_EQ(mesh->indexCount(), 9);
  EXPECT_EQ(mesh->normals, nullptr);
  takeMeshPool(MeshPool(false), mesh);  // an empty pool leaves no arrays
  EXPECT_EQ(mesh->vertices, nullptr);
  EXPECT_EQ(mesh->polygonCount, 0);
  freeMesh(&mesh);
}

// --- cutting a mesh along a label ---

// A flat square in the x, z plane, two triangles; its label coordinates are
// (x, z).
struct FlatSquare {
  SolidModel* model = newSolidModel();
  std::vector<LabelUv> uvs;
  FlatSquare() {
    Mesh* mesh = newMesh();
    mesh->vertexCount = 4;
    mesh->polygonCount = 2;
    mesh->vertices = newArray<float>(12);
    const float v[12] = {0, 0, 0, 2, 0, 0, 2, 0, 2, 0, 0, 2};
    std::copy(v, v + 12, mesh->vertices);
    mesh->indices = newArray<int32_t>(6);
    const int32_t i[6] = {0, 1, 2, 0, 2, 3};
    std::copy(i, i + 6, mesh->indices);
    mesh->polygonStarts = newArray<int32_t>(3);
    mesh->polygonStarts[1] = 3;
    mesh->polygonStarts[2] = 6;
    mesh->material.moreColour = {0.5f, 0.25f, 0, 1};
    model->meshes = mesh;
    uvs.resize(4);
    for (int k = 0; k < 4; ++k) addUvSample(v[3 * k], v[3 * k + 2], 0.1f, &uvs[static_cast<size_t>(k)]);
  }
  ~FlatSquare() { freeSolidModel(&model); }
};

double meshArea(const Mesh& mesh) {
  double area = 0;
  for (int32_t p = 0; p < mesh.polygonCount; ++p) {
    const int32_t* t = mesh.indices + mesh.polygonStarts[p];
    const float* a = mesh.vertices + 3 * t[0];
    const float* b = mesh.vertices + 3 * t[1];
    const float* c = mesh.vertices + 3 * t[2];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  }
  return area;
}

TEST(SolidLabelSplit, ALabelOverTheWholeMeshLeavesOneTexturedMesh) {
  for (float margin : {0.5f, 0.0f}) {  // beyond the mesh, and exactly on its border
    SCOPED_TRACE(margin);
    FlatSquare square;
    SolidLabel label;
    label.ordinal = 3;
    engine::ItemTreeNode* outline = rectangleTree(-margin, -margin, 2 + margin, 2 + margin);
    splitMeshByLabel(square.model, &label, square.uvs.data(), outline);
    engine::freeItemTree(&outline);
    Mesh* mesh = square.model->meshes;
    EXPECT_EQ(mesh->nextMesh, nullptr);
    EXPECT_EQ(mesh->sourceLabel, &label);
    EXPECT_EQ(mesh->labelOrdinal, 3);
    EXPECT_EQ(mesh->polygonCount, 2);  // both triangles taken whole
    EXPECT_EQ(mesh->vertexCount, 4);
    ASSERT_NE(mesh->texCoords, nullptr);
    EXPECT_EQ(mesh->texCoords[2 * 2], 2.0f);
    EXPECT_EQ(mesh->texCoords[2 * 2 + 1], 2.0f);
  }
}

TEST(SolidLabelSplit, ASmallLabelIsCutOutOfTheTrianglesItCrosses) {
  FlatSquare square;
  SolidLabel label;
  label.ordinal = 2;
  // Across the square's diagonal: it covers neither triangle.
  engine::ItemTreeNode* outline = rectangleTree(0.5f, 0.25f, 1.5f, 1.25f);
  splitMeshByLabel(square.model, &label, square.uvs.data(), outline);
  engine::freeItemTree(&outline);
  Mesh* plain = square.model->meshes;
  ASSERT_NE(plain->nextMesh, nullptr);
  Mesh* textured = plain->nextMesh;
  EXPECT_EQ(plain->sourceLabel, nullptr);
  EXPECT_EQ(plain->texCoords, nullptr);
  EXPECT_EQ(textured->sourceLabel, &label);
  EXPECT_EQ(textured->material.moreColour[1], 0.25f);
  EXPECT_NEAR(meshArea(*textured), 1.0, testkit::kComputedTolerance);
  EXPECT_NEAR(meshArea(*plain), 3.0, testkit::kComputedTolerance);
  // The cut vertices lie where their label coordinates say (u = x, v = z).
  for (int32_t k = 0; k < textured->vertexCount; ++k) {
    EXPECT_NEAR(textured->texCoords[2 * k], textured->vertices[3 * k], testkit::kRoundingTolerance);
    EXPECT_NEAR(textured->texCoords[2 * k + 1], textured->vertices[3 * k + 2], testkit::kRoundingTolerance);
    EXPECT_EQ(textured->vertices[3 * k + 1], 0.0f);
  }
}

TEST(SolidLabelSplit, TrianglesWithAnUnmappedCornerStayPlain) {
  FlatSquare square;
  square.uvs[3] = LabelUv{};  // the second triangle's last corner
  SolidLabel label;
  engine::ItemTreeNode* outline = rectangleTree(-1, -1, 3, 3);
  splitMeshByLabel(square.model, &label, square.uvs.data(), outline);
  engine::freeItemTree(&outline);
  Mesh* plain = square.model->meshes;
  ASSERT_NE(plain->nextMesh, nullptr);
  EXPECT_EQ(plain->polygonCount, 1);
  EXPECT_EQ(plain->nextMesh->polygonCount, 1);
  EXPECT_NEAR(meshArea(*plain), 2.0, testkit::kRoundingTolerance);
}

TEST(SolidLabelSplit, PolygonsOfMoreCornersStayPlain) {
  FlatSquare square;
  Mesh* mesh = square.model->meshes;
  mesh->polygonCount = 1;
  const int32_t quad[4] = {0, 1, 2, 3};
  std::copy(quad, quad + 4, mesh->indices);
  mesh->polygonStarts[1] = 4;
  SolidLabel label;
  engine::ItemTreeNode* outline = rectangleTree(-1, -1, 3, 3);
  splitMeshByLabel(square.model, &label, square.uvs.data(), outline);
  engine::freeItemTree(&outline);
  EXPECT_EQ(mesh->nextMesh, nullptr);
  EXPECT_EQ(mesh->sourceLabel, nullptr);
  EXPECT_EQ(mesh->polygonCount, 2);
  EXPECT_NEAR(meshArea(*mesh), 4.0, testkit::kRoundingTolerance);
}

// --- mapping a label onto a mesh ---

// A flat grid facing the front (-y): x from -2 to 2, z from 0 to 4, two
// triangles per unit square.
struct FrontGrid {
  SolidModel* model = newSolidModel();
  FrontGrid() {
    Mesh* mesh = newMesh();
    mesh->vertexCount = 25;
    mesh->polygonCount = 32;
    mesh->vertices = newArray<float>(75);
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 5; ++i) {
        mesh->vertices[3 * (5 * j + i)] = static_cast<float>(i - 2);
        mesh->vertices[3 * (5 * j + i) + 2] = static_cast<float>(j);
      }
    mesh->indices = newArray<int32_t>(96);
    mesh->polygonStarts = newArray<int32_t>(33);
    int32_t* out = mesh->indices;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        const int32_t a = 5 * j + i, b = a + 1, c = a + 6, d = a + 5;
        for (int32_t v : {a, b, c, a, c, d}) *out++ = v;
      }
    for (int p = 0; p <= 32; ++p) mesh->polygonStarts[p] = 3 * p;
    model->meshes = mesh;
  }
  ~FrontGrid() { freeSolidModel(&model); }
};

struct MappedLabel {
  SolidLabel label;
  engine::ItemTreeNode* clip = nullptr;
  MappedLabel(float x0, float y0, float x1, float y1, float height) {
    clip = rectangleTree(x0, y0, x1, y1);
    label.clipOutline = clip;
    label.placement = kLabelFront;
    label.height = height;
    label.ordinal = 1;
  }
  ~MappedLabel() { engine::freeItemTree(&clip); }
};

TEST(SolidLabelGrowth, AFrontLabelUnfoldsOntoAFlatGrid) {
  struct Case {
    float x0, y0, x1, y1;
    double texturedArea;
    bool split;
  };
  const Case cases[] = {
      {-0.5f, 1.5f, 0.5f, 2.5f, 1.0, true},     // inside: cut out of eight triangles
      {-3.0f, -1.0f, 3.0f, 5.0f, 16.0, false},  // beyond the grid: one textured mesh
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.texturedArea);
    FrontGrid grid;
    MappedLabel label(k.x0, k.y0, k.x1, k.y1, 0.5f * (k.y0 + k.y1));
    mapLabelOntoModel(nullptr, grid.model, &label.label);
    Mesh* first = grid.model->meshes;
    Mesh* textured = k.split ? first->nextMesh : first;
    ASSERT_NE(textured, nullptr);
    EXPECT_EQ(textured->sourceLabel, &label.label);
    EXPECT_EQ(textured->nextMesh, nullptr);
    EXPECT_NEAR(meshArea(*textured), k.texturedArea, testkit::kComputedTolerance);
    if (k.split) EXPECT_NEAR(meshArea(*first), 16.0 - k.texturedArea, testkit::kComputedTolerance);
    // A flat grid unfolds onto itself: u = x, v = z.
    for (int32_t v = 0; v < textured->vertexCount; ++v) {
      EXPECT_NEAR(textured->texCoords[2 * v], textured->vertices[3 * v], testkit::kComputedTolerance);
      EXPECT_NEAR(textured->texCoords[2 * v + 1], textured->vertices[3 * v + 2], testkit::kComputedTolerance);
    }
  }
}

TEST(SolidLabelGrowth, LabelsOnACylinderKeepTheirArea) {
  // Unfolding the prism's flat sides keeps lengths: the label's pieces have
  // its area on the surface too, and its v stays the height.
  {
    Loft loft({{0, 1}, {2, 1}});
    loft.model->meshes = meshOf(loft);
    MappedLabel label(-0.3f, 0.5f, 0.3f, 1.5f, 1.0f);
    mapLabelOntoModel(nullptr, loft.model, &label.label);
    Mesh* textured = loft.model->meshes->nextMesh;
    ASSERT_NE(textured, nullptr);
    EXPECT_NEAR(meshArea(*textured), 0.6, testkit::kComputedTolerance);
    for (int32_t v = 0; v < textured->vertexCount; ++v)
      EXPECT_NEAR(textured->texCoords[2 * v + 1], textured->vertices[3 * v + 2], testkit::kComputedTolerance);
  }
  // A sleeve as wide as the body goes all the way round: its band between
  // heights 0.5 and 1.5 covers the eight sides. (Arc positions start at the
  // seam point's x: with the seam on the axis the sleeve's ends meet where
  // the ring's ends do.)
  {
    Loft loft({{0, 1}, {2, 1}}, 0.0);
    loft.model->meshes = meshOf(loft);
    const float c = 8 * kSide;
    MappedLabel label(-0.5f * c, 0.5f, 0.5f * c, 1.5f, 1.0f);
    label.label.placement = kLabelFullWrap;
    label.label.section = label.clip;
    mapLabelOntoModel(nullptr, loft.model, &label.label);
    Mesh* textured = loft.model->meshes->nextMesh;
    ASSERT_NE(textured, nullptr);
    EXPECT_EQ(label.label.placement, kLabelFullWrap);
    EXPECT_NEAR(meshArea(*textured), c * 1.0, testkit::kChainedTolerance);
    EXPECT_NEAR(meshArea(*loft.model->meshes), c * 1.0 + 2 * 2.828427,
                testkit::kChainedTolerance);  // the rest of the sides and the caps
  }
}

TEST(SolidLabelGrowth, ALabelWithoutAnchorLeavesTheMeshPlain) {
  FrontGrid grid;
  MappedLabel label(-0.5f, 9.5f, 0.5f, 10.5f, 10.0f);
  mapLabelOntoModel(nullptr, grid.model, &label.label);
  Mesh* mesh = grid.model->meshes;
  EXPECT_EQ(mesh->nextMesh, nullptr);
  EXPECT_EQ(mesh->sourceLabel, nullptr);
  EXPECT_EQ(mesh->polygonCount, 32);
  EXPECT_NEAR(meshArea(*mesh), 16.0, testkit::kComputedTolerance);
}

// --- attaching a design's labels ---

TEST(SolidLabelAttach, ALabelIsCentredFiledAsItsGroupAndMapped) {
  Loft loft({{0, 1}, {2, 1}});
  loft.model->meshes = meshOf(loft);
  engine::ItemTreeNode* designSection = engine::newItemNode();
  engine::makeSectionNode(designSection, 100);
  loft.design.section = designSection;
  // The artwork beside the profile: a unit square with its centre line at
  // x = 3.5 (line type 10).
  engine::Item* items = nullptr;
  const engine::Point2D p[4] = {{3, 0.5f}, {4, 0.5f}, {4, 1.5f}, {3, 1.5f}};
  for (int i = 0; i < 4; ++i) engine::appendItem(&items, engine::makeLine(p[i], p[(i + 1) % 4]));
  engine::LineItem* centre = engine::makeLineXY(3.5f, 0.6f, 3.5f, 1.4f);
  centre->typeCode = 10;
  engine::appendItem(&items, centre);
  engine::ItemTreeNode* artwork = nullptr;
  engine::buildItemTree(&items, 0, &artwork);
  loft.model->labels = newSolidLabel();
  loft.model->labels->section = artwork;

  attachSolidLabels(nullptr, nullptr, &loft.design, engine::identityTransform(), 0.0f);

  SolidLabel* label = loft.model->labels;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->ordinal, 1);
  EXPECT_EQ(label->placement, kLabelFront);
  EXPECT_NEAR(label->height, 1.0f, 1e-6);
  ASSERT_NE(label->section, nullptr);
  EXPECT_EQ(sectionName(label->section), "G1");
  EXPECT_EQ(engine::findSectionNode(designSection, 100), label->section);
  engine::ItemTreeNode* original = engine::findSectionNode(label->section, 90);
  EXPECT_EQ(sectionName(original), "ORIGINAL");
  EXPECT_EQ(sectionName(engine::findSectionNode(label->section, 100)), "CLIP");
  EXPECT_EQ(label->clipOutline, engine::findSectionNode(label->section, 100));
  // Centred on the axis, the centre line taken out.
  EXPECT_NEAR(original->box.xmin, -0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(original->box.xmax, 0.5f, testkit::kRoundingTolerance);
  int centreLines = 0;
  engine::forEachItemBelow(original, [&](const engine::Item* i) { centreLines += i->typeCode == 10; });
  EXPECT_EQ(centreLines, 0);
  // Mapped onto the front, the loft data released.
  Mesh* textured = loft.model->meshes->nextMesh;
  ASSERT_NE(textured, nullptr);
  EXPECT_EQ(textured->sourceLabel, label);
  EXPECT_NEAR(meshArea(*textured), 1.0, testkit::kComputedTolerance);
  EXPECT_EQ(loft.model->loftVertices, nullptr);
  EXPECT_EQ(loft.model->loftTriangleCount, 0);
  EXPECT_EQ(loft.model->sections, nullptr);
  engine::freeItemTree(&artwork);
  engine::freeItemTree(&designSection);
}

}  // namespace solid_labels_test
}  // namespace
}  // namespace fold
