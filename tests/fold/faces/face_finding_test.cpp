// Faces and folds found from the creases and cut lines of flat designs, and
// the cutting and tying of folds they rest on.
#include "fold/faces/face_finding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/bridge_set.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/fold_splitting.h"
#include "fold/creases/fold_trace.h"
#include "fold/faces/face_mates.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace fold {
namespace {
namespace face_finding_test {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;

struct Line {
  float x0, y0, x1, y1;
  int16_t type;
};

Item* itemsOf(const std::vector<Line>& lines) {
  Item* list = nullptr;
  for (const Line& l : lines) engine::appendItem(&list, testkit::line({l.x0, l.y0}, {l.x1, l.y1}, l.type));
  return list;
}

std::vector<Line> rectangle(float x0, float y0, float x1, float y1, int16_t type = kCut) {
  return {{x0, y0, x1, y0, type}, {x1, y0, x1, y1, type}, {x1, y1, x0, y1, type}, {x0, y1, x0, y0, type}};
}

double outlineArea(const Item* list) {
  double area = 0.0;
  for (const Item* item = list; item; item = item->next) {
    const engine::SegmentGeom& g = engine::asLine(item)->geometry;
    area += 0.5 * (double(g.start.x) * g.end.y - double(g.end.x) * g.start.y);
    if (g.radius > 0.0f) area += 0.5 * double(g.radius) * g.radius * (g.sweep - std::sin(g.sweep));
  }
  return area;
}

// A design built from lines, its faces found.
struct Found {
  explicit Found(const std::vector<Line>& lines, int holeLimitMode = 0,
                 const std::vector<RecordedCrease>* creases = nullptr)
      : design(newDesign3D()) {
    engine::constructWorkspace(&scene);
    Item* list = itemsOf(lines);
    engine::buildItemTree(&list, 0, &section);
    request.scene = &scene;
    request.workspace = &scene;
    request.section = section;
    request.holeLimitMode = holeLimitMode;
    request.rejectedCreases = &rejected;
    request.creases = creases;
    run();
  }
  ~Found() {
    dropDesign();
    engine::freeItemTree(&section);
    engine::releaseWorkspace(&scene);
  }
  // Finds the faces of the same section once more, for a new design.
  void again() {
    dropDesign();
    design = newDesign3D();
    run();
  }
  void run() {
    request.design = design;
    result = findFaces(request);
  }
  void dropDesign() {
    engine::freeItemList(&rejected);
    releaseFoundOutlines(design);
    freeDesignList(design, kFreeDesignsOnly);
  }
  int faces() const { return design->faceCount; }
  int folds() const { return design->foldCount; }
  Face* face(int n) const { return getNthFace(design->faces, n); }

  engine::EngineContext scene{engine::engineServices()};
  SceneDesign* design;
  engine::ItemTreeNode* section = nullptr;
  Item* rejected = nullptr;
  FaceFindRequest request;
  FaceFindResult result;
};

// The section tree as text: every entry with its depth, sections by name and
// number, lines by type and ends.
std::vector<std::string> treeText(const engine::ItemTreeNode* section) {
  std::vector<std::string> text;
  engine::walkSectionTree(section, [&](const engine::SectionEntry& entry, int depth) {
    char buffer[160];
    if (entry.section && entry.section->record) {
      const auto& name = entry.section->record->name;
      std::snprintf(buffer, sizeof buffer, "%d section %.*s %d", depth, int(name.size()), name.data(),
                    entry.section->firstNumber);
    } else if (const LineItem* l = entry.item ? engine::asLine(entry.item) : nullptr) {
      const engine::SegmentGeom& g = l->geometry;
      std::snprintf(buffer, sizeof buffer, "%d line %d %.3f %.3f %.3f %.3f", depth, l->typeCode, g.start.x,
                    g.start.y, g.end.x, g.end.y);
    } else {
      return;
    }
    text.emplace_back(buffer);
  });
  return text;
}

int sectionsNamed(const engine::ItemTreeNode* section, const char* name) {
  int n = 0;
  for (const std::string& line : treeText(section)) {
    if (line.find(std::string(" section ") + name) != std::string::npos) ++n;
  }
  return n;
}

TEST(FaceFinding, PanelWithOneCreaseHasTwoFacesAndOneFold) {
  std::vector<Line> lines = {{0, 0, 50, 0, kCut},     {50, 0, 100, 0, kCut}, {100, 0, 100, 50, kCut},
                             {100, 50, 50, 50, kCut}, {50, 50, 0, 50, kCut}, {0, 50, 0, 0, kCut},
                             {50, 0, 50, 50, kCrease}};
  Found found(lines);
  ASSERT_EQ(found.result.status, kFacesFound);
  EXPECT_FALSE(found.result.noCreases);
  ASSERT_EQ(found.faces(), 2);
  ASSERT_EQ(found.folds(), 1);
  const Fold* fold = found.design->folds;
  EXPECT_EQ(found.design->foldOrder, fold);
  // The fold runs up x = 50: its first face lies to its left.
  EXPECT_EQ(fold->face1, found.face(1));
  EXPECT_EQ(fold->face2, found.face(2));
  EXPECT_NEAR(outlineArea(found.face(1)->outline), 2500.0, 0.05);
  EXPECT_NEAR(outlineArea(found.face(2)->outline), 2500.0, 0.05);
  EXPECT_LT(engine::nearestPointOnList(found.face(1)->outline, {25, 25}, nullptr, nullptr, nullptr), 25.01f);
  EXPECT_NEAR(fold->angle, kFlatFoldAngle, testkit::kRoundingTolerance);
  EXPECT_NEAR(fold->middle.x, 50.0f, engine::kPointTolerance);
  EXPECT_NEAR(fold->middle.y, 25.0f, engine::kPointTolerance);
  // Each face's outline element along the fold: the left face's runs up
  // with the fold, the right face's down against it.
  auto runs = [](const Item* e, float y0, float y1) {
    const engine::SegmentGeom& g = engine::asLine(e)->geometry;
    return std::fabs(g.start.x - 50) < engine::kPointTolerance &&
           std::fabs(g.end.x - 50) < engine::kPointTolerance &&
           std::fabs(g.start.y - y0) < engine::kPointTolerance &&
           std::fabs(g.end.y - y1) < engine::kPointTolerance;
  };
  ASSERT_NE(fold->elementA, nullptr);
  ASSERT_NE(fold->elementB, nullptr);
  const float up0 = fold->start.y, up1 = fold->end.y;
  EXPECT_TRUE(runs(fold->elementA, up0, up1));
  EXPECT_TRUE(runs(fold->elementB, up1, up0));
  bool inOutline = false;
  for (const Item* e = found.face(1)->outline; e; e = e->next) inOutline = inOutline || e == fold->elementA;
  EXPECT_TRUE(inOutline);
}

// The references of the design's bends handed to face finding: a crease
// under one of marker below 8 gives way to it and the reference folds; one
// of marker 8 leaves the crease and adds nothing; a crease no recorded copy
// lies on folds only within 0.1 of a reference.
TEST(FaceFinding, TheBendsReferencesTakeTheCreasesPlace) {
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, 0, 50, 50, kCrease});
  Found found(lines);
  ASSERT_EQ(found.folds(), 1);
  const struct {
    const char* what;
    float x;
    uint8_t marker;
    float foldAt;
  } cases[] = {{"a reference over the crease", 50.2f, 0, 50.2f},
               {"one of marker 8", 50.0f, 8, 50.0f},
               {"one 0.3 beside it", 50.3f, 0, 50.3f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ItemListPtr references(itemsOf({{c.x, 0, c.x, 50, kCrease}}));
    engine::asLine(references.get())->marker = c.marker;
    found.request.references = references.get();
    found.again();
    EXPECT_EQ(found.result.status, kFacesFound);
    ASSERT_EQ(found.folds(), 1);
    EXPECT_NEAR(found.design->folds->middle.x, c.foldAt, engine::kPointTolerance);
    EXPECT_NEAR(found.design->folds->middle.y, 25.0f, engine::kPointTolerance);
    found.request.references = nullptr;
  }
}

TEST(FaceFinding, PresetAngleItemsSetTheAnglesOfTheFoldsOnThem) {
  // Line type 43 is a v-notch crease asking for -90 degrees.
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, 0, 50, 50, kCrease});
  Found found(lines);
  testkit::setLineTypeCount(&found.scene, 1);
  for (const auto& [member, value] : std::vector<std::pair<std::string, float>>{
           {"TCODE", 43}, {"GENTP", 2}, {"VNOTCH", 1}, {"VANGLE", -90}})
    ASSERT_TRUE(testkit::setLineTypeMember(&found.scene, 1, member, value));
  engine::ItemListPtr preset(itemsOf({{50, 0, 50, 50, 43}}));
  found.request.presetAngleItems = preset.get();
  found.again();
  ASSERT_EQ(found.folds(), 1);
  const Fold* fold = found.design->folds;
  EXPECT_FLOAT_EQ(fold->presetAngle, 90 * 0.01745329f);
  EXPECT_EQ(fold->reversed, 1);
  EXPECT_EQ(fold->lineItems->typeCode, 8);
  // Without a scene they are not read.
  found.request.scene = nullptr;
  found.again();
  EXPECT_EQ(found.design->folds->presetAngle, 0.0f);
}

TEST(FaceFinding, TheSceneLearnsThatAFoldStateIsToCome) {
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, 0, 50, 50, kCrease});
  Found found(lines);
  newScene3D(&found.scene.scene3d);
  EXPECT_EQ(sceneOf(&found.scene)->foldStatePending, 0);
  found.again();
  EXPECT_EQ(sceneOf(&found.scene)->foldStatePending, 1);
  destroyScene3D(found.scene.scene3d);
  found.scene.scene3d = nullptr;
  // No faces: nothing to come.
  Found none({{0, 0, 100, 0, kCut}, {100, 0, 100, 50, kCut}});
  newScene3D(&none.scene.scene3d);
  none.again();
  EXPECT_EQ(sceneOf(&none.scene)->foldStatePending, 0);
  destroyScene3D(none.scene.scene3d);
  none.scene.scene3d = nullptr;
}

// Face finding hands each step's label to the fold trace, in order, with
// the design (and the section where the step works on it).
std::vector<std::string> tracedSteps;
void recordStep(const char* label, const SceneDesign* design, const engine::ItemTreeNode* section) {
  tracedSteps.push_back(std::string(label) + (design ? "" : " no design") + (section ? " +section" : ""));
}

TEST(FaceFinding, StepsAreHandedToTheFoldTrace) {
  std::vector<Line> lines = {{0, 0, 100, 0, kCut},
                             {100, 0, 100, 50, kCut},
                             {100, 50, 0, 50, kCut},
                             {0, 50, 0, 0, kCut},
                             {50, 0, 50, 50, kCrease}};
  tracedSteps.clear();
  const FoldTraceHook before = installFoldTraceHook(&recordStep);
  {
    Found found(lines);
    ASSERT_EQ(found.result.status, kFacesFound);
  }
  EXPECT_EQ(installFoldTraceHook(before), &recordStep);
  const std::vector<std::string> expected = {"Find faces0",
                                             "designsec +section",
                                             "pdesseltree +section",
                                             "Folds A",
                                             "Faces found",
                                             "Faces C",
                                             "Folds C",
                                             "Non followed creases +section",
                                             "Find interior faces",
                                             "Folds D",
                                             "Remove face backtrack",
                                             "Find interior loops",
                                             "Folds G",
                                             "Remove thin faces",
                                             "Folds H",
                                             "Get face holes",
                                             "Find faces result"};
  EXPECT_EQ(tracedSteps, expected);
  // With the hook that does nothing installed again, nothing is recorded.
  tracedSteps.clear();
  { Found again(lines); }
  EXPECT_TRUE(tracedSteps.empty());
}

TEST(FaceFinding, PiecesOfOneCreaseAcrossAWindowAreNumbered) {
  // A 100 x 50 panel whose crease at y = 25 stops at both sides of a window;
  // both pieces were recorded as parts of one crease.
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  for (const Line& l : rectangle(40, 20, 60, 30)) lines.push_back(l);
  lines.push_back({60, 25, 100, 25, kCrease});
  lines.push_back({0, 25, 40, 25, kCrease});
  Item* left = engine::makeLine({0, 25}, {40, 25});
  Item* right = engine::makeLine({60, 25}, {100, 25});
  const std::vector<RecordedCrease> creases = {{left, {"(P1,1.00)", 1, 1}}, {right, {"(P1,1.00)", 1, 1}}};
  Found found(lines, 0, &creases);
  engine::freeItem(&left);
  engine::freeItem(&right);
  ASSERT_EQ(found.result.status, kFacesFound);
  EXPECT_EQ(found.faces(), 2);
  std::vector<std::pair<std::string, float>> folds;
  for (const Fold* f = found.design->folds; f; f = f->nextFold)
    folds.push_back({f->name ? f->name : "", f->middle.x});
  ASSERT_EQ(folds.size(), 2u);
  std::sort(folds.begin(), folds.end());
  EXPECT_EQ(folds[0].first, "(P1,1.00)#1");
  EXPECT_EQ(folds[1].first, "(P1,1.00)#2");
  // Numbered along the first piece's line, which runs either way.
  EXPECT_NEAR(std::fabs(folds[0].second - folds[1].second), 60.0f, engine::kPointTolerance);
}

TEST(FaceFinding, SampleCartonPanelsAndCreases) {
  engine::resetReaderGlobals();
  engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
  engine::FileLayer fl;
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
  engine::RestoreOptions options;
  options.fileName = "carton";
  engine::RestoreRequest restore;
  restore.stream = &stream;
  engine::restoreDesign(fl, &workspace, options, restore);
  ASSERT_EQ(fl.status.trimmed(), "");

  DesignListPtr design(newDesign3D());
  FaceFindRequest request;
  request.scene = &workspace;
  request.workspace = &workspace;
  request.section = workspace.root;
  request.design = design.get();
  ASSERT_EQ(findFaces(request).status, kFacesFound);
  // Four panels (the second with the thumb notch, a half disc of radius 20,
  // cut out of it and the tuck flap below it) and the three creases between them.
  ASSERT_EQ(design->faceCount, 4);
  ASSERT_EQ(design->foldCount, 3);
  const double areas[] = {4800.0, 4800.0 - 200.0 * M_PI, 4800.0, 3200.0};
  for (int n = 1; n <= 4; ++n)
    EXPECT_NEAR(outlineArea(getNthFace(design->faces, n)->outline), areas[n - 1], 0.05) << n;
  const float creaseX[] = {60, 100, 160};
  int k = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder, ++k) {
    ASSERT_LT(k, 3);
    EXPECT_NEAR(f->start.x, creaseX[k], engine::kPointTolerance);
    EXPECT_EQ(getFaceIndex(design.get(), f->face1), k + 1);
    EXPECT_EQ(getFaceIndex(design.get(), f->face2), k + 2);
  }
  releaseFoundOutlines(design.get());
  engine::releaseWorkspace(&workspace);
  engine::resetReaderGlobals();
}

TEST(FaceFinding, CreaseCrossingUnsplitCutLinesStillPartsFaces) {
  // The outline is four whole sides; the crease ends on the middle of two.
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, 0, 50, 50, kCrease});
  Found found(lines);
  ASSERT_EQ(found.result.status, kFacesFound);
  EXPECT_EQ(found.faces(), 2);
  EXPECT_EQ(found.folds(), 1);
}

TEST(FaceFinding, DesignsWithoutFoldsOfTheirOwn) {
  struct Case {
    const char* name;
    std::vector<Line> extra;
  };
  const std::vector<Case> cases = {
      {"no crease", {}},
      {"creases all shorter than 1.5", {{50, 0, 50, 1.4f, kCrease}, {60, 50, 60, 49, kCrease}}},
      // A crease that ends inside the panel parts nothing.
      {"dangling crease", {{50, 0, 50, 30, kCrease}}},
  };
  for (const Case& c : cases) {
    std::vector<Line> lines = rectangle(0, 0, 100, 50);
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    Found found(lines);
    EXPECT_EQ(found.result.status, kFacesFound) << c.name;
    EXPECT_EQ(found.faces(), 1) << c.name;
    EXPECT_EQ(found.folds(), 0) << c.name;
    EXPECT_EQ(found.design->folds, nullptr) << c.name;
  }
  EXPECT_TRUE(Found(rectangle(0, 0, 100, 50)).result.noCreases);
}

TEST(FaceFinding, WindowBecomesAHoleOfItsPanel) {
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, 0, 50, 50, kCrease});
  const std::vector<Line> window = rectangle(10, 10, 30, 20);
  lines.insert(lines.end(), window.begin(), window.end());
  Found found(lines);
  ASSERT_EQ(found.faces(), 2);
  const Face* left = found.design->folds->face1;
  ASSERT_NE(left->holes, nullptr);
  EXPECT_EQ(left->holes->next, nullptr);
  EXPECT_NEAR(outlineArea(left->holes->items), -200.0, 0.05);  // clockwise
  EXPECT_EQ(found.design->folds->face2->holes, nullptr);
}

TEST(FaceFinding, LinesInsideAFaceBecomeItsInteriorLines) {
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, 0, 50, 50, kCrease});
  lines.push_back({10, 25, 40, 25, kCut});                 // an interior cut of the left panel
  lines.push_back({40, 10, 60, 10, kCut});                 // across the fold: one piece in each panel
  lines.push_back({70, 20, 90, 20, 7});                    // line type 7 is not gathered
  lines.push_back({70, 30, 90, 30, kStraightCreaseType});  // nor, here, 206
  Found found(lines);
  ASSERT_EQ(found.faces(), 2);
  const Face* left = found.design->folds->face1;
  const Face* right = found.design->folds->face2;
  std::vector<float> lengths;
  for (const Item* item = left->innerItems; item; item = item->next)
    lengths.push_back(engine::asLine(item)->geometry.length);
  EXPECT_EQ(lengths.size(), 2u);
  if (lengths.size() == 2) {
    EXPECT_NEAR(lengths[0], 30.0f, engine::kPointTolerance);
    EXPECT_NEAR(lengths[1], 10.0f, engine::kPointTolerance);
  }
  ASSERT_NE(right->innerItems, nullptr);
  EXPECT_EQ(right->innerItems->next, nullptr);
  EXPECT_NEAR(engine::asLine(right->innerItems)->geometry.start.x, 50.0f, engine::kPointTolerance);

  // A flat arc hugging the bottom edge within 0.1 is not gathered.
  std::vector<Line> hugging = rectangle(0, 0, 100, 50);
  Found bare(hugging);
  Item* arc = engine::makeLine({20, 0.05f}, {40, 0.05f});
  static_cast<LineItem*>(arc)->geometry = engine::segmentWithSweep({20, 0.05f}, {40, 0.05f}, 0.01f);
  arc->typeCode = kCut;
  SceneDesign* design = newDesign3D();
  Item* list = itemsOf(hugging);
  engine::appendItem(&list, arc);
  engine::ItemTreeNode* section = nullptr;
  engine::buildItemTree(&list, 0, &section);
  FaceFindRequest request;
  request.section = section;
  request.design = design;
  EXPECT_EQ(findFaces(request).status, kFacesFound);
  ASSERT_NE(design->faces, nullptr);
  EXPECT_EQ(design->faces->innerItems, nullptr);
  releaseFoundOutlines(design);
  freeDesignList(design, kFreeDesignsOnly);
  engine::freeItemTree(&section);

  // A straight cut 0.05 inside the bottom edge only repeats the outline.
  std::vector<Line> doubled = rectangle(0, 0, 100, 50);
  doubled.push_back({20, 0.05f, 40, 0.05f, kCut});
  doubled.push_back({10, 25, 40, 25, kCut});
  Found twice(doubled);
  ASSERT_EQ(twice.faces(), 1);
  ASSERT_EQ(engine::countItems(twice.face(1)->innerItems), 1);
  EXPECT_NEAR(engine::asLine(twice.face(1)->innerItems)->geometry.start.y, 25.0f, engine::kPointTolerance);
}

TEST(FaceFinding, CreasesNoFaceFollowsKeepASectionOfTheirOwn) {
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, 0, 50, 50, kCrease});
  lines.push_back({10, 10, 30, 10, kCrease});  // inside the left panel
  Found found(lines);
  ASSERT_EQ(found.result.status, kFacesFound);
  EXPECT_EQ(found.faces(), 2);
  EXPECT_EQ(found.folds(), 1);
  EXPECT_EQ(found.result.droppedFolds, 1);
  engine::ItemTreeNode* kept = engine::lookupSection(&found.scene, found.section, "NONFOL");
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->record, nullptr);
  EXPECT_EQ(kept->firstNumber, kUnfollowedCreasesNumber);
  Item* items = nullptr;
  engine::collectItemNodes(kept, &items);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->next, nullptr);
  EXPECT_EQ(items->typeCode, kCrease);
  EXPECT_NEAR(engine::asLine(items)->geometry.length, 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(engine::asLine(items)->geometry.start.y, 10.0f, engine::kPointTolerance);

  // Every fold followed: no such section.
  std::vector<Line> plain = rectangle(0, 0, 100, 50);
  plain.push_back({50, 0, 50, 50, kCrease});
  Found followed(plain);
  EXPECT_EQ(engine::lookupSection(&followed.scene, followed.section, "NONFOL"), nullptr);
}

TEST(FaceFinding, CreasesNoFaceFollowsAreReadOnce) {
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, 0, 50, 50, kCrease});
  lines.push_back({10, 10, 30, 10, kCrease});  // inside the left panel
  lines.push_back({60, 40, 90, 40, kCrease});  // inside the right panel
  Found found(lines);
  ASSERT_EQ(found.result.status, kFacesFound);
  ASSERT_EQ(found.result.droppedFolds, 2);
  // One interior line for each: the copies kept aside are not gathered.
  auto interior = [&] {
    std::vector<float> ys;
    for (const Face* face = found.design->faces; face; face = face->nextFace) {
      for (const Item* item = face->innerItems; item; item = item->next) {
        ys.push_back(engine::asLine(item)->geometry.start.y);
        EXPECT_EQ(item->typeCode, kCrease);
      }
    }
    std::sort(ys.begin(), ys.end());
    return ys;
  };
  const std::vector<float> once = interior();
  ASSERT_EQ(once.size(), 2u);
  EXPECT_NEAR(once[0], 10.0f, engine::kPointTolerance);
  EXPECT_NEAR(once[1], 40.0f, engine::kPointTolerance);

  // Folding the same section again reads the creases once more, not their
  // copies: the same folds, faces, interior lines and sections.
  const std::vector<std::string> before = treeText(found.section);
  EXPECT_EQ(sectionsNamed(found.section, "NONFOL"), 1);
  found.again();
  ASSERT_EQ(found.result.status, kFacesFound);
  EXPECT_EQ(found.folds(), 1);
  EXPECT_EQ(found.faces(), 2);
  EXPECT_EQ(found.result.droppedFolds, 2);
  EXPECT_EQ(interior(), once);
  EXPECT_EQ(treeText(found.section), before);
}

TEST(FaceFinding, PiecesOfOneCreaseAcrossAWindow) {
  const struct {
    const char* name;
    float rightY;  // the height of the piece right of the window
    int active;
  } cases[] = {{"on one line", 50, 2}, {"offset", 75, 1}};
  for (const auto& c : cases) {
    std::vector<Line> lines = rectangle(0, 0, 100, 100);
    for (const Line& l : rectangle(40, 20, 60, 80)) lines.push_back(l);
    // The right piece first: the numbering does not follow the list.
    lines.push_back({60, c.rightY, 100, c.rightY, kCrease});
    lines.push_back({0, 50, 40, 50, kCrease});
    std::vector<LineItem*> copies = {engine::makeLine({60, c.rightY}, {100, c.rightY}),
                                     engine::makeLine({0, 50}, {40, 50})};
    std::vector<RecordedCrease> creases;
    for (LineItem* copy : copies) creases.push_back({copy, {"(S:U:CREASE,1.00)", 0, 0}});
    Found found(lines, 0, &creases);
    for (LineItem* copy : copies) {
      Item* item = copy;
      engine::freeItemList(&item);
    }
    ASSERT_EQ(found.result.status, kFacesFound) << c.name;
    ASSERT_EQ(found.folds(), 2) << c.name;
    const Fold* first = found.design->folds;
    const Fold* second = first->nextFold;
    ASSERT_TRUE(first->face1 && first->face2) << c.name;
    EXPECT_TRUE((first->face1 == second->face1 && first->face2 == second->face2) ||
                (first->face1 == second->face2 && first->face2 == second->face1))
        << c.name;
    // The piece whose middle lies further along the first one's line is #2.
    const auto along = [&](const Fold* f) {
      return (f->middle.x - first->start.x) * first->direction.x +
             (f->middle.y - first->start.y) * first->direction.y;
    };
    const Fold* later = along(second) > along(first) ? second : first;
    const Fold* earlier = later == first ? second : first;
    ASSERT_NE(earlier->name, nullptr);
    ASSERT_NE(later->name, nullptr);
    EXPECT_STREQ(earlier->name, "(S:U:CREASE,1.00)#1") << c.name;
    EXPECT_STREQ(later->name, "(S:U:CREASE,1.00)#2") << c.name;
    int active = 0;
    for (const Fold* f = found.design->folds; f; f = f->nextFold) active += f->broken == 0;
    EXPECT_EQ(active, c.active) << c.name;
  }
}

TEST(FaceFinding, NoFaceWithoutClosedOutline) {
  Found found({{0, 0, 100, 0, kCut}, {100, 0, 100, 50, kCut}});
  EXPECT_EQ(found.result.status, kNoFaceFound);
  EXPECT_EQ(found.design->faces, nullptr);
}

TEST(FaceFinding, CurvedStraightCreasesAreRefused) {
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, 0, 50, 50, kStraightCreaseType});
  EXPECT_EQ(Found(lines).result.status, kFacesFound);  // a straight one passes

  lines.back() = {50, 0, 50, 50, kCut};
  Item* arc = engine::makeLine({20, 0}, {20, 50});
  static_cast<LineItem*>(arc)->geometry = engine::segmentWithSweep({20, 0}, {20, 50}, 0.5f);
  arc->typeCode = kStraightCreaseType;

  // An arc of the type: status 13 with the arc handed back.
  SceneDesign* design = newDesign3D();
  Item* list = itemsOf(lines);
  engine::appendItem(&list, arc);
  engine::ItemTreeNode* section = nullptr;
  engine::buildItemTree(&list, 0, &section);
  Item* rejected = nullptr;
  FaceFindRequest request;
  request.section = section;
  request.design = design;
  request.rejectedCreases = &rejected;
  EXPECT_EQ(findFaces(request).status, kCurvedCreaseRefused);
  ASSERT_NE(rejected, nullptr);
  EXPECT_EQ(rejected->next, nullptr);
  EXPECT_GT(engine::asLine(rejected)->geometry.radius, 0.0f);
  engine::freeItemList(&rejected);
  releaseFoundOutlines(design);
  freeDesignList(design, kFreeDesignsOnly);
  engine::freeItemTree(&section);
}

TEST(FaceFinding, TheDesignsLinesLoseTheirBridges) {
  std::vector<Line> lines = {{0, 0, 100, 0, kCut},
                             {100, 0, 100, 50, kCut},
                             {100, 50, 0, 50, kCut},
                             {0, 50, 0, 0, kCut},
                             {50, 0, 50, 50, kCrease}};
  engine::EngineContext scene{engine::engineServices()};
  engine::constructWorkspace(&scene);
  Item* list = itemsOf(lines);
  for (Item* item = list; item; item = item->next) {
    engine::LineItem* line = engine::asLine(item);
    line->bridges = engine::takeBridgeSet(2);
    engine::retainBridgeSet(line->bridges);
    line->bridgeMode = 2;
  }
  engine::ItemTreeNode* section = nullptr;
  engine::buildItemTree(&list, 0, &section);
  SceneDesign* design = newDesign3D();
  FaceFindRequest request;
  request.scene = &scene;
  request.workspace = &scene;
  request.section = section;
  request.design = design;
  ASSERT_EQ(findFaces(request).status, kFacesFound);
  EXPECT_EQ(design->faceCount, 2);
  int lineCount = 0;
  engine::walkSectionTree(section, [&](const engine::SectionEntry& entry, int) {
    const engine::LineItem* line = entry.item ? engine::asLine(entry.item) : nullptr;
    if (!line) return;
    ++lineCount;
    EXPECT_EQ(line->bridges, nullptr);
    EXPECT_EQ(line->bridgeMode, 0);
  });
  EXPECT_EQ(lineCount, 5);
  releaseFoundOutlines(design);
  freeDesignList(design, kFreeDesignsOnly);
  engine::freeItemTree(&section);
  engine::releaseWorkspace(&scene);
}

TEST(FaceFinding, SmallPerforatedFaceTurnsItsTearLinesIntoCuts) {
  // A 20 x 10 tab of tear lines (3) and a crease (2) alone.
  std::vector<Line> lines = {{0, 0, 20, 0, 3}, {20, 0, 20, 10, 3}, {20, 10, 0, 10, 2}, {0, 10, 0, 0, 3}};
  Found found(lines);
  ASSERT_EQ(found.faces(), 1);
  for (const Item* item = found.face(1)->outline; item; item = item->next) EXPECT_NE(item->typeCode, 3);

  lines[0] = {0, 0, 30, 0, 3};  // one element longer than 25.41
  lines[1] = {30, 0, 20, 10, 3};
  Found longer(lines);
  bool kept = false;
  for (const Item* item = longer.face(1)->outline; item; item = item->next) kept |= item->typeCode == 3;
  EXPECT_TRUE(kept);
}

TEST(FaceFinding, HoleLimits) {
  // n small square holes in one panel, 30 to a row.
  auto panel = [](int n) {
    std::vector<Line> lines = rectangle(0, 0, 1000, 1000);
    for (int i = 0; i < n; ++i) {
      const float x = 10.0f + float(i % 30) * 30.0f, y = 10.0f + float(i / 30) * 30.0f;
      const std::vector<Line> hole = rectangle(x, y, x + 5, y + 5);
      lines.insert(lines.end(), hole.begin(), hole.end());
    }
    return lines;
  };
  const std::vector<Line> limit = panel(kHoleLimit);
  Found kept(limit, 0);
  EXPECT_EQ(kept.result.status, kFacesFound);
  int holes = 0;
  for (const engine::Loop* l = kept.face(1)->holes; l; l = l->next) ++holes;
  EXPECT_EQ(holes, kHoleLimit);
  EXPECT_EQ(Found(limit, 1).result.status, kDesignTooComplex);
  EXPECT_EQ(Found(panel(kHoleLimit - 1), 1).result.status, kFacesFound);

  // 600 alike in size all fall within 1.3 times the smallest.
  Found trimmed(panel(600), 0);
  EXPECT_EQ(trimmed.result.status, kFacesFound);
  EXPECT_EQ(trimmed.face(1)->holes, nullptr);
  EXPECT_EQ(trimmed.face(1)->outlineState, 1);
}

TEST(FaceMates, MatesGoToTheFaceTheyLieOn) {
  // Panels 0..60 and 60..100 across a crease at x = 60.
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({60, 0, 60, 50, kCrease});
  Found found(lines);
  ASSERT_EQ(found.faces(), 2);
  auto mate = [](Point2D anchor, Line along) {
    Mate* m = newMate();
    m->anchor = anchor;
    m->items = itemsOf({along});
    return m;
  };
  Mate* inLeft = mate({20, 25}, {20, 10, 20, 40, kCut});  // along the fold: tied to it
  Mate* across = mate({30, 25}, {25, 25, 35, 25, kCut});  // across it: not tied
  Mate* onFold = mate({60, 25}, {60, 20, 60, 30, kCut});  // on both: the narrower face
  Mate* outside = mate({500, 500}, {500, 500, 510, 500, kCut});
  inLeft->nextInDesign = across;
  across->nextInDesign = onFold;
  onFold->nextInDesign = outside;
  attachMatesToFaces(inLeft, found.design);
  const Fold* fold = found.design->folds;
  EXPECT_EQ(inLeft->face, found.face(1));
  EXPECT_EQ(inLeft->faceNumber, 1);
  EXPECT_EQ(inLeft->design, found.design);
  EXPECT_EQ(inLeft->foldRef, fold);
  EXPECT_EQ(across->face, found.face(1));
  EXPECT_EQ(across->foldRef, nullptr);
  EXPECT_EQ(onFold->face, found.face(2));
  EXPECT_EQ(onFold->faceNumber, 2);
  // The design keeps the three placed, in order; the outside one is gone.
  EXPECT_EQ(found.design->mates, inLeft);
  EXPECT_EQ(inLeft->nextInDesign, across);
  EXPECT_EQ(across->nextInDesign, onFold);
  EXPECT_EQ(onFold->nextInDesign, nullptr);
  EXPECT_EQ(found.face(1)->mates, inLeft);
  EXPECT_EQ(inLeft->nextInFace, across);
}

TEST(FaceMates, AClosurePanelFoldOnTheFaceGoesFirstWhateverItsDirection) {
  // Three panels across creases at x = 30 (50 long) and x = 60 (40 long,
  // the right panel being 10 lower); the middle panel touches both.
  const std::vector<Line> lines = {{0, 0, 100, 0, kCut},     {100, 0, 100, 40, kCut}, {100, 40, 60, 40, kCut},
                                   {60, 40, 60, 50, kCut},   {60, 50, 0, 50, kCut},   {0, 50, 0, 0, kCut},
                                   {30, 0, 30, 50, kCrease}, {60, 0, 60, 40, kCrease}};
  for (bool panelFold : {false, true}) {
    SCOPED_TRACE(panelFold ? "closure panel fold" : "plain");
    Found found(lines);
    ASSERT_EQ(found.faces(), 3);
    Fold* tall = nullptr;
    Fold* shortFold = nullptr;
    for (Fold* f = found.design->folds; f; f = f->nextFold) (f->middle.x < 45 ? tall : shortFold) = f;
    ASSERT_TRUE(tall && shortFold);
    if (panelFold) {
      found.design->closureData = newBlock<ClosureData>();
      found.design->closureData->elements[22] = shortFold;
    }
    Mate* along = newMate();
    along->anchor = {45, 25};
    along->items = itemsOf({{45, 10, 45, 40, kCut}});
    Mate* across = newMate();
    across->anchor = {45, 30};
    across->items = itemsOf({{40, 30, 50, 30, kCut}});
    along->nextInDesign = across;
    attachMatesToFaces(along, found.design);
    ASSERT_EQ(along->face, across->face);
    EXPECT_EQ(along->foldRef, panelFold ? shortFold : tall);
    EXPECT_EQ(across->foldRef, panelFold ? shortFold : nullptr);
  }
}

TEST(FaceMates, ABandAlongACreaseGoesToTheFaceWhoseEdgeItFollowsAndGlueGetsItsBand) {
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({60, 0, 60, 50, kCrease});
  Found found(lines);
  ASSERT_EQ(found.faces(), 2);
  // A band 5 wide on the right panel beside the crease (its reach 1), its
  // anchor 0.4 right of the crease: outside the left panel, it still scores
  // better there (0.4 - 0.1) than inside the right one (0.4).
  auto band = [](int sides) {
    Mate* m = newMate();
    m->kind = 4;
    m->anchor = {60.4f, 25};
    const std::vector<Line> all = {
        {61, 10, 61, 40, kCut}, {61, 40, 66, 40, kCut}, {66, 40, 66, 10, kCut}, {66, 10, 61, 10, kCut}};
    m->items = itemsOf(std::vector<Line>(all.begin(), all.begin() + sides));
    return m;
  };
  Mate* wide = band(4);
  Mate* narrow = band(3);  // three items: no reach, the face it lies in
  Mate* glue = newMate();
  glue->kind = 2;
  glue->anchor = {80, 25};
  glue->width = 4;
  // A closed mating line: its band runs along it.
  glue->items = itemsOf(
      {{70, 10, 74, 10, kCut}, {74, 10, 74, 40, kCut}, {74, 40, 70, 40, kCut}, {70, 40, 70, 10, kCut}});
  wide->nextInDesign = narrow;
  narrow->nextInDesign = glue;
  attachMatesToFaces(wide, found.design, &found.scene);
  EXPECT_EQ(wide->face, found.face(1));
  EXPECT_EQ(narrow->face, found.face(2));
  EXPECT_EQ(glue->face, found.face(2));
  EXPECT_GT(glue->stripVertexCount, 0);
  EXPECT_GT(glue->stripIndexCount, 0);
}

TEST(FaceMates, AFaceOpenAtTheAnchorsRayIsTestedClosedAndTheSceneLearnsOfIt) {
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({60, 0, 60, 50, kCrease});
  Found found(lines);
  ASSERT_EQ(found.faces(), 2);
  newScene3D(&found.scene.scene3d);
  // The left panel's outline with its crease side open 0.008 at y = 25,
  // where a ray from the anchor to +x passes: read as it is, the anchor
  // would lie outside and 25 from the outline, on no face.
  Face* left = found.face(1);
  Item* open = itemsOf({{0, 0, 60, 0, kCut},
                        {60, 0, 60, 24.996f, kCrease},
                        {60, 25.004f, 60, 50, kCrease},
                        {60, 50, 0, 50, kCut},
                        {0, 50, 0, 0, kCut}});
  Item* kept = left->outline;
  left->outline = open;
  Mate* m = newMate();
  m->anchor = {30, 25};
  m->items = itemsOf({{20, 20, 40, 20, kCut}});
  attachMatesToFaces(m, found.design, &found.scene);
  EXPECT_EQ(found.design->mates, m);
  EXPECT_EQ(m->face, left);
  EXPECT_EQ(m->faceNumber, 1);
  // The face keeps its own outline; the closed one was only for the tests.
  EXPECT_EQ(left->outline, open);
  EXPECT_EQ(engine::countItems(open), 5);
  EXPECT_EQ(sceneOf(&found.scene)->matesChanged, 1);
  left->outline = kept;
  engine::freeItemList(&open);
  destroyScene3D(found.scene.scene3d);
  found.scene.scene3d = nullptr;
}

// ------------------------------------------------------------ fold splitting

Fold* foldAlong(SceneDesign* design, const std::vector<Line>& pieces, const char* name) {
  Fold* fold = newFold();
  fold->design = design;
  fold->lineItems = itemsOf(pieces);
  fold->start = {pieces.front().x0, pieces.front().y0};
  fold->end = {pieces.back().x1, pieces.back().y1};
  fold->direction = {1, 0};
  fold->sourceNumber = 7;
  if (name) fold->name = copyText(name);
  fold->nextFold = design->folds;
  design->folds = fold;
  return fold;
}

TEST(FoldSplitting, NamedFoldCutIntoPiecesDropsTheShortOne) {
  DesignListPtr design(newDesign3D());
  foldAlong(design.get(), {{0, 0, 13.5f, 0, kCrease}}, "F");
  // Cut lines across it at 4, 5.5 and 8.5: pieces 4, 1.5, 3 and 5.
  std::vector<Line> cuts = {{4, -5, 4, 5, kCut}, {5.5f, -5, 5.5f, 5, kCut}, {8.5f, -5, 8.5f, 5, kCut}};
  Item* list = itemsOf(cuts);
  engine::ItemTreeNode* section = nullptr;
  engine::buildItemTree(&list, 0, &section);
  FoldSplitTolerance tolerance;
  tolerance.values[0] = 0.25f;
  tolerance.values[2] = 0.5f;
  EXPECT_EQ(splitFoldsAtCrossings(section, design.get(), &tolerance), 3);
  std::vector<std::string> names;
  std::vector<float> starts;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    names.push_back(f->name ? f->name : "");
    starts.push_back(f->start.x);
    EXPECT_EQ(f->sourceNumber, 0);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"F#1", "F#2", "F#3"}));
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_NEAR(starts[0], 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(starts[1], 5.5f, engine::kPointTolerance);
  EXPECT_NEAR(starts[2], 8.5f, engine::kPointTolerance);
  EXPECT_NEAR(design->folds->nextFold->middle.x, 7.0f, engine::kPointTolerance);
  engine::freeItemTree(&section);
}

TEST(FoldSplitting, CrossingsWithinTheEndMarginAndOfFolds) {
  DesignListPtr design(newDesign3D());
  Fold* across = foldAlong(design.get(), {{10, -10, 10, 10, kCrease}}, nullptr);
  across->direction = {0, 1};
  Fold* along = foldAlong(design.get(), {{0, 0, 20, 0, kCrease}}, nullptr);
  // A cut 0.2 from the end of the long fold: inside the margin of 0.25.
  Item* list = itemsOf({{19.8f, -5, 19.8f, 5, kCut}});
  engine::ItemTreeNode* section = nullptr;
  engine::buildItemTree(&list, 0, &section);
  FoldSplitTolerance tolerance;
  tolerance.values[0] = 1.0f;
  tolerance.values[2] = 0.5f;
  // The two folds cross each other in their middles: both are cut.
  EXPECT_EQ(splitFoldsAtCrossings(section, design.get(), &tolerance), 2);
  int count = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) ++count;
  EXPECT_EQ(count, 4);
  EXPECT_NEAR(along->end.x, 10.0f, engine::kPointTolerance);
  EXPECT_NEAR(along->nextFold->end.x, 20.0f, engine::kPointTolerance);  // not cut at 19.8
  engine::freeItemTree(&section);
}

TEST(FoldSplitting, CrossingLinesOfADesignWithoutFolds) {
  // Creases too short to fold, across the bottom edge of a 100 x 50 panel:
  // one through it (cut at 50), one from it (its end on the edge), and one
  // crossing the right edge 0.005 below its end.
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, -0.4f, 50, 1.0f, kCrease});
  lines.push_back({20, 0, 20, 1.2f, kCrease});
  lines.push_back({99.5f, 49.995f, 100.5f, 49.995f, kCrease});
  Found found(lines);
  ASSERT_EQ(found.result.status, kFacesFound);
  EXPECT_TRUE(found.result.noCreases);
  EXPECT_EQ(found.faces(), 1);
  EXPECT_NEAR(outlineArea(found.face(1)->outline), 5000.0, 0.05);

  struct Seen {
    float x0, y0, x1, y1;
  };
  auto linesOf = [](engine::ItemTreeNode* node, bool nested) {
    std::vector<Seen> seen;
    engine::walkSectionTree(node, [&](const engine::SectionEntry& entry, int depth) {
      const LineItem* l = entry.item ? engine::asLine(entry.item) : nullptr;
      if (l && (nested || depth == 0))
        seen.push_back({l->geometry.start.x, l->geometry.start.y, l->geometry.end.x, l->geometry.end.y});
    });
    return seen;
  };
  engine::ItemTreeNode* split = engine::lookupSection(&found.scene, found.section, "SPLIT");
  ASSERT_NE(split, nullptr);
  const std::vector<Seen> parts = linesOf(split, true);
  // The bottom edge from 50 on, the short end of the crease through it, and
  // the edge's part from 20 to 50 (the crease ending on it cut it there).
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_NEAR(parts[0].x0, 50.0f, engine::kPointTolerance);
  EXPECT_NEAR(parts[0].x1, 100.0f, engine::kPointTolerance);
  EXPECT_NEAR(parts[1].y0, -0.4f, engine::kPointTolerance);
  EXPECT_NEAR(parts[1].y1, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(parts[2].x0, 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(parts[2].x1, 50.0f, engine::kPointTolerance);
  // The edge keeps its start; the crease through it its longer part; the
  // crease ending on it stays whole.
  int whole = 0;
  for (const Seen& s : linesOf(found.section, false)) {
    if (s.x0 == 50 && s.x1 == 50) EXPECT_NEAR(s.y0, 0.0f, engine::kPointTolerance);
    if (s.x0 == 20 && s.x1 == 20 && std::fabs(s.y1 - 1.2f) < engine::kPointTolerance && s.y0 == 0) ++whole;
    if (s.y0 == 0 && s.y1 == 0) EXPECT_NEAR(s.x1, 20.0f, engine::kPointTolerance);
    if (s.y0 == 49.995f) EXPECT_NEAR(s.x1, 100.5f, engine::kPointTolerance);
  }
  EXPECT_EQ(whole, 1);
}

TEST(FoldSplitting, CrossingLinesCutAgainKeepOneSectionOfParts) {
  // The crease through the bottom edge: a second run finds nothing more to
  // cut and leaves the sections as they were.
  std::vector<Line> lines = rectangle(0, 0, 100, 50);
  lines.push_back({50, -0.4f, 50, 1.0f, kCrease});
  Found found(lines);
  ASSERT_TRUE(found.result.noCreases);
  const std::vector<std::string> before = treeText(found.section);
  EXPECT_EQ(sectionsNamed(found.section, "SPLIT"), 1);
  found.again();
  EXPECT_EQ(found.result.status, kFacesFound);
  EXPECT_EQ(treeText(found.section), before);

  // A crease across the left edge whose cut-off outer part crosses a cut
  // line: only that part crosses it, so the second run cuts it there, and
  // its parts join those of the first run.
  std::vector<Line> outside = rectangle(0, 0, 100, 50);
  outside.push_back({-0.5f, 25, 0.9f, 25, kCrease});
  outside.push_back({-0.2f, 20, -0.2f, 30, kCut});
  Found twice(outside);
  ASSERT_TRUE(twice.result.noCreases);
  engine::ItemTreeNode* split = engine::lookupSection(&twice.scene, twice.section, "SPLIT");
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(treeText(split).size(), 3u);  // the section and two parts
  twice.again();
  EXPECT_EQ(sectionsNamed(twice.section, "SPLIT"), 1);
  split = engine::lookupSection(&twice.scene, twice.section, "SPLIT");
  ASSERT_NE(split, nullptr);
  std::vector<std::string> parts = treeText(split);
  ASSERT_EQ(parts.size(), 5u);
  parts.erase(parts.begin());
  std::sort(parts.begin(), parts.end());
  // The left edge below the crease, the crease's outer end, then the cut
  // line above the crease and the crease's piece beyond it.
  EXPECT_EQ(parts, (std::vector<std::string>{
                       "1 line 1 -0.200 25.000 -0.200 30.000", "1 line 1 0.000 25.000 0.000 0.000",
                       "1 line 2 -0.200 25.000 0.000 25.000", "1 line 2 -0.500 25.000 -0.200 25.000"}));
}

TEST(FoldSplitting, ShortOutlineElementsNameNoFold) {
  DesignListPtr design(newDesign3D());
  Fold* fold = foldAlong(design.get(), {{0, 0, 1.4f, 0, kCrease}}, nullptr);
  fold->middle = {0.7f, 0};
  Face* face = newFace();
  face->outline = itemsOf({{0, 0, 1.4f, 0, kCrease}, {1.4f, 0, 0, 1, kCut}, {0, 1, 0, 0, kCut}});
  assignFoldFaces(design.get(), face);
  EXPECT_EQ(fold->face1, nullptr);
  EXPECT_EQ(fold->face2, nullptr);
  engine::freeItemList(&face->outline);
  freeFace(&face);
}

TEST(FoldSplitting, BridgesBetweenPieces) {
  struct Case {
    const char* name;
    Line a, b;
    bool smooth;
    bool arc;
  };
  const std::vector<Case> cases = {
      {"touching, tangents agree", {0, 0, 10, 0, kCrease}, {10.05f, 0, 20, 0, kCrease}, true, false},
      {"touching, corner", {0, 0, 10, 0, kCrease}, {10.05f, 0, 10.05f, 10, kCrease}, false, false},
      {"gap along one line", {0, 0, 10, 0, kCrease}, {12, 0, 20, 0, kCrease}, true, false},
      {"gap across a bend", {0, 0, 10, 0, kCrease}, {12, 0, 20, 2, kCrease}, false, false},
      {"gap between pieces turned alike", {0, 0, 10, 1.5f, kCrease}, {12, 1.5f, 22, 3, kCrease}, true, true},
      {"gap between pieces turned apart",
       {0, 0, 10, 1.5f, kCrease},
       {12, 1.5f, 22, 0, kCrease},
       false,
       false},
  };
  for (const Case& c : cases) {
    Item* a = itemsOf({c.a});
    Item* b = itemsOf({c.b});
    engine::SegmentGeom bridge;
    EXPECT_EQ(bridgePieces(a, b, &bridge), c.smooth) << c.name;
    EXPECT_EQ(bridge.radius > 0.0f, c.arc) << c.name;
    EXPECT_NEAR(bridge.start.x, c.a.x1, engine::kPointTolerance) << c.name;
    EXPECT_NEAR(bridge.end.x, c.b.x0, engine::kPointTolerance) << c.name;
    engine::freeItemList(&a);
    engine::freeItemList(&b);
  }
}

TEST(FoldSplitting, OppositeFoldOfAFace) {
  DesignListPtr design(newDesign3D());
  Face* face = newFace();
  Fold* bottom = foldAlong(design.get(), {{0, 0, 100, 0, kCrease}}, nullptr);
  Fold* top = foldAlong(design.get(), {{0, 50, 100, 50, kCrease}}, nullptr);
  Fold* side = foldAlong(design.get(), {{100, 0, 100, 50, kCrease}}, nullptr);
  side->direction = {0, 1};
  for (Fold* f : {bottom, top, side}) {
    f->middle = {(f->start.x + f->end.x) / 2, (f->start.y + f->end.y) / 2};
    f->face1 = face;
  }
  Fold* group[] = {bottom};
  EXPECT_TRUE(hasOppositeFold(design.get(), face, group, 1));
  top->face1 = nullptr;  // no longer of the face
  EXPECT_FALSE(hasOppositeFold(design.get(), face, group, 1));
  freeFace(&face);
}

}  // namespace face_finding_test
}  // namespace
}  // namespace fold
