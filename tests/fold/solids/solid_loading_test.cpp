// Solid models from designs: the mesh with its caps, the tessellation
// resolution a load uses, and the load's own road with its answers.
#include "fold/solids/solid_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/designs/base_face.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"
#include "fold/operations/fold_operations.h"
#include "fold/scene/scene_services.h"
#include "fold/solids/solid_loft.h"
#include "fold/state/design_loading.h"
#include "testkit/geometry_kit.h"
#include "testkit/scoped_services.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace solid_loading_test {

using engine::Item;
using engine::Point2D;

Item* ring(const std::vector<Point2D>& points) { return testkit::polygon(points, testkit::kMadeLineType); }

// A model of hand-made rings: count points per section on a circle of
// radius 1 (one point at the axis for a count of 1), the sections 1 apart,
// without loft triangles.
SolidModel* ringModel(const std::vector<int>& counts) {
  SolidModel* model = newSolidModel();
  int total = 0;
  for (int c : counts) total += c;
  model->loftVertices = newArray<engine::Point3D>(size_t(total));
  model->loftVertexCount = total;
  SolidSection** slot = &model->sections;
  int v = 0;
  for (size_t s = 0; s < counts.size(); ++s) {
    *slot = newSolidSection();
    (*slot)->pointCount = counts[s];
    (*slot)->firstVertex = v;
    for (int k = 0; k < counts[s]; ++k, ++v) {
      const double a = 2 * M_PI * k / counts[s];
      const float r = counts[s] == 1 ? 0.0f : 1.0f;
      model->loftVertices[v] = {float(r * std::cos(a)), float(r * std::sin(a)), float(s)};
    }
    slot = &(*slot)->next;
  }
  return model;
}

std::vector<std::vector<int>> polygonsOf(const Mesh& mesh) {
  std::vector<std::vector<int>> out;
  for (int p = 0; p < mesh.polygonCount; ++p)
    out.emplace_back(mesh.indices + mesh.polygonStarts[p], mesh.indices + mesh.polygonStarts[p + 1]);
  return out;
}

TEST(BuildSolidMesh, CapsSectionsOfThreePointsOrMore) {
  struct Case {
    std::vector<int> counts;
    int polygons, vertices;
    bool bottomCap, topCap;
  };
  const Case cases[] = {
      {{4, 4}, 8, 10, true, true},  // both capped
      {{2, 4}, 4, 7, false, true},  // a section of two points has no cap
      {{4, 1}, 4, 6, true, false},  // the closing point on top has none
      {{3, 5, 1}, 3, 10, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.counts));
    SolidModel* model = ringModel(c.counts);
    buildSolidMesh(model, 0x00112233u);
    ASSERT_NE(model->meshes, nullptr);
    const Mesh& mesh = *model->meshes;
    EXPECT_EQ(mesh.polygonCount, c.polygons);
    EXPECT_EQ(mesh.vertexCount, c.vertices);
    EXPECT_EQ(mesh.polygonStarts[mesh.polygonCount], 3 * c.polygons);
    EXPECT_EQ(mesh.material.colours.baseColour, 0x00112233u);
    const int n = model->loftVertexCount;
    const float topZ = float(c.counts.size() - 1);
    if (c.bottomCap) {
      EXPECT_FLOAT_EQ(mesh.vertices[3 * n + 2], 0.0f);
      EXPECT_FLOAT_EQ(mesh.vertices[3 * n], 0.0f);
    }
    if (c.topCap) {
      const int centre = c.bottomCap ? n + 1 : n;
      EXPECT_FLOAT_EQ(mesh.vertices[3 * centre + 2], topZ);
    }
    freeSolidModel(&model);
  }
}

TEST(BuildSolidMesh, CapTrianglesFaceOutwardAfterTheLoftTriangles) {
  SolidModel* model = ringModel({4, 4});
  model->loftTriangles = newArray<LoftTriangle>(1);
  model->loftTriangleCount = 1;
  model->loftTriangles[0].vertices[0] = 4;
  model->loftTriangles[0].vertices[1] = 0;
  model->loftTriangles[0].vertices[2] = 1;
  buildSolidMesh(model, kDefaultSolidColour);
  const Mesh& mesh = *model->meshes;
  const std::vector<std::vector<int>> expected = {{4, 0, 1},
                                                  // bottom: p - k - 1, p - (k + 1) % p - 1, centre 8
                                                  {3, 2, 8},
                                                  {2, 1, 8},
                                                  {1, 0, 8},
                                                  {0, 3, 8},
                                                  // top: n - q + k, n - q + (k + 1) % q, centre 9
                                                  {4, 5, 9},
                                                  {5, 6, 9},
                                                  {6, 7, 9},
                                                  {7, 4, 9}};
  EXPECT_EQ(polygonsOf(mesh), expected);
  // The bottom faces down, the top up (z of the corners' cross product).
  const auto normalZ = [&](const std::vector<int>& t) {
    const float* a = mesh.vertices + 3 * t[0];
    const float* b = mesh.vertices + 3 * t[1];
    const float* c = mesh.vertices + 3 * t[2];
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  };
  for (int p = 1; p <= 4; ++p) EXPECT_LT(normalZ(expected[size_t(p)]), 0.0f);
  for (int p = 5; p <= 8; ++p) EXPECT_GT(normalZ(expected[size_t(p)]), 0.0f);
  freeSolidModel(&model);
}

class SolidLoading : public testing::SceneFixture {
 protected:
  // Defines the variable (and its group) and sets it.
  static void setNumber(engine::EngineContext* workspace, const char* name, float value) {
    engine::VariableWorkspace* store = &workspace->variables.store;
    const std::string full = name;
    for (size_t dot = full.find('.'); dot != std::string::npos; dot = full.find('.', dot + 1))
      engine::defineVariable(store, engine::engineStatus().statusCode, full.substr(0, dot + 1));
    engine::defineVariable(store, engine::engineStatus().statusCode, full);
    ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, full, value), 1) << name;
  }

  // A face of the face finder: its outline held by a tree of its own.
  static Face* face(Item* outline, Face* next = nullptr) {
    Face* f = newFace();
    engine::buildItemTree(&outline, 0, &f->outlineSection);
    engine::collectItemNodes(f->outlineSection, &f->outline);
    f->nextFace = next;
    return f;
  }

  // The diamond profile from (0, 0) over (+-2, 2) to (0, 4), and a
  // diamond that never reaches x = 0.
  static Item* crossingProfile() { return ring({{0, 0}, {2, 2}, {0, 4}, {-2, 2}}); }
  static Item* offsideProfile() { return ring({{1, 0}, {3, 2}, {1, 4}, {0.5f, 2}}); }
  static Item* crossSection(float half) {
    return ring({{-half, -half}, {half, -half}, {half, half}, {-half, half}});
  }

  engine::WorkspacePtr design = engine::makeWorkspace(engine::engineServices());

 private:
};

TEST_F(SolidLoading, ResolutionComesFromTheCallTheDesignTheSceneOrHalf) {
  struct Case {
    float requested;
    bool designSets;
    float designValue;
    float sceneValue;
    float used;
  };
  const Case cases[] = {
      {-1.0f, false, 0.0f, -1.0f, 0.5f},  // nothing given anywhere
      {-1.0f, false, 0.0f, 0.8f, 0.8f},   // the scene's own
      {-1.0f, true, 0.3f, 0.8f, 0.3f},    // the design's FOLDA.TRES
      {0.7f, true, 0.3f, 0.8f, 0.7f},     // the call's
  };
  for (const Case& c : cases) {
    engine::WorkspacePtr own = engine::makeWorkspace(engine::engineServices());
    if (c.designSets) setNumber(own.get(), "FOLDA.TRES", c.designValue);
    scene().tessellationResolution = c.sceneValue;
    EXPECT_FLOAT_EQ(chooseSolidTessellation(ws(), own.get(), c.requested), c.used);
    EXPECT_FLOAT_EQ(scene().tessellationResolution, c.used) << "stored in the scene";
  }
}

// Steps standing in for the profile and section preparation: the axis
// crossings counted on the profile's corners, one section per face at the
// height of its box's middle, fitting and aligning that change nothing.
bool crossingsAtCorners(Item* profile, Point2D* bottom, Point2D* top) {
  std::vector<Point2D> found;
  for (const Item* item = profile; item; item = item->next) {
    const Point2D p = engine::itemStartPointValue(item);
    if (std::fabs(p.x) < engine::kPointTolerance) found.push_back(p);
  }
  if (found.size() != 2) return false;
  *bottom = found[0].y < found[1].y ? found[0] : found[1];
  *top = found[0].y < found[1].y ? found[1] : found[0];
  return true;
}

int sectionsCollected = 0;
SolidSection* sectionPerFace(Face* faces, Item* markerLines) {
  engine::freeItemList(&markerLines);
  SolidSection* first = nullptr;
  SolidSection** slot = &first;
  float height = 1.0f;
  for (Face* f = faces; f; f = f->nextFace, height += 2.0f) {
    *slot = newSolidSection();
    (*slot)->outline = engine::copyItemList(f->outline);
    (*slot)->height = height;
    (*slot)->distanceOnSideB = 4.0f - height;  // given out of order: the load sorts them
    slot = &(*slot)->next;
    engine::freeItemTree(&f->outlineSection);
    f->outline = nullptr;
    ++sectionsCollected;
  }
  freeFaceList(&faces);
  return first;
}

bool fitAll(Item*, Item*, SolidSection**, Item**) {
  return true;
}
bool fitNone(Item*, Item*, SolidSection**, Item**) {
  return false;
}
void alignNothing(engine::EngineContext*, SolidSection*, float, bool, SolidLabel*, Item**, Item**) {}
void intermediateNothing(engine::EngineContext*, Item*, Item*, float, bool, SolidSection**, float* base) {
  *base = 0.0f;
}

SolidSteps standIns() {
  SolidSteps steps;
  steps.profile.findProfileAxisCrossings = crossingsAtCorners;
  steps.profile.collectSolidSections = sectionPerFace;
  steps.profile.fitSectionsToProfile = fitAll;
  steps.profile.alignProfileSides = alignNothing;
  steps.profile.addIntermediateSections = intermediateNothing;
  return steps;
}

TEST_F(SolidLoading, AProfileNotCrossingTheAxisIsRefusedWithCode3) {
  const SolidSteps steps = standIns();
  SolidLoadRequest request;
  request.steps = &steps;
  request.sceneWorkspace = ws();
  request.designWorkspace = design.get();
  request.faces = face(offsideProfile(), face(crossSection(1)));
  int32_t result = -1;
  Item* errors = nullptr;
  EXPECT_EQ(loadSolidDesign(request, &result, &errors), nullptr);
  EXPECT_EQ(result, kNoSolidProfile);
  EXPECT_EQ(scene().designs, nullptr);
  EXPECT_EQ(scene().models, nullptr);
}

TEST_F(SolidLoading, MissingStepsAndMisfitsMakeNothing) {
  struct Case {
    const char* what;
    SolidSteps steps;
    int32_t code;
  };
  SolidSteps none;
  SolidSteps noSections = standIns();
  noSections.profile.collectSolidSections = nullptr;
  SolidSteps misfit = standIns();
  misfit.profile.fitSectionsToProfile = fitNone;
  const Case cases[] = {{"no crossing step", none, kSolidStepMissing},
                        {"no section step", noSections, kSolidStepMissing},
                        {"a section does not fit", misfit, kSectionMisfit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SolidLoadRequest request;
    request.steps = &c.steps;
    request.sceneWorkspace = ws();
    request.designWorkspace = design.get();
    request.faces = face(crossingProfile(), face(crossSection(1)));
    int32_t result = -1;
    Item* errors = nullptr;
    EXPECT_EQ(loadSolidDesign(request, &result, &errors), nullptr);
    EXPECT_EQ(result, c.code);
    EXPECT_EQ(scene().designs, nullptr);
    engine::freeItemList(&errors);
  }
}

TEST_F(SolidLoading, ASolidWithoutColourSectionsIsLoftedInTheDefaultColour) {
  const SolidSteps steps = standIns();
  setNumber(design.get(), "SIDE", 1.0f);
  setNumber(design.get(), "FOLDA.TRES", -1.0f);  // negative: 0.5
  scene().tessellationResolution = -1.0f;
  SolidLoadRequest request;
  request.steps = &steps;
  request.sceneWorkspace = ws();
  request.designWorkspace = design.get();
  request.faces = face(crossingProfile(), face(crossSection(1), face(crossSection(0.5f))));
  sectionsCollected = 0;
  int32_t result = -1;
  Item* errors = nullptr;
  SceneDesign* loaded = loadSolidDesign(request, &result, &errors);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(result, kSolidLoaded);
  EXPECT_EQ(sectionsCollected, 2);
  EXPECT_EQ(scene().designs, loaded);
  EXPECT_FLOAT_EQ(scene().tessellationResolution, 0.5f);
  EXPECT_EQ(loaded->outsideMaterial.baseColour, 0x00E3CF7Fu);
  SolidModel* model = loaded->solidModel;
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->kind, kLoftedSolidModel);
  // The sections sorted by their distance on side B: the upper face first.
  ASSERT_NE(model->sections, nullptr);
  ASSERT_NE(model->sections->next, nullptr);
  EXPECT_FLOAT_EQ(model->sections->height, 3.0f);
  EXPECT_FLOAT_EQ(model->sections->next->height, 1.0f);
  // Two rings of equal point count p: a band of 2p triangles and both caps.
  const int p = model->sections->pointCount;
  EXPECT_EQ(model->sections->next->pointCount, p);
  EXPECT_EQ(model->loftTriangleCount, 2 * p);
  ASSERT_NE(model->meshes, nullptr);
  EXPECT_EQ(model->meshes->polygonCount, 4 * p);
  EXPECT_EQ(model->meshes->vertexCount, 2 * p + 2);
  EXPECT_EQ(model->meshes->material.colours.baseColour, 0x00E3CF7Fu);
  EXPECT_EQ(model->loftVertices, nullptr) << "the loft's vertices live on in the mesh";
  EXPECT_GT(model->radius, 0.0f);
}

// A model read back with its loft triangles gets its mesh again in the
// colour of the design showing it, and lets the loft data go.
TEST_F(SolidLoading, ARestoredModelIsMeshedInItsDesignsColour) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    SolidModel* model = ringModel({4, 4});
    model->loftTriangles = newArray<LoftTriangle>(8);
    model->loftTriangleCount = 8;
    SceneDesign* other = newDesign3D();
    SceneDesign* owner = newDesign3D();
    other->nextDesign = owner;
    other->outsideMaterial.baseColour = 0x00010203u;
    owner->outsideMaterial.baseColour = 0x00445566u;
    if (shown) owner->solidModel = model;
    rebuildSolidModel(ws(), model, other);
    ASSERT_NE(model->meshes, nullptr);
    EXPECT_EQ(model->meshes->material.colours.baseColour, shown ? 0x00445566u : kDefaultSolidColour);
    EXPECT_EQ(model->meshes->polygonCount, 8 + 4 + 4);
    EXPECT_EQ(model->loftTriangles, nullptr);
    EXPECT_EQ(model->loftVertices, nullptr);
    EXPECT_EQ(model->loftTriangleCount, 0);
    EXPECT_EQ(model->loftVertexCount, 0);
    EXPECT_EQ(model->sections, nullptr);
    other->nextDesign = nullptr;
    owner->solidModel = nullptr;
    freeDesign3D(&other);
    freeDesign3D(&owner);
    freeSolidModel(&model);
  }
}

// The label steps' stand-in: what the load handed over.
int labelsAttached = 0;
int fullWrapLabels = 0;
float labelMirror = 0.0f;
void recordLabels(engine::EngineContext*, engine::EngineContext*, SceneDesign* design,
                  const engine::Transform2D& g, float) {
  labelsAttached = 0;
  fullWrapLabels = 0;
  for (SolidLabel* l = design->solidModel->labels; l; l = l->next) {
    ++labelsAttached;
    fullWrapLabels += l->placement == kLabelFullWrap;
  }
  labelMirror = g.a;
}

engine::ItemTreeNode* section(engine::ItemTreeNode* parent, const char* name, int16_t number,
                              int16_t sectionClass) {
  engine::ItemTreeNode* node = engine::newNamedSectionNode(name);
  engine::defineSection(node, name, number, parent);
  node->record->sectionClass = sectionClass;
  return node;
}

void line(engine::ItemTreeNode* in, Point2D a, Point2D b, int16_t type, int16_t number) {
  Item* item = engine::makeLine(a, b);
  item->typeCode = type;
  item->number = number;
  engine::addItemToSection(item, in, nullptr);
}

// The diamond profile from (0, 0) over (+-20, 20) to (0, 40) and one square
// cross section, in a class-19 section that the cursor names.
void drawDiamondBody(engine::EngineContext* design, const std::vector<Point2D>& square) {
  design->root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* body =
      section(section(section(design->root, "S", 100, 0), "U", 100, 0), "SOLID", 100, 19);
  const std::vector<Point2D> profile = {{0, 0}, {20, 20}, {0, 40}, {-20, 20}};
  int16_t number = 100;
  for (const auto* corners : {&profile, &square})
    for (size_t k = 0; k < corners->size(); ++k, number += 100)
      line(body, (*corners)[k], (*corners)[(k + 1) % corners->size()], 1, number);
  engine::setSectionCursor(design, design->root, &design->currentSection);
}

// The design's side decides what is mirrored: SIDE 1 keeps the faces and
// hands the labels the mirror, SIDE 0 the reverse. Artwork sections (class
// 1001..1999 with a margin mode) away from the profile are labels, under a
// class-21 section full wraps; marker lines (type 10) of class-19 sections
// reach the section step.
int markersSeen = 0;
SolidSection* countMarkers(Face* faces, Item* markerLines) {
  markersSeen = 0;
  for (Item* m = markerLines; m; m = m->next) ++markersSeen;
  return sectionPerFace(faces, markerLines);
}

TEST_F(SolidLoading, TheSideMirrorsTheFacesOrTheLabels) {
  SolidSteps steps = standIns();
  steps.profile.collectSolidSections = countMarkers;
  steps.labels.attachSolidLabels = recordLabels;
  design->root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* body = section(design->root, "BODY", 100, 19);
  line(body, {0, -1}, {0, 5}, 10, 100);
  line(body, {0, 5}, {1, 5}, 10, 200);
  engine::ItemTreeNode* art = section(design->root, "ART", 200, 1002);
  art->record->marginMode = 1;
  line(art, {50, 0}, {60, 10}, 1, 100);
  engine::ItemTreeNode* sleeve = section(design->root, "SLEEVE", 300, 21);
  engine::ItemTreeNode* wrap = section(sleeve, "WRAP", 100, 1003);
  wrap->record->marginMode = 1;
  line(wrap, {70, 0}, {80, 10}, 1, 100);
  // An artwork section over the profile gives the solid its colour.
  for (const char* ink : {"TYPES.C4.CYAN", "TYPES.C4.MAGNTA", "TYPES.C4.YELLOW", "TYPES.C4.BLACK"})
    setNumber(design.get(), ink, std::string(ink) == "TYPES.C4.CYAN" ? 100.0f : 0.0f);
  engine::ItemTreeNode* colour = section(design->root, "COLOUR", 400, 1004);
  colour->record->marginMode = 1;
  line(colour, {-1, 1}, {1, 3}, 1, 100);

  struct Case {
    float side;
    float meshSign;  // of the x of the cross section's ring
    float labelMirror;
  };
  const Case cases[] = {{1.0f, 1.0f, -1.0f}, {0.0f, -1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    setNumber(design.get(), "SIDE", c.side);
    SolidLoadRequest request;
    request.steps = &steps;
    request.sceneWorkspace = ws();
    request.designWorkspace = design.get();
    // A cross section lying right of the axis: seen mirrored, it lies left.
    request.faces = face(crossingProfile(), face(ring({{1, -1}, {3, -1}, {3, 1}, {1, 1}})));
    int32_t result = -1;
    Item* errors = nullptr;
    SceneDesign* loaded = loadSolidDesign(request, &result, &errors);
    ASSERT_NE(loaded, nullptr) << result;
    EXPECT_EQ(markersSeen, 2);
    EXPECT_EQ(labelsAttached, 2);
    EXPECT_EQ(fullWrapLabels, 1);
    EXPECT_FLOAT_EQ(labelMirror, c.labelMirror);
    // Colour 4 of the design's table, pure cyan, in the engine's rendering
    // of inks.
    engine::InkPercent cyan;
    cyan.cyan = 100.0;
    EXPECT_EQ(loaded->outsideMaterial.baseColour, uint32_t(engine::cmykToColorref(cyan)))
        << "the colour section over the profile";
    const Mesh& mesh = *loaded->solidModel->meshes;
    // The ring points; the caps' centres lie on the axis.
    for (int32_t v = 0; v + 2 < mesh.vertexCount; ++v)
      EXPECT_GT(mesh.vertices[3 * v] * c.meshSign, 0.5f) << v;
  }
}

// A design with a class-19 section takes the solid road of the design load:
// its faces are found and lofted into one scene design with a solid model.
TEST_F(SolidLoading, TheDesignLoadLoftsASolidDesign) {
  const SolidSteps steps = standIns();
  setPendingDesigns(nullptr, nullptr);
  engine::engineStatus().statusCode.clear();
  setNumber(design.get(), "SIDE", 1.0f);
  drawDiamondBody(design.get(), {{60, 10}, {80, 10}, {80, 30}, {60, 30}});
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());

  DesignLoadResult result;
  SceneDesign* loaded = loadDesignInto3D(ws(), design.get(), view.get(), &result, false, steps);
  ASSERT_NE(loaded, nullptr) << result.status;
  EXPECT_EQ(result.status, kSolidLoaded);
  EXPECT_EQ(loaded->nextDesign, nullptr);
  ASSERT_NE(loaded->solidModel, nullptr);
  EXPECT_EQ(loaded->solidModel->kind, kLoftedSolidModel);
  EXPECT_EQ(loaded->outsideMaterial.baseColour, kDefaultSolidColour);
  EXPECT_EQ(countSceneDesigns(&scene()), 1);
  engine::freeItemList(&result.problemItems);
  setPendingDesigns(nullptr, nullptr);
}

// With the scene services' own profile and label steps the diamond body is
// lofted for real: a mesh whose every vertex stays inside the profile, the
// half-width at height z being min(z, 40 - z), from the bottom to the top.
TEST_F(SolidLoading, TheSceneServicesLoftADesignWithinItsProfile) {
  testkit::ScopedServices services;
  addFoldServices(services.services);
  services.install();
  setPendingDesigns(nullptr, nullptr);
  engine::engineStatus().statusCode.clear();
  // The square is as wide as the body at its middle height.
  setNumber(design.get(), "SIDE", 1.0f);
  drawDiamondBody(design.get(), {{60, 0}, {100, 0}, {100, 40}, {60, 40}});
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());

  DesignLoadResult result;
  SceneDesign* loaded = loadDesignInto3D(ws(), design.get(), view.get(), &result);
  ASSERT_NE(loaded, nullptr) << result.status;
  ASSERT_NE(loaded->solidModel, nullptr);
  const Mesh* mesh = loaded->solidModel->meshes;
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->polygonCount, 8);
  float low = 1e9f, high = -1e9f;
  for (int32_t v = 0; v < mesh->vertexCount; ++v) {
    const float* p = mesh->vertices + 3 * v;
    low = std::min(low, p[2]);
    high = std::max(high, p[2]);
  }
  EXPECT_NEAR(high - low, 40.0f, 0.05f);
  for (int32_t v = 0; v < mesh->vertexCount; ++v) {
    const float* p = mesh->vertices + 3 * v;
    const float z = p[2] - low;
    EXPECT_LE(std::fabs(p[0]), std::min(z, 40.0f - z) + 0.05f) << "vertex " << v << " at z " << z;
  }
  engine::freeItemList(&result.problemItems);
  setPendingDesigns(nullptr, nullptr);
}

}  // namespace solid_loading_test
}  // namespace
}  // namespace fold
