// Loading a flat design into the 3D scene through the front end's entry: the
// scene design with its faces, folds and sections, the undo step of a second
// load, the camera fit, the pending mark, failing loads that leave the scene
// as it was, and the clean-up of cut lines doubling creases.
#include "fold/state/design_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/colour_table.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/designs/base_face.h"
#include "fold/designs/scene_clearing.h"
#include "fold/extents/scene_extents.h"
#include "fold/faces/base_face_choice.h"
#include "fold/faces/design_base_face.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/fold_state_restore.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/scene_entries.h"
#include "testkit/expect_geometry.h"
#include "testkit/line_type_defs.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace fold {
namespace {
namespace design_loading_test {

using engine::Item;
using engine::ItemTreeNode;

constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;

int undoStepCount(const Scene3D* scene) {
  int n = 0;
  for (const StateSnapshot* s = scene->undoSteps; s; s = s->next) ++n;
  return n;
}

// Colours 1..count of the workspace, grey steps of 10 % black.
void greys(engine::EngineContext* workspace, int count) {
  for (int n = 1; n <= count; ++n) {
    engine::MergeColourEntry grey;
    grey.inks = {0.0, 0.0, 0.0, 10.0 * n};
    engine::storeColourVariables(workspace, n, grey, engine::engineStatus().statusCode);
  }
}

float number(engine::EngineContext* workspace, const char* name) {
  float value = -999.0f;
  (void)engine::getNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, name,
                                  value);
  return value;
}

class DesignLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    setPendingDesigns(nullptr, nullptr);
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&scene);
    newScene3D(&scene.scene3d);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    engine::constructWorkspace(&carton);
  }
  void TearDown() override {
    setPendingDesigns(nullptr, nullptr);
    view.reset();
    engine::releaseWorkspace(&scene);
    engine::releaseWorkspace(&carton);
    engine::engineStatus().statusCode.clear();
  }
  void readCarton() {
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
    engine::RestoreOptions options;
    options.fileName = "carton";
    engine::RestoreRequest restore;
    restore.stream = &stream;
    engine::restoreDesign(fl, &carton, options, restore);
    ASSERT_EQ(fl.status.trimmed(), "");
  }
  SceneDesign* add(engine::EngineContext* design, int32_t* code) {
    *code = -1;
    return engine::iaddunfolded(&scene, design, view.get(), code);
  }
  Scene3D* scene3d() { return sceneOf(&scene); }
  // The single fold of a just-loaded design folded to 90 degrees through
  // the slider's entry from the base face the load chooses: how far the far
  // face's farthest corner rises above the base face's plane (negative:
  // below), checked to lie straight above or below the fold line 50 away.
  float farCornerRise(SceneDesign* design) {
    Fold* fold = design->folds;
    // The base face the load's fold-state step chooses, set as the window
    // sets it: the fold tree grows from it.
    (void)chooseBaseFaces(0, design);
    if (!design->baseFace) return NAN;
    setBaseFace(&scene, design, design->baseFace, kRerootAfterLoad);

    FoldSelectionEntry* entry = newSelectionEntry();
    entry->design = design;
    entry->fold = fold;
    scene3d()->foldSelection = entry;
    // As the fold-angle slider folds it.
    EXPECT_EQ(engine::engineSetSelectedFoldAngle(&scene, view.get(), 90.0f, engine::kFoldFinal), kSolveDone);
    clearFoldSelection(&scene);
    EXPECT_FLOAT_EQ(fold->angle, (fold->reversed ? -90.0f : 90.0f) * 0.01745329f);
    // The faces placed again from the base face, as the next draw does.
    placeAllFaces(&scene, design);

    Face* far = fold->face1 == design->baseFace ? fold->face2 : fold->face1;
    if (!far || !design->baseFace) return NAN;
    // The corner of the far face farthest from the fold line, against the
    // base face's plane through the fold.
    engine::Point3D best{};
    float bestDistance = -1.0f;
    for (const Item* i = far->outline; i; i = i->next) {
      const engine::LineItem* line = engine::asLine(i);
      if (!line) continue;
      const float d = std::fabs(line->geometry.start.x - fold->middle.x);
      if (d <= bestDistance) continue;
      bestDistance = d;
      engine::transformPoint2DTo3D(line->geometry.start, far->frame, &best);
    }
    engine::Point3D onFold{};
    engine::transformPoint2DTo3D(fold->middle, design->baseFace->frame, &onFold);
    EXPECT_NEAR(bestDistance, 50.0f, engine::kPointTolerance);
    EXPECT_NEAR(best.x, onFold.x, engine::kPointTolerance);  // straight up or down from the fold line
    return best.z - onFold.z;
  }
  ItemTreeNode* unfoldedChild(const char* name) {
    ItemTreeNode* unfolded = childNamed(scene.root, "UNFOLDED");
    return unfolded ? childNamed(unfolded, name) : nullptr;
  }

  engine::EngineContext scene{engine::engineServices()};
  engine::EngineContext carton{engine::engineServices()};
  engine::EngineViewPtr view;
};

TEST_F(DesignLoading, SampleCartonBecomesOneDesignWithFacesFoldsAndSections) {
  readCarton();
  carton.filePath = "/designs/carton.xrq";
  int32_t code = 0;
  SceneDesign* design = add(&carton, &code);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(scene3d()->designs, design);
  EXPECT_EQ(countSceneDesigns(scene3d()), 1);
  EXPECT_EQ(design->faceCount, 4);
  EXPECT_EQ(design->foldCount, 3);
  EXPECT_EQ(design->sourceWorkspace, &carton);
  EXPECT_EQ(design->sourceDesign, design);
  EXPECT_EQ(design->fileName, "/designs/carton.xrq");  // the whole design names its document
  EXPECT_EQ(pendingDesigns(), design);

  // "UNFOLDED" (3.00) holds "D1" with one "FACE%d" (10·n) per face, each
  // holding its outline as "OUTSIDE".
  ItemTreeNode* unfolded = childNamed(scene.root, "UNFOLDED");
  ASSERT_NE(unfolded, nullptr);
  EXPECT_EQ(unfolded->firstNumber, 300);
  ASSERT_EQ(design->section, unfoldedChild("D1"));
  int n = 1;
  for (Face* face = design->faces; face; face = face->nextFace, ++n) {
    const std::string name = "FACE" + std::to_string(n);
    ItemTreeNode* faceSection = childNamed(design->section, name.c_str());
    ASSERT_NE(faceSection, nullptr) << name;
    EXPECT_EQ(faceSection->firstNumber, 10 * n);
    EXPECT_EQ(face->faceSection, faceSection);
    EXPECT_NE(childNamed(faceSection, "OUTSIDE"), nullptr) << name;
  }

  // The first load of an empty scene is no undo step; it sets the scene's
  // light and view angles, and the camera is fitted to the design.
  EXPECT_EQ(undoStepCount(scene3d()), 0);
  EXPECT_EQ(number(&scene, "FOLD.LANGLE"), -10.0f);
  EXPECT_EQ(number(&scene, "FOLD.LELEV"), 55.0f);
  EXPECT_EQ(number(&scene, "FOLD.VANGLE"), 30.0f);
  EXPECT_EQ(number(&scene, "FOLD.VELEV"), 30.0f);
  EXPECT_GT(view->view3d.camera.distance, 0.0f);
  // The flat design is only read.
  EXPECT_EQ(childNamed(carton.root, "UNFOLDED"), nullptr);
}

TEST_F(DesignLoading, ALoadIntoAFilledSceneIsOneUndoStepAndAPendingLoadIsDropped) {
  readCarton();
  int32_t code = 0;
  SceneDesign* first = add(&carton, &code);
  ASSERT_NE(first, nullptr);
  // Still pending: the next load drops it first.
  SceneDesign* again = add(&carton, &code);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(countSceneDesigns(scene3d()), 1);
  EXPECT_EQ(scene3d()->designs, again);
  EXPECT_EQ(undoStepCount(scene3d()), 0);

  setPendingDesigns(nullptr, nullptr);  // the fold state was restored
  SceneDesign* second = add(&carton, &code);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(countSceneDesigns(scene3d()), 2);
  EXPECT_EQ(sceneDesignAt(scene3d(), 2), second);
  EXPECT_EQ(second->section, unfoldedChild("D2"));
  EXPECT_EQ(undoStepCount(scene3d()), 1);
  ASSERT_NE(scene3d()->undoSteps->addedDesigns, nullptr);
  EXPECT_EQ(scene3d()->undoRecordingMode, 0);

  // Dropping the pending load takes the design and its section away.
  dropPendingDesigns(&scene);
  EXPECT_EQ(countSceneDesigns(scene3d()), 1);
  EXPECT_EQ(unfoldedChild("D2"), nullptr);
  EXPECT_NE(unfoldedChild("D1"), nullptr);
  EXPECT_EQ(pendingDesigns(), nullptr);
}

TEST_F(DesignLoading, AFailingLoadLeavesTheSceneAsItWas) {
  readCarton();
  int32_t code = 0;
  ASSERT_NE(add(&carton, &code), nullptr);
  setPendingDesigns(nullptr, nullptr);
  const int stepsBefore = undoStepCount(scene3d());

  // A design of lines that enclose nothing: no face.
  engine::EngineContext empty{engine::engineServices()};
  engine::constructWorkspace(&empty);
  empty.root = engine::newNamedSectionNode("");
  ItemTreeNode* cuts = empty.root;
  for (const char* name : {"S", "U", "CUT"}) {
    ItemTreeNode* node = engine::newNamedSectionNode(name);
    engine::defineSection(node, name, 100, cuts);
    cuts = node;
  }
  Item* list = engine::makeLine({0, 0}, {10, 0});
  list->typeCode = kCut;
  list->number = 100;
  engine::addItemToSection(list, cuts, nullptr);
  engine::setSectionCursor(&empty, empty.root, &empty.currentSection);
  EXPECT_EQ(add(&empty, &code), nullptr);
  EXPECT_EQ(code, kNoFaceInPart);
  // Items outside any layer give no part to fold.
  engine::EngineContext loose{engine::engineServices()};
  engine::constructWorkspace(&loose);
  list = engine::makeLine({0, 0}, {10, 0});
  list->typeCode = kCut;
  engine::buildItemTree(&list, 0, &loose.root);
  engine::setSectionCursor(&loose, loose.root, &loose.currentSection);
  EXPECT_EQ(add(&loose, &code), nullptr);
  EXPECT_EQ(code, kNoFoldablePart);
  // A workspace without a design.
  engine::EngineContext blank{engine::engineServices()};
  engine::constructWorkspace(&blank);
  EXPECT_EQ(add(&blank, &code), nullptr);
  EXPECT_EQ(code, kNoFoldablePart);

  EXPECT_EQ(countSceneDesigns(scene3d()), 1);
  EXPECT_EQ(undoStepCount(scene3d()), stepsBefore);
  EXPECT_EQ(scene3d()->undoRecordingMode, 0);
  EXPECT_EQ(unfoldedChild("D2"), nullptr);
  EXPECT_EQ(pendingDesigns(), nullptr);
  engine::releaseWorkspace(&empty);
  engine::releaseWorkspace(&loose);
  engine::releaseWorkspace(&blank);
}

// A canvas without a live ordinary part answers its own status when it gives
// nothing to fold.
TEST_F(DesignLoading, ACanvasWithoutALiveOrdinaryPartSaysSo) {
  const struct {
    int type2;      // part 2's type
    bool deleted2;  // part 2 deleted
    int32_t status;
  } cases[] = {{engine::kPartTypeOrdinary, true, kNoOrdinaryPart},
               {engine::kPartTypeLayout, false, kNoOrdinaryPart},
               {engine::kPartTypeOrdinary, false, kNoFoldablePart}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type2 * 10 + c.deleted2);
    engine::EngineContext canvas{engine::engineServices()};
    engine::constructWorkspace(&canvas);
    Item* list = engine::makeLine({0, 0}, {10, 0});
    list->typeCode = kCut;
    engine::buildItemTree(&list, 0, &canvas.root);
    engine::setSectionCursor(&canvas, canvas.root, &canvas.currentSection);
    engine::VariableWorkspace* store = &canvas.variables.store;
    ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "STDR."), 1);
    ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "STDR.NPARTS", 2.0f), 1);
    ASSERT_TRUE(engine::setPartType(&canvas, 1, engine::kPartTypeHardware));
    ASSERT_TRUE(engine::setPartType(&canvas, 2, c.type2));
    engine::setPartDeleted(&canvas, 2, c.deleted2);
    EXPECT_EQ(hasNoFoldablePart(&canvas), c.status == kNoOrdinaryPart);
    DesignLoadResult result;
    EXPECT_EQ(loadDesignInto3D(&scene, &canvas, view.get(), &result), nullptr);
    EXPECT_EQ(result.status, c.status);
    engine::freeItemList(&result.problemItems);
    engine::releaseWorkspace(&canvas);
  }
  engine::EngineContext single{engine::engineServices()};
  engine::constructWorkspace(&single);
  EXPECT_FALSE(hasNoFoldablePart(&single));
  engine::releaseWorkspace(&single);
}

// A design of two canvas parts in the overlay layer "O1": the main
// drawing (a closed panel) and part 1. Each part becomes a design; when one
// part gives no face the whole load goes, the designs made before it too.
TEST_F(DesignLoading, EveryPartBecomesADesignAndAFailingPartTakesTheLoadBack) {
  const struct {
    const char* what;
    bool partCloses;
  } cases[] = {{"both parts fold", true}, {"part 1 encloses nothing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::EngineContext parts{engine::engineServices()};
    engine::constructWorkspace(&parts);
    parts.partCount = 1;
    engine::defineVariable(&parts.variables.store, engine::engineStatus().statusCode, "STDR.");
    engine::defineVariable(&parts.variables.store, engine::engineStatus().statusCode, "STDR.NPARTS");
    engine::setNumberVariable(&parts.variables.store, engine::engineStatus().statusCode, "STDR.NPARTS", 1.0f);
    parts.root = engine::newNamedSectionNode("");
    auto section = [](ItemTreeNode* parent, const char* name, int16_t number) {
      ItemTreeNode* node = engine::newNamedSectionNode(name);
      engine::defineSection(node, name, number, parent);
      return node;
    };
    auto outline = [](ItemTreeNode* in, std::vector<engine::Point2D> corners) {
      int16_t number = 100;
      for (size_t k = 0; k + 1 < corners.size(); ++k, number += 100) {
        Item* line = engine::makeLine(corners[k], corners[k + 1]);
        line->typeCode = kCut;
        line->number = number;
        engine::addItemToSection(line, in, nullptr);
      }
    };
    ItemTreeNode* layer = section(parts.root, "O1", 100);
    outline(section(layer, "CUTS", 100), {{0, 0}, {50, 0}, {50, 30}, {0, 30}, {0, 0}});
    ItemTreeNode* rule = section(section(layer, "P1", 200), "RULE", 100);
    if (c.partCloses)
      outline(rule, {{100, 0}, {120, 0}, {120, 20}, {100, 20}, {100, 0}});
    else
      outline(rule, {{100, 0}, {120, 0}});
    engine::setSectionCursor(&parts, parts.root, &parts.currentSection);

    int32_t code = 0;
    SceneDesign* first = add(&parts, &code);
    if (c.partCloses) {
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(code, 0);
      ASSERT_EQ(countSceneDesigns(scene3d()), 2);
      ASSERT_NE(first->nextDesign, nullptr);
      EXPECT_EQ(first->partNumber, 0);
      EXPECT_EQ(first->nextDesign->partNumber, 1);
      // Each its own source, at its place in the scene.
      EXPECT_EQ(first->sourceDesign, first);
      EXPECT_EQ(first->nextDesign->sourceDesign, first->nextDesign);
      EXPECT_EQ(first->sourcePosition, 1);
      EXPECT_EQ(first->nextDesign->sourcePosition, 2);
      EXPECT_EQ(first->faceCount, 1);
      EXPECT_EQ(first->nextDesign->faceCount, 1);
      EXPECT_NE(unfoldedChild("D2"), nullptr);
      EXPECT_EQ(pendingDesigns(), first);
      dropPendingDesigns(&scene);
    } else {
      EXPECT_EQ(first, nullptr);
      EXPECT_EQ(code, kNoFaceInPart);
      EXPECT_EQ(pendingDesigns(), nullptr);
      // The main panel, made before part 1 failed, comes back as the four
      // cut lines of its outline.
      DesignLoadResult result;
      EXPECT_EQ(loadDesignInto3D(&scene, &parts, view.get(), &result), nullptr);
      int panelLines = 0;
      for (const Item* item = result.problemItems; item; item = item->next) {
        const engine::LineItem* line = engine::asLine(item);
        if (!line || item->typeCode != kCut) continue;
        const float x = std::max(line->geometry.start.x, line->geometry.end.x);
        panelLines += x <= 50.005f;
      }
      EXPECT_EQ(panelLines, 4);
      engine::freeItemList(&result.problemItems);
    }
    EXPECT_EQ(countSceneDesigns(scene3d()), 0);
    EXPECT_EQ(unfoldedChild("D1"), nullptr);
    engine::releaseWorkspace(&parts);
  }
}

// Every crease the face finder refuses comes back to the caller, not only
// the first.
TEST_F(DesignLoading, EveryRefusedCreaseIsHandedBack) {
  engine::EngineContext bent{engine::engineServices()};
  engine::constructWorkspace(&bent);
  bent.root = engine::newNamedSectionNode("");
  auto section = [](ItemTreeNode* parent, const char* name, int16_t number) {
    ItemTreeNode* node = engine::newNamedSectionNode(name);
    engine::defineSection(node, name, number, parent);
    return node;
  };
  ItemTreeNode* u = section(section(bent.root, "S", 100), "U", 100);
  ItemTreeNode* cuts = section(u, "CUT", 100);
  const engine::Point2D corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  for (int k = 0; k < 4; ++k) {
    Item* line = engine::makeLine(corners[k], corners[(k + 1) % 4]);
    line->typeCode = kCut;
    line->number = static_cast<int16_t>(100 * (k + 1));
    engine::addItemToSection(line, cuts, nullptr);
  }
  ItemTreeNode* creases = section(u, "CREASE", 200);
  for (int k = 0; k < 2; ++k) {
    const float x = 30.0f + 40.0f * float(k);
    engine::LineItem* arc = engine::makeLine({x, 0}, {x, 50});
    arc->geometry = engine::segmentWithSweep({x, 0}, {x, 50}, 0.5f);
    arc->typeCode = 206;
    arc->number = static_cast<int16_t>(100 * (k + 1));
    engine::addItemToSection(arc, creases, nullptr);
  }
  engine::setSectionCursor(&bent, bent.root, &bent.currentSection);

  DesignLoadResult result;
  EXPECT_EQ(loadDesignInto3D(&scene, &bent, view.get(), &result), nullptr);
  EXPECT_EQ(result.status, 13);
  int refused = 0;
  for (const Item* item = result.problemItems; item; item = item->next) refused += item->typeCode == 206;
  EXPECT_EQ(refused, 2);
  engine::freeItemList(&result.problemItems);
  EXPECT_EQ(countSceneDesigns(scene3d()), 0);
  engine::releaseWorkspace(&bent);
}

// A print background section of a colour class colours the outside of the
// loaded design with that colour of the flat design (base and 30 percent
// shade).
TEST_F(DesignLoading, APrintBackgroundColoursItsSide) {
  engine::EngineContext flat{engine::engineServices()};
  engine::constructWorkspace(&flat);
  flat.root = engine::newNamedSectionNode("");
  auto section = [](ItemTreeNode* parent, const char* name, int16_t number) {
    ItemTreeNode* node = engine::newNamedSectionNode(name);
    engine::defineSection(node, name, number, parent);
    return node;
  };
  ItemTreeNode* u = section(section(flat.root, "S", 100), "U", 100);
  ItemTreeNode* cuts = section(u, "CUT", 100);
  const engine::Point2D corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  for (int k = 0; k < 4; ++k) {
    Item* line = engine::makeLine(corners[k], corners[(k + 1) % 4]);
    line->typeCode = kCut;
    line->number = static_cast<int16_t>(100 * (k + 1));
    engine::addItemToSection(line, cuts, nullptr);
  }
  ItemTreeNode* background = section(u, "BG1", 300);
  background->record->sectionClass = 1005;
  background->record->marginMode = 10;
  Item* art = engine::makeLine({5, 5}, {95, 5});
  art->typeCode = 3;
  art->number = 100;
  engine::addItemToSection(art, background, nullptr);
  greys(&flat, 4);
  engine::MergeColourEntry red;
  red.inks = {0.0, 100.0, 100.0, 0.0};
  engine::storeColourVariables(&flat, 5, red, engine::engineStatus().statusCode);
  engine::setSectionCursor(&flat, flat.root, &flat.currentSection);

  DesignLoadResult result;
  SceneDesign* design = loadDesignInto3D(&scene, &flat, view.get(), &result);
  ASSERT_NE(design, nullptr);
  // (0, 100, 100, 0) is pure red, red in the low byte.
  EXPECT_EQ(design->outsideMaterial.baseColour, 0x0000FFu);
  EXPECT_EQ(design->outsideMaterial.shadedColour, 0x00004Cu);  // 255 x 0.3, cut
  EXPECT_NE(design->insideMaterial.baseColour, 0x0000FFu);     // no back background
  dropPendingDesigns(&scene);
  engine::freeItemList(&result.problemItems);
  engine::releaseWorkspace(&flat);
}

// A design with line types and colours of its own: its perforated crease
// (own code 41) folds although the scene numbers 41 as a cut, and its red
// background keeps its colour although the scene's colour 5 is blue. The
// scene's own definitions stay as they were.
TEST_F(DesignLoading, ADesignsOwnTypesAndColoursAreReadAfterTheSceneTakesThem) {
  auto perforated = [](engine::EngineContext* ws, float generic, const char* name) {
    testkit::setLineTypeCount(ws, 1);
    testkit::setLineTypeMember(ws, 1, "TCODE", 41);
    testkit::setLineTypeMember(ws, 1, "GENTP", generic);
    testkit::setLineTypeText(ws, 1, "NAME$", name);
    testkit::setLineTypeMember(ws, 1, "CUT", 6);
    testkit::setLineTypeMember(ws, 1, "GAP", 2);
  };
  perforated(&scene, 1, "SCENECUT");
  greys(&scene, 4);
  engine::MergeColourEntry blue;
  blue.inks = {100.0, 100.0, 0.0, 0.0};
  engine::storeColourVariables(&scene, 5, blue, engine::engineStatus().statusCode);

  engine::EngineContext flat{engine::engineServices()};
  engine::constructWorkspace(&flat);
  flat.root = engine::newNamedSectionNode("");
  auto section = [](ItemTreeNode* parent, const char* name, int16_t number) {
    ItemTreeNode* node = engine::newNamedSectionNode(name);
    engine::defineSection(node, name, number, parent);
    return node;
  };
  ItemTreeNode* u = section(section(flat.root, "S", 100), "U", 100);
  ItemTreeNode* cuts = section(u, "CUT", 100);
  const engine::Point2D corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  for (int k = 0; k < 4; ++k) {
    Item* line = engine::makeLine(corners[k], corners[(k + 1) % 4]);
    line->typeCode = kCut;
    line->number = static_cast<int16_t>(100 * (k + 1));
    engine::addItemToSection(line, cuts, nullptr);
  }
  Item* crease = engine::makeLine({50, 0}, {50, 50});
  crease->typeCode = 41;
  crease->number = 500;
  engine::addItemToSection(crease, cuts, nullptr);
  perforated(&flat, 2, "PERFCREASE");
  greys(&flat, 4);
  ItemTreeNode* background = section(u, "BG1", 300);
  background->record->sectionClass = 1005;
  background->record->marginMode = 10;
  Item* art = engine::makeLine({5, 5}, {95, 5});
  art->typeCode = 3;
  art->number = 100;
  engine::addItemToSection(art, background, nullptr);
  engine::MergeColourEntry red;
  red.inks = {0.0, 100.0, 100.0, 0.0};
  engine::storeColourVariables(&flat, 5, red, engine::engineStatus().statusCode);
  engine::setSectionCursor(&flat, flat.root, &flat.currentSection);

  DesignLoadResult result;
  SceneDesign* design = loadDesignInto3D(&scene, &flat, view.get(), &result);
  ASSERT_NE(design, nullptr) << result.status;
  EXPECT_EQ(design->foldCount, 1);
  EXPECT_EQ(design->faceCount, 2);
  ASSERT_NE(design->folds, nullptr);
  EXPECT_NEAR(design->folds->middle.x, 50.0f, engine::kPointTolerance);
  EXPECT_EQ(design->outsideMaterial.baseColour, 0x0000FFu);
  EXPECT_EQ(number(&scene, "TYPES.TP1.TCODE"), 41.0f);
  EXPECT_EQ(number(&scene, "TYPES.TP1.GENTP"), 1.0f);
  engine::InkPercent five;
  ASSERT_TRUE(engine::getCmykColour(&scene, 5, five, engine::engineStatus().statusCode));
  EXPECT_EQ(five.cyan, 100.0);
  // The red joined the scene's colours behind its own five.
  ASSERT_TRUE(engine::getCmykColour(&scene, 6, five, engine::engineStatus().statusCode));
  EXPECT_EQ(five.magenta, 100.0);
  dropPendingDesigns(&scene);
  engine::freeItemList(&result.problemItems);
  engine::releaseWorkspace(&flat);
}

// A part whose faces fail late (a curved straight crease) hands back its
// lines of the marker type 100 with the refused crease.
TEST_F(DesignLoading, ALateFailureHandsBackThePartsMarkedLines) {
  ItemTreeNode* part = engine::newNamedSectionNode(" ");
  const engine::Point2D corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  for (int k = 0; k < 4; ++k) {
    Item* line = engine::makeLine(corners[k], corners[(k + 1) % 4]);
    line->typeCode = kCut;
    line->number = static_cast<int16_t>(100 * (k + 1));
    engine::addItemToSection(line, part, nullptr);
  }
  Item* marked = engine::makeLine({10, 10}, {20, 10});
  marked->typeCode = 100;
  marked->number = 500;
  engine::addItemToSection(marked, part, nullptr);
  engine::LineItem* arc = engine::makeLine({50, 0}, {50, 50});
  arc->geometry = engine::segmentWithSweep({50, 0}, {50, 50}, 0.5f);
  arc->typeCode = 206;
  arc->number = 600;
  engine::addItemToSection(arc, part, nullptr);

  ScenePlacementRecord placement;
  AddDesignRequest request;
  request.sceneWorkspace = &scene;
  request.designWorkspace = &carton;
  request.partSection = part;
  request.placement = &placement;
  int32_t status = 0;
  Item* problems = nullptr;
  EXPECT_EQ(addDesignToScene(request, &status, &problems), nullptr);
  EXPECT_EQ(status, 13);
  int refused = 0, markedBack = 0;
  for (const Item* item = problems; item; item = item->next) {
    refused += item->typeCode == 206;
    markedBack += item->typeCode == 100;
  }
  EXPECT_GE(refused, 1);
  EXPECT_EQ(markedBack, 1);
  EXPECT_EQ(countSceneDesigns(scene3d()), 0);
  engine::freeItemList(&problems);
  engine::freeItemTree(&part);
}

// The problem items sorted for the caller: cut lines of type 2 and then 4,
// type 3 apart, each in its order; the rest stay.
TEST(ProblemItems, CutAndOtherLinesAreTakenOutInOrder) {
  const int16_t types[] = {1, 4, 2, 3, 206, 2, 3, 4};
  Item* problems = nullptr;
  for (size_t k = 0; k < std::size(types); ++k) {
    Item* line = engine::makeLine({float(k), 0}, {float(k), 1});
    line->typeCode = types[k];
    engine::appendItem(&problems, line);
  }
  Item* cut = engine::makeLine({-1, 0}, {-1, 1});  // already there: kept in front
  cut->typeCode = 2;
  Item* other = nullptr;
  sortProblemItems(&problems, &cut, &other);
  const auto order = [](const Item* list) {
    std::vector<std::pair<int, int>> out;  // (x, line type)
    for (; list; list = list->next)
      out.emplace_back(int(engine::asLine(list)->geometry.start.x), list->typeCode);
    return out;
  };
  EXPECT_EQ(order(cut), (std::vector<std::pair<int, int>>{{-1, 2}, {2, 2}, {5, 2}, {1, 4}, {7, 4}}));
  EXPECT_EQ(order(other), (std::vector<std::pair<int, int>>{{3, 3}, {6, 3}}));
  EXPECT_EQ(order(problems), (std::vector<std::pair<int, int>>{{0, 1}, {4, 206}}));
  for (Item** list : {&problems, &cut, &other}) engine::freeItemList(list);
}

// A panel drawn 20,000 left of the origin is loaded centred on it; one
// drawn near the origin stays where it is.
TEST_F(DesignLoading, AFarDesignIsLoadedCentredOnTheOrigin) {
  const struct {
    float x0;
    engine::Point2D offset;
  } cases[] = {{-20000.0f, {19950.0f, -25.0f}}, {-4000.0f, {0.0f, 0.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x0);
    TearDown();
    SetUp();
    engine::EngineContext far{engine::engineServices()};
    engine::constructWorkspace(&far);
    far.root = engine::newNamedSectionNode("");
    ItemTreeNode* cuts = far.root;
    for (const char* name : {"S", "U", "CUT"}) {
      ItemTreeNode* node = engine::newNamedSectionNode(name);
      engine::defineSection(node, name, 100, cuts);
      cuts = node;
    }
    const engine::Point2D corners[] = {{c.x0, 0}, {c.x0 + 100, 0}, {c.x0 + 100, 50}, {c.x0, 50}};
    for (int k = 0; k < 4; ++k) {
      Item* line = engine::makeLine(corners[k], corners[(k + 1) % 4]);
      line->typeCode = kCut;
      line->number = static_cast<int16_t>(100 * (k + 1));
      engine::addItemToSection(line, cuts, nullptr);
    }
    Item* crease = engine::makeLine({c.x0 + 50, 0}, {c.x0 + 50, 50});
    crease->typeCode = kCrease;
    crease->number = 500;
    engine::addItemToSection(crease, cuts, nullptr);
    engine::setSectionCursor(&far, far.root, &far.currentSection);

    DesignLoadResult result;
    SceneDesign* design = loadDesignInto3D(&scene, &far, view.get(), &result);
    ASSERT_NE(design, nullptr) << result.status;
    EXPECT_EQ(design->faceCount, 2);
    EXPECT_EQ(design->foldCount, 1);
    EXPECT_FLOAT_EQ(scene3d()->designOffset.x, c.offset.x);
    EXPECT_FLOAT_EQ(scene3d()->designOffset.y, c.offset.y);
    EXPECT_FLOAT_EQ(design->loadOffset.x, c.offset.x);
    EXPECT_NEAR(design->folds->start.x, c.x0 + 50 + c.offset.x, engine::kPointTolerance);
    EXPECT_NEAR(std::min(design->folds->start.y, design->folds->end.y), c.offset.y, engine::kPointTolerance);
    engine::freeItemList(&result.problemItems);
    engine::releaseWorkspace(&far);
  }
}

// A 100 x 50 panel pair cut at x0 with a crease at x0 + 50, in the layer
// and user section every design has; extra lines of the given type go into
// the same section.
void drawPanelPair(engine::EngineContext* design, float x0,
                   const std::vector<std::pair<engine::Point2D, engine::Point2D>>& extra, int16_t extraType) {
  design->root = engine::newNamedSectionNode("");
  ItemTreeNode* cuts = design->root;
  for (const char* name : {"S", "U", "CUT"}) {
    ItemTreeNode* node = engine::newNamedSectionNode(name);
    engine::defineSection(node, name, 100, cuts);
    cuts = node;
  }
  const engine::Point2D corners[] = {{x0, 0}, {x0 + 100, 0}, {x0 + 100, 50}, {x0, 50}};
  int16_t number = 100;
  const auto add = [&](engine::Point2D a, engine::Point2D b, int16_t type) {
    Item* line = engine::makeLine(a, b);
    line->typeCode = type;
    line->number = number;
    number = static_cast<int16_t>(number + 100);
    engine::addItemToSection(line, cuts, nullptr);
  };
  for (int k = 0; k < 4; ++k) add(corners[k], corners[(k + 1) % 4], kCut);
  add({x0 + 50, 0}, {x0 + 50, 50}, kCrease);
  for (const auto& [a, b] : extra) add(a, b, extraType);
  engine::setSectionCursor(design, design->root, &design->currentSection);
}

TEST_F(DesignLoading, AHardwareWorkspaceLoadsItsDesignsCentredOnTheirHardwareLines) {
  // Hardware lines (type 10) from (1010, 10) to (1030, 40): their middle is
  // (1020, 25), so the crease at x = 1050 lands at x = 30.
  const std::vector<std::pair<engine::Point2D, engine::Point2D>> hardware = {{{1010, 10}, {1030, 10}},
                                                                             {{1020, 40}, {1030, 40}}};
  const struct {
    const char* type;  // "FOLD.HWTYP$" of the scene; null: none
    float creaseX;
    float bottomY;
  } cases[] = {{"PanelFormer", 30.0f, -25.0f},
               {"UDisplayClip", 30.0f, -25.0f},
               {"ShelfSupport", 1050.0f, 0.0f},
               {"ShelfSupportTabSlot", 1050.0f, 0.0f},
               {nullptr, 1050.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type ? c.type : "no hardware type");
    TearDown();
    SetUp();
    if (c.type) {
      (void)engine::defineVariable(&scene.variables.store, engine::engineStatus().statusCode, "FOLD.");
      ASSERT_EQ(engine::setStringVariable(&scene.variables.store, engine::engineStatus().statusCode,
                                          "FOLD.HWTYP$", c.type),
                1);
    }
    engine::EngineContext part{engine::engineServices()};
    engine::constructWorkspace(&part);
    drawPanelPair(&part, 1000.0f, hardware, 10);
    DesignLoadResult result;
    SceneDesign* design = loadDesignInto3D(&scene, &part, view.get(), &result);
    ASSERT_NE(design, nullptr) << result.status;
    EXPECT_EQ(design->faceCount, 2);
    ASSERT_EQ(design->foldCount, 1);
    EXPECT_NEAR(design->folds->start.x, c.creaseX, engine::kPointTolerance);
    EXPECT_NEAR(std::min(design->folds->start.y, design->folds->end.y), c.bottomY, engine::kPointTolerance);
    // Centring is no far-away shift: the scene keeps no offset.
    EXPECT_FLOAT_EQ(scene3d()->designOffset.x, 0.0f);
    engine::freeItemList(&result.problemItems);
    engine::releaseWorkspace(&part);
  }
}

// A single upright picture in the design's print section is masked in the
// loaded design for the renderer; two pictures are not.
TEST_F(DesignLoading, ASinglePrintPictureIsMaskedInTheLoadedDesign) {
  for (int pictures : {1, 2}) {
    SCOPED_TRACE(pictures);
    TearDown();
    SetUp();
    engine::EngineContext part{engine::engineServices()};
    engine::constructWorkspace(&part);
    drawPanelPair(&part, 0.0f, {}, 0);
    ItemTreeNode* print = engine::newNamedSectionNode("PRINT");
    engine::defineSection(print, "PRINT", 200, part.root);
    ASSERT_NE(print->record, nullptr);
    print->record->sectionClass = 12;
    for (int k = 0; k < pictures; ++k) {
      auto* picture = engine::newItemOf<engine::ImageItem>();
      picture->number = static_cast<int16_t>(100 * (k + 1));
      const float x = 10.0f + 20.0f * k;
      picture->corners = {engine::Point2D{x, 10}, engine::Point2D{x + 20, 10}, engine::Point2D{x, 40},
                          engine::Point2D{x + 20, 40}};
      engine::addItemToSection(picture, print, nullptr);
    }
    DesignLoadResult result;
    SceneDesign* design = loadDesignInto3D(&scene, &part, view.get(), &result);
    ASSERT_NE(design, nullptr) << result.status;
    ASSERT_NE(design->section, nullptr);
    const engine::MaskItem* mask = engine::asMask(engine::findItem(design->section, 30000));
    if (pictures == 1) {
      ASSERT_NE(mask, nullptr);
      EXPECT_NEAR(mask->position.x, 20.0f,
                  engine::kPointTolerance);  // the middle of its lower and upper corner
      EXPECT_NEAR(mask->position.y, 25.0f, engine::kPointTolerance);
      EXPECT_NEAR(mask->width, 30.0f, engine::kPointTolerance);
      EXPECT_NEAR(mask->length, 20.0f, engine::kPointTolerance);
    } else {
      EXPECT_EQ(mask, nullptr);
    }
    engine::freeItemList(&result.problemItems);
    engine::releaseWorkspace(&part);
  }
}

// A design added to a scene that holds one lands on the middle of it: the
// second panel pair, drawn 1000 to the right, is moved back over the first.
TEST_F(DesignLoading, ADesignAddedToAFilledSceneLandsOnItsMiddle) {
  engine::EngineContext first{engine::engineServices()}, second{engine::engineServices()};
  engine::constructWorkspace(&first);
  engine::constructWorkspace(&second);
  drawPanelPair(&first, 0.0f, {}, 0);
  drawPanelPair(&second, 1000.0f, {}, 0);
  DesignLoadResult result;
  SceneDesign* a = loadDesignInto3D(&scene, &first, view.get(), &result);
  ASSERT_NE(a, nullptr) << result.status;
  engine::freeItemList(&result.problemItems);
  setPendingDesigns(nullptr, nullptr);
  SceneDesign* b = loadDesignInto3D(&scene, &second, view.get(), &result);
  ASSERT_NE(b, nullptr) << result.status;
  engine::freeItemList(&result.problemItems);
  // Every face of the second design lies where the first design's faces lie
  // (the faces' frames carry the move): the x of the frames' translations
  // shifted by -1000.
  for (const Face* fa = a->faces; fa; fa = fa->nextFace) {
    bool matched = false;
    for (const Face* fb = b->faces; fb && !matched; fb = fb->nextFace)
      matched =
          std::fabs(fb->frame.translation.x - (fa->frame.translation.x - 1000.0f)) < engine::kPointTolerance;
    EXPECT_TRUE(matched);
  }
  engine::Box3D boxA, boxB;
  getDesignExtents(&scene, a, b, true, nullptr, &boxA);
  getDesignExtents(&scene, b, nullptr, true, nullptr, &boxB);
  EXPECT_NEAR((boxB.min.x + boxB.max.x) / 2, (boxA.min.x + boxA.max.x) / 2, engine::kPointTolerance);
  EXPECT_NEAR((boxB.min.y + boxB.max.y) / 2, (boxA.min.y + boxA.max.y) / 2, engine::kPointTolerance);
  EXPECT_NEAR(boxB.max.x - boxB.min.x, 100.0f, engine::kPointTolerance);
  setPendingDesigns(nullptr, nullptr);
  engine::releaseWorkspace(&second);
  engine::releaseWorkspace(&first);
}

// Order numbers missing or met before along a fold order take the next
// numbers above the highest; a fold joining no faces keeps its number.
TEST_F(DesignLoading, FoldOrderNumbersAreMadeWholeAndUnique) {
  SceneDesign* design = newDesign3D();
  appendSceneDesign(&scene, design);
  Face* f1 = newFace();
  Face* f2 = newFace();
  design->faces = f1;
  f1->nextFace = f2;
  const int16_t numbers[] = {0, 3, 3, 1, 7};
  Fold** tail = &design->foldOrder;
  std::vector<Fold*> folds;
  for (int16_t n : numbers) {
    Fold* f = newFold();
    f->sourceNumber = n;
    f->nearFace = f1;
    f->farFace = f2;
    *tail = f;
    tail = &f->nextInOrder;
    folds.push_back(f);
  }
  folds[4]->farFace = nullptr;  // joins nothing: its 7 does not count
  renumberFoldOrder(&scene);
  std::vector<int16_t> got;
  for (const Fold* f : folds) got.push_back(f->sourceNumber);
  EXPECT_EQ(got, (std::vector<int16_t>{4, 3, 5, 1, 7}));
  design->folds = design->foldOrder;
  for (Fold* f : folds) f->nextFold = f->nextInOrder;
}

TEST_F(DesignLoading, DroppingAMarkOutsideTheSceneChangesNothing) {
  readCarton();
  int32_t code = 0;
  SceneDesign* design = add(&carton, &code);
  ASSERT_NE(design, nullptr);
  DesignListPtr stranger(newDesign3D());
  setPendingDesigns(sceneOf(&scene), stranger.get());
  dropPendingDesigns(&scene);
  EXPECT_EQ(pendingDesigns(), stranger.get());
  EXPECT_EQ(scene3d()->designs, design);
}

struct Line {
  float x0, y0, x1, y1;
  int16_t type;
};

struct TrimCase {
  const char* what;
  std::vector<Line> lines;
  int survivingCuts;
  engine::Point2D firstCutEnd;  // the end of the first surviving cut line
};

TEST(CutLinesAtCreases, DoublingCutLinesGoAndNearEndsArePulledToTheCrease) {
  const std::vector<TrimCase> cases = {
      {"short cut along the crease, loose far end",
       {{0, 0, 0, 100, kCrease}, {0.1f, 10, 0.1f, 20, kCut}},
       0,
       {}},
      {"short cut along the crease, joined at its far end",
       {{0, 0, 0, 100, kCrease}, {0.05f, 10, 0.15f, 20, kCut}, {0.15f, 20, 30, 20, kCut}},
       2,
       {}},
      {"cut ending on the crease, the crease end off the cut",
       {{0, 0, 0, 100, kCrease}, {-10, 100.1f, 0, 99.9f, kCut}},
       1,
       {-10.0f, 100.1f}},
      {"cut ending on the crease close to its end, crease end inside the cut",
       {{0, 0, 0, 100, kCrease}, {0, 99.9f, 0, 120, kCut}},
       1,
       {0.0f, 100.0f}},
  };
  for (const TrimCase& c : cases) {
    Item* list = nullptr;
    int16_t number = 100;
    for (const Line& l : c.lines) {
      engine::LineItem* item = engine::makeLine({l.x0, l.y0}, {l.x1, l.y1});
      item->typeCode = l.type;
      item->number = number++;
      engine::appendItem(&list, item);
    }
    ItemTreeNode* tree = nullptr;
    engine::buildItemTree(&list, 0, &tree);
    trimCutLinesAtCreases(tree);
    std::vector<const engine::LineItem*> cuts;
    engine::forEachItemBelow(tree, [&](const Item* item) {
      if (item->typeCode == kCut) cuts.push_back(engine::asLine(item));
    });
    EXPECT_EQ(int(cuts.size()), c.survivingCuts) << c.what;
    if (!cuts.empty() && c.survivingCuts == int(cuts.size()) && c.survivingCuts < 2) {
      EXPECT_NEAR(cuts[0]->geometry.start.x, c.firstCutEnd.x, engine::kPointTolerance) << c.what;
      EXPECT_NEAR(cuts[0]->geometry.start.y, c.firstCutEnd.y, engine::kPointTolerance) << c.what;
    }
    engine::freeItemTree(&tree);
  }
}

// The carton's three creases in folding order, by saved entry: the saved
// state names entries 2 and 3 around the base face.
TEST_F(DesignLoading, SavedBaseFaceAndFlagsComeBackOntoTheLoadedDesign) {
  readCarton();
  int32_t code = 0;
  SceneDesign* design = add(&carton, &code);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->state[kStateGrain], int16_t(number(&carton, "GRAIN")));
  engine::VariableWorkspace* store = &carton.variables.store;
  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA."), 1);
  // The folds carry the identities of the creases they were made from.
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  ASSERT_EQ(order.size(), 3u);
  ASSERT_EQ(engine::setIntVariable(store, engine::engineStatus().statusCode, "FOLDA.NFOLDS", 3), 1);
  for (int i = 0; i < 3; ++i) {
    const std::string identity = "(P1," + std::to_string(i + 1) + ".00)";
    freeBuffer(&order[i]->name);
    order[i]->name = copyText(identity.c_str());
    const std::string name = "FOLDA.I" + std::to_string(i + 1) + "$";
    ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, name, identity), 1) << name;
  }
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.BASEF$", "2 3"), 1);
  ASSERT_EQ(engine::setIntVariable(store, engine::engineStatus().statusCode, "FOLDA.ECRUSH", 1), 1);
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.CLOS$", "TUCK 1 2"),
            1);

  Face* out = nullptr;
  EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kFoldStateRestored);
  // Folds 2 and 3 both touch the panel between them, and only it.
  const Face* shared = nullptr;
  for (const Face* f : {order[1]->face1, order[1]->face2})
    if (f == order[2]->face1 || f == order[2]->face2) shared = f;
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(design->baseFace, shared);
  EXPECT_EQ(out, shared);
  EXPECT_EQ(design->state[kStateEdgeCrush], 1);
  EXPECT_EQ(design->state[kStateHidden], 0);  // the only design hidden: it shows
  EXPECT_EQ(design->closureText, "TUCK 1 2");
}

// The vote over the carton's four panels in a row (three creases): with one
// saved base fold every face beside it scores 1, and of two the one touching
// fewer other folds wins, the earlier in the face list on a full tie. The
// end panels touch one fold, the inner ones two.
TEST_F(DesignLoading, TheBaseFaceVoteBreaksTiesByTheOtherFolds) {
  readCarton();
  int32_t code = 0;
  SceneDesign* design = add(&carton, &code);
  ASSERT_NE(design, nullptr);
  engine::VariableWorkspace* store = &carton.variables.store;
  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA."), 1);
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  ASSERT_EQ(order.size(), 3u);
  ASSERT_EQ(engine::setIntVariable(store, engine::engineStatus().statusCode, "FOLDA.NFOLDS", 3), 1);
  for (int i = 0; i < 3; ++i) {
    const std::string identity = "(P1," + std::to_string(i + 1) + ".00)";
    freeBuffer(&order[i]->name);
    order[i]->name = copyText(identity.c_str());
    ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode,
                                        "FOLDA.I" + std::to_string(i + 1) + "$", identity),
              1);
  }
  const auto touching = [&](const Face* face) {
    int n = 0;
    for (const Fold* f : order) n += f->face1 == face || f->face2 == face;
    return n;
  };
  const auto earlier = [&](const Face* a, const Face* b) {
    for (const Face* f = design->faces; f; f = f->nextFace) {
      if (f == a) return a;
      if (f == b) return b;
    }
    return static_cast<const Face*>(nullptr);
  };
  for (int entry = 1; entry <= 3; ++entry) {
    const Fold* base = order[size_t(entry - 1)];
    const Face* a = base->face1;
    const Face* b = base->face2;
    const Face* expected = touching(a) != touching(b) ? (touching(a) < touching(b) ? a : b) : earlier(a, b);
    ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.BASEF$",
                                        std::to_string(entry)),
              1);
    design->baseFace = nullptr;
    Face* out = nullptr;
    EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kFoldStateRestored) << entry;
    EXPECT_EQ(design->baseFace, expected) << entry;
    EXPECT_EQ(out, expected) << entry;
  }
  // The inner crease: both panels beside it touch two folds.
  EXPECT_EQ(touching(order[1]->face1), 2);
  EXPECT_EQ(touching(order[1]->face2), 2);

  // A pending design that cannot get a base face (it has no faces) beside
  // one that does: some base faces are missing.
  SceneDesign* empty = newDesign3D();
  appendSceneDesign(&scene, empty);
  Face* out = nullptr;
  EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kSomeBaseFacesMissing);
  EXPECT_EQ(empty->baseFace, nullptr);
  EXPECT_NE(design->baseFace, nullptr);
  // A solid model last in the scene: nothing to restore there.
  SolidModel model;
  empty->solidModel = &model;
  out = reinterpret_cast<Face*>(this);
  EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kSolidDesignLast);
  EXPECT_EQ(out, nullptr);
  empty->solidModel = nullptr;
}

TEST_F(DesignLoading, NoSavedStateRestoresNothing) {
  Face* out = reinterpret_cast<Face*>(this);
  EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kNothingRestored);  // no design
  EXPECT_EQ(out, nullptr);
  readCarton();
  int32_t code = 0;
  SceneDesign* design = add(&carton, &code);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kNothingRestored);
  EXPECT_TRUE(design->closureText.empty());
  // A saved closure description alone comes back, though it is no saved
  // fold state; a second restore replaces it.
  engine::VariableWorkspace* store = &carton.variables.store;
  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA."), 1);
  for (const char* closure : {"AUTO 1", "TUCK 2"}) {
    ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.CLOS$", closure), 1);
    EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kNothingRestored);
    EXPECT_EQ(design->closureText, closure);
  }
  setPendingDesigns(nullptr, nullptr);
  EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kNothingRestored);
}

// Another workspace's folded designs move into the scene as one undo step.
// A workspace with neither designs nor a saved folded state adds nothing and
// leaves the undo list as it was.
TEST_F(DesignLoading, AnotherWorkspacesDesignsMergeAsOneUndoStep) {
  readCarton();
  engine::EngineContext other{engine::engineServices()};
  engine::constructWorkspace(&other);
  newScene3D(&other.scene3d);
  engine::EngineContext blank{engine::engineServices()};
  engine::constructWorkspace(&blank);
  newScene3D(&blank.scene3d);
  DesignLoadResult result;
  ASSERT_NE(loadDesignInto3D(&other, &carton, nullptr, &result), nullptr);
  engine::freeItemList(&result.problemItems);
  setPendingDesigns(nullptr, nullptr);

  EXPECT_EQ(addUnfoldedDesign(&scene, &blank, view.get(), engine::engineStatus()), nullptr);
  EXPECT_EQ(countSceneDesigns(scene3d()), 0);
  EXPECT_EQ(undoStepCount(scene3d()), 0);

  SceneDesign* added = addUnfoldedDesign(&scene, &other, view.get(), engine::engineStatus());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(scene3d()->designs, added);
  EXPECT_EQ(countSceneDesigns(scene3d()), 1);
  EXPECT_EQ(added->faceCount, 4);
  EXPECT_EQ(added->sourceDesign, added);
  EXPECT_EQ(countSceneDesigns(sceneOf(&other)), 0);
  EXPECT_EQ(undoStepCount(scene3d()), 1);
  EXPECT_NE(scene3d()->undoSteps->addedDesigns, nullptr);
  EXPECT_EQ(scene3d()->undoRecordingMode, 0);
  EXPECT_GT(view->view3d.camera.distance, 0.0f);
  engine::releaseWorkspace(&other);
  engine::releaseWorkspace(&blank);
}

// Without saved base folds the first design's drawing may mark its base
// face: the principal panel's print area lying on the carton's last panel.
TEST_F(DesignLoading, ThePrincipalPanelMarkedInTheDrawingIsTheBaseFace) {
  readCarton();
  int32_t code = 0;
  SceneDesign* design = add(&carton, &code);
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->faceCount, 4);
  engine::VariableWorkspace* store = &carton.variables.store;
  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA."), 1);
  ASSERT_EQ(engine::setIntVariable(store, engine::engineStatus().statusCode, "FOLDA.NFOLDS", 3), 1);
  const auto section = [this](const char* name, int16_t number, ItemTreeNode* parent) {
    ItemTreeNode* node = nullptr;
    engine::insertItemInSection(&carton, engine::newNamedSectionItem(name, number), parent, &node);
    return node;
  };
  ItemTreeNode* area = section("P", 29000, carton.root);
  ASSERT_NE(area, nullptr);
  area->record->sectionClass = 908;
  ItemTreeNode* layer = section("L", 100, area);
  const engine::Point2D corners[] = {{165, 50}, {195, 50}, {195, 110}, {165, 110}};
  for (int i = 0; i < 4; ++i) {
    engine::LineItem* line = engine::makeLine(corners[i], corners[(i + 1) % 4]);
    line->number = int16_t(100 * (i + 1));
    engine::insertItemInSection(&carton, line, layer, nullptr);
  }
  ItemTreeNode* texts = section("T5", 200, area);
  auto* label = engine::newItemOf<engine::TextItem>();
  label->placement.position = {180, 80};
  label->number = 100;
  engine::insertItemInSection(&carton, label, texts, nullptr);

  Face* marked = nullptr;
  for (Face* f = design->faces; f; f = f->nextFace) {
    engine::BoundingBox box;
    engine::itemListBox(f->outline, &box);
    if (box.xmin > 159.0f) marked = f;
  }
  ASSERT_NE(marked, nullptr);
  Face* out = nullptr;
  // Before face finding says a fold state is to come there is nothing to do.
  scene3d()->foldStatePending = 0;
  EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kNothingRestored);
  EXPECT_EQ(out, nullptr);
  scene3d()->foldStatePending = 1;
  EXPECT_EQ(restoreDesignFoldState(&scene, 1, &out), kFoldStateRestored);
  EXPECT_EQ(out, marked);
  // A mark of another kind of panel leaves the vote to choose.
  ItemTreeNode* renamed = engine::findEntry(area, 200).section;
  ASSERT_NE(renamed, nullptr);
  renamed->record->name[1] = '3';
  out = nullptr;
  (void)restoreDesignFoldState(&scene, 1, &out);
  EXPECT_NE(out, marked);
}

// A panel written to a design file with a crease of the reverse type, read
// as the program reads a file and added through the 3D document's entry,
// folds down where the ordinary crease folds up (hand values as below).
TEST_F(DesignLoading, AReverseCreaseReadFromAFileFoldsTheOtherWay) {
  const struct {
    int type;
    float z;
  } cases[] = {{2, 50}, {8, -50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type);
    engine::EngineContext panel{engine::engineServices()};
    engine::constructWorkspace(&panel);
    struct Release {
      engine::EngineContext* workspace;
      ~Release() { engine::releaseWorkspace(workspace); }
    } release{&panel};
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(testkit::writeCreasedPanel(c.type));
    engine::RestoreOptions options;
    options.fileName = "panel";
    engine::RestoreRequest restore;
    restore.stream = &stream;
    engine::restoreDesign(fl, &panel, options, restore);
    ASSERT_EQ(fl.status.trimmed(), "");
    int32_t code = 0;
    SceneDesign* design = add(&panel, &code);
    ASSERT_NE(design, nullptr) << code;
    ASSERT_EQ(design->foldCount, 1);
    EXPECT_EQ(design->folds->reversed, c.z < 0 ? 1 : 0);
    EXPECT_NEAR(farCornerRise(design), c.z, engine::kPointTolerance);
    dropPendingDesigns(&scene);
  }
}

// The line type of a crease says which way its fold bends: folded to 90
// degrees, the face across the crease of a 100 x 50 panel creased at x = 50
// stands 50 above the base face, or 50 below it for a reverse crease (types
// 8 and 9, and 4, 15 and 256 by the board side). Worked by hand: the far
// corner lies 50 from the fold line, and a right angle turns it straight up
// or down.
TEST_F(DesignLoading, ReverseCreasesFoldTheOtherWay) {
  struct Case {
    int16_t type;
    float side;  // the design's "SIDE"
    float z;     // of the far corner at 90 degrees
  };
  const Case cases[] = {{2, 1, 50},  {8, 1, -50},  {9, 1, -50}, {9, -1, 50},  {4, 1, 50},
                        {4, -1, -50}, {15, -1, -50}, {256, 1, -50}, {256, -1, 50}, {5, 1, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " side " << c.side);
    engine::EngineContext flat{engine::engineServices()};
    engine::constructWorkspace(&flat);
    struct Release {
      engine::EngineContext* workspace;
      ~Release() { engine::releaseWorkspace(workspace); }
    } release{&flat};
    flat.root = engine::newNamedSectionNode("");
    ItemTreeNode* u = flat.root;
    for (const char* name : {"S", "U", "CUT"}) {
      ItemTreeNode* node = engine::newNamedSectionNode(name);
      engine::defineSection(node, name, 100, u);
      u = node;
    }
    const engine::Point2D corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    for (int k = 0; k < 4; ++k) {
      Item* line = engine::makeLine(corners[k], corners[(k + 1) % 4]);
      line->typeCode = kCut;
      line->number = static_cast<int16_t>(100 * (k + 1));
      engine::addItemToSection(line, u, nullptr);
    }
    Item* crease = engine::makeLine({50, 0}, {50, 50});
    crease->typeCode = c.type;
    crease->number = 500;
    engine::addItemToSection(crease, u, nullptr);
    ASSERT_EQ(
        engine::setNumberVariable(&flat.variables.store, engine::engineStatus().statusCode, "SIDE", c.side),
        1);
    engine::setSectionCursor(&flat, flat.root, &flat.currentSection);

    DesignLoadResult result;
    SceneDesign* design = loadDesignInto3D(&scene, &flat, view.get(), &result);
    ASSERT_NE(design, nullptr) << result.status;
    ASSERT_EQ(design->foldCount, 1);
    Fold* fold = design->folds;
    EXPECT_EQ(fold->reversed, c.z < 0 ? 1 : 0);
    EXPECT_NEAR(farCornerRise(design), c.z, engine::kPointTolerance);
    dropPendingDesigns(&scene);
    engine::freeItemList(&result.problemItems);
  }
}

}  // namespace design_loading_test
}  // namespace
}  // namespace fold
