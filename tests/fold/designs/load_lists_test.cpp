// The lists a load of a flat design hands along: the profile of its
// edge-band line type kept by the design, the references of its bends on
// the fold tree (with bevel lines too narrow to bend failing the load), and
// the chains of its fold-kind lines, all through loadDesignInto3D.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/board/board_look.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/state/design_loading.h"
#include "fold/state/fold_state_restore.h"
#include "testkit/design_writer.h"
#include "testkit/expect_geometry.h"
#include "testkit/line_type_defs.h"
#include "testkit/scratch_folder.h"

namespace fold {
namespace {
namespace load_lists_test {

using engine::Item;
using engine::ItemTreeNode;
using engine::LineItem;

constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;
constexpr int16_t kUserType = 41;

class LoadLists : public ::testing::Test {
 protected:
  void SetUp() override {
    setPendingDesigns(nullptr, nullptr);
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&scene);
    newScene3D(&scene.scene3d);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    engine::constructWorkspace(&flat);
    flat.root = engine::newNamedSectionNode("");
    ItemTreeNode* u = section(section(flat.root, "S", 100), "U", 100);
    cuts = section(u, "CUT", 100);
  }
  void TearDown() override {
    dropPendingDesigns(&scene);
    setPendingDesigns(nullptr, nullptr);
    engine::freeItemList(&result.problemItems);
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
  void line(float x1, float y1, float x2, float y2, int16_t type) {
    LineItem* item = engine::makeLineXY(x1, y1, x2, y2);
    item->typeCode = type;
    item->number = next;
    next = static_cast<int16_t>(next + 100);
    engine::addItemToSection(item, cuts, nullptr);
  }
  // A 100 x 50 board, its left edge of the given line type, creased at
  // x = 50.
  void board(int16_t leftEdge = kCut) {
    line(0, 0, 100, 0, kCut);
    line(100, 0, 100, 50, kCut);
    line(100, 50, 0, 50, kCut);
    line(0, 50, 0, 0, leftEdge);
    line(50, 0, 50, 50, kCrease);
  }
  void define(const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size();
         dot = name.find('.', dot + 1))
      engine::defineVariable(&flat.variables.store, engine::engineStatus().statusCode,
                             name.substr(0, dot + 1));
    engine::defineVariable(&flat.variables.store, engine::engineStatus().statusCode, name);
  }
  void setNumber(const std::string& name, float value) {
    define(name);
    engine::setNumberVariable(&flat.variables.store, engine::engineStatus().statusCode, name, value);
  }
  void setText(const std::string& name, const std::string& value) {
    define(name);
    engine::setStringVariable(&flat.variables.store, engine::engineStatus().statusCode, name, value);
  }
  SceneDesign* load() {
    engine::setSectionCursor(&flat, flat.root, &flat.currentSection);
    return loadDesignInto3D(&scene, &flat, view.get(), &result);
  }

  engine::EngineContext scene{engine::engineServices()};
  engine::EngineContext flat{engine::engineServices()};
  engine::EngineViewPtr view;
  ItemTreeNode* cuts = nullptr;
  int16_t next = 100;
  DesignLoadResult result;
};

// An edge-band line (a user type of generic type 16) as the board's left
// edge: the design keeps the profile its definition names (a 4 x 2
// rectangle, centred in x on its middle and standing on its bottom) and its
// item count; a design without one has a plain edge.
TEST_F(LoadLists, TheEdgeBandProfileGoesWithTheDesign) {
  const std::filesystem::path folder = testkit::testScratchFolder("load-band-");
  const std::string path = (folder / "band.xrq").string();
  testkit::DesignWriter profile("TOP");
  profile.number(100);
  profile.items().moveTo(10, 5).lineTo(14, 5).lineTo(14, 7).lineTo(10, 7).lineTo(10, 5);
  ASSERT_TRUE(testkit::writeFileBytes(path, testkit::writeDesignWorkspace(profile)));
  testkit::setLineTypeCount(&flat, 1);
  ASSERT_TRUE(testkit::setLineTypeMember(&flat, 1, "TCODE", kUserType));
  ASSERT_TRUE(testkit::setLineTypeMember(&flat, 1, "EDGEBD", 1));
  ASSERT_TRUE(testkit::setLineTypeMember(&flat, 1, "WIDTH", 3));
  ASSERT_TRUE(testkit::setLineTypeText(&flat, 1, "WNAME$", path));
  board(kUserType);

  SceneDesign* design = load();
  ASSERT_NE(design, nullptr) << result.status;
  EXPECT_EQ(design->foldCount, 1);
  EXPECT_EQ(design->faceCount, 2);
  std::vector<const LineItem*> items;
  for (const Item* i = design->edgeProfile; i; i = i->next) items.push_back(engine::asLine(i));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(design->edgeBandValue, 4);
  const float corners[][2] = {{-2, 0}, {2, 0}, {2, 2}, {-2, 2}};
  for (size_t k = 0; k < 4; ++k) {
    ASSERT_NE(items[k], nullptr);
    EXPECT_NEAR(items[k]->geometry.start.x, corners[k][0], engine::kPointTolerance) << k;
    EXPECT_NEAR(items[k]->geometry.start.y, corners[k][1], engine::kPointTolerance) << k;
  }
  std::filesystem::remove_all(folder);
}

TEST_F(LoadLists, APlainBoardHasNoEdgeProfile) {
  board();
  SceneDesign* design = load();
  ASSERT_NE(design, nullptr) << result.status;
  EXPECT_EQ(design->edgeProfile, nullptr);
  EXPECT_EQ(design->edgeBandValue, 0);
}

// A V-notch line wide enough to bend (caliper 1 at 45 degrees) as the
// crease: its reference joins the fold tree beside the part, and the design
// still folds there. A bevel line too narrow to bend beside it then fails
// the load (20) and comes back as a problem item.
TEST_F(LoadLists, BendReferencesAndANarrowBevelLine) {
  setNumber("CAL", 1);
  testkit::setLineTypeCount(&flat, 1);
  ASSERT_TRUE(testkit::setLineTypeMember(&flat, 1, "TCODE", kUserType));
  ASSERT_TRUE(testkit::setLineTypeMember(&flat, 1, "VNOTCH", 1));
  ASSERT_TRUE(testkit::setLineTypeMember(&flat, 1, "VANGLE", 45));
  ASSERT_TRUE(testkit::setLineTypeMember(&flat, 1, "GENTP", 2));
  line(0, 0, 100, 0, kCut);
  line(100, 0, 100, 50, kCut);
  line(100, 50, 0, 50, kCut);
  line(0, 50, 0, 0, kCut);
  line(50, 0, 50, 50, kUserType);

  SceneDesign* design = load();
  ASSERT_NE(design, nullptr) << result.status;
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(design->foldCount, 1);
  EXPECT_EQ(design->faceCount, 2);
  ASSERT_NE(design->folds, nullptr);
  EXPECT_NEAR(design->folds->middle.x, 50.0f, engine::kPointTolerance);
  dropPendingDesigns(&scene);
  engine::freeItemList(&result.problemItems);

  line(75, 0, 75, 50, 267);
  EXPECT_EQ(load(), nullptr);
  EXPECT_EQ(result.status, 20);
  int narrow = 0;
  for (const Item* i = result.problemItems; i; i = i->next)
    if (const LineItem* l = engine::asLine(i);
        l && l->typeCode == 267 && std::fabs(l->geometry.start.x - 75) < engine::kPointTolerance)
      ++narrow;
  EXPECT_EQ(narrow, 1);
  EXPECT_EQ(sceneOf(&scene)->designs, nullptr);
}

// A tear line (a crease the design lists as "TEAR") and a crease touching
// nothing go to the part's chains: neither folds nor parts faces, the
// crease at x = 50 still does.
TEST_F(LoadLists, TearLinesAndLooseCreasesGoToTheChains) {
  board();
  line(75, 0, 75, 50, kCrease);
  line(20, 20, 20, 30, kCrease);
  setNumber("FOLDA.NTEAR", 1);
  setText("FOLDA.TEAR.I1$", "(S:U:CUT,6.00)");
  SceneDesign* design = load();
  ASSERT_NE(design, nullptr) << result.status;
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(design->foldCount, 1);
  EXPECT_EQ(design->faceCount, 2);
  ASSERT_NE(design->folds, nullptr);
  EXPECT_NEAR(design->folds->middle.x, 50.0f, engine::kPointTolerance);
}

// Two edges of the board are cutting v-notch grooves that offset by the
// design's side (1 and 2 wide): the load folds the board as its grooves
// leave it, the face's outline running along the grooves' fold position
// and closed at their cut-back corner.
TEST_F(LoadLists, MitredGroovesShapeTheLoadedFace) {
  setNumber("CAL", 1);
  testkit::setLineTypeCount(&flat, 2);
  for (int n : {1, 2}) {
    ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "TCODE", static_cast<float>(40 + n)));
    ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "VNOTCH", 1));
    ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "VANGLE", n == 1 ? 45.0f : 63.434949f));
    ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "GENTP", 1));
    ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "VSIDE", 1));
  }
  line(0, 0, 100, 0, 42);
  line(100, 0, 100, 50, kCut);
  line(100, 50, 0, 50, kCut);
  line(0, 50, 0, 0, 41);
  SceneDesign* design = load();
  ASSERT_NE(design, nullptr) << result.status;
  EXPECT_EQ(result.status, 0);
  ASSERT_EQ(design->faceCount, 1);
  engine::BoundingBox box;
  bool first = true;
  for (const Item* i = design->faces->outline; i; i = i->next) {
    const LineItem* l = engine::asLine(i);
    ASSERT_NE(l, nullptr);
    for (const engine::Point2D p : {l->geometry.start, l->geometry.end}) {
      if (first || p.x < box.xmin) box.xmin = p.x;
      if (first || p.x > box.xmax) box.xmax = p.x;
      if (first || p.y < box.ymin) box.ymin = p.y;
      if (first || p.y > box.ymax) box.ymax = p.y;
      first = false;
    }
  }
  EXPECT_NEAR(box.xmax - box.xmin, 101.0f, engine::kPointTolerance);
  EXPECT_NEAR(box.ymax - box.ymin, 52.0f, engine::kPointTolerance);
}

// A design without folds whose saved state lists base folds (a plain saved
// base frame): restoring it rewrites that state as the design now is, no
// folds and the texts of its long items.
TEST_F(LoadLists, ADesignWithoutFoldsHasItsSavedFoldsReset) {
  line(0, 0, 100, 0, kCut);
  line(100, 0, 100, 50, kCut);
  line(100, 50, 0, 50, kCut);
  line(0, 50, 0, 0, kCut);
  SceneDesign* design = load();
  ASSERT_NE(design, nullptr) << result.status;
  ASSERT_EQ(design->foldCount, 0);
  engine::freeItemList(&design->longItems);
  for (const char* text : {"(S:U:CUT,1.00)", "(S:U:CUT,3.00)"}) {
    auto* item = engine::newItemOf<engine::TextItem>();
    engine::packStdString(text, &item->text);
    engine::appendItem(&design->longItems, item);
  }
  setText("FOLDA.BASEF$", "1 2");
  setNumber("FOLDA.NFOLDS", 2);
  Face* out = nullptr;
  (void)restoreDesignFoldState(&scene, 1, &out);
  float folds = -1.0f, count = -1.0f;
  std::string first, second;
  engine::VariableWorkspace* store = &flat.variables.store;
  ASSERT_EQ(engine::getNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.NFOLDS", folds), 1);
  ASSERT_EQ(engine::getNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.NLONG", count), 1);
  ASSERT_EQ(engine::getStringVariableStd(store, engine::engineStatus().statusCode, "FOLDA.LI1$", first), 1);
  ASSERT_EQ(engine::getStringVariableStd(store, engine::engineStatus().statusCode, "FOLDA.LI2$", second), 1);
  EXPECT_EQ(folds, 0.0f);
  EXPECT_EQ(count, 2.0f);
  EXPECT_EQ(first, "(S:U:CUT,1.00)");
  EXPECT_EQ(second, "(S:U:CUT,3.00)");
}

// Every new design keeps its own copy of the flat design's board look, and
// the fitted camera keeps no pivot or dolly distance from before.
TEST_F(LoadLists, TheBoardLookGoesWithTheDesignAndTheCameraStartsAfresh) {
  setNumber("BRD.ONP", 3);
  setNumber("BRD.ENP", 2);
  setNumber("BRD.OIMH", 0.05f);  // too low a picture: none
  board();
  view->view3d.zoom.dragStartX = 7;
  view->view3d.camera.zoomBaseDistance = 5.0f;
  SceneDesign* design = load();
  ASSERT_NE(design, nullptr) << result.status;
  ASSERT_NE(design->boardTextures, nullptr);
  EXPECT_EQ(design->boardTextures->outsidePicture, 3);
  EXPECT_EQ(design->boardTextures->edgePicture, 2);
  EXPECT_EQ(design->boardTextures->outsidePictureHeight, 0.0f);
  EXPECT_EQ(view->view3d.zoom.dragStartX, -1);
  EXPECT_EQ(view->view3d.camera.zoomBaseDistance, 0.0f);
  EXPECT_GT(view->view3d.camera.distance, 0.0f);
}

// A second load into the scene is one undo step that first keeps where the
// design already there stands, and names the added design.
TEST_F(LoadLists, ALoadIntoAFilledSceneKeepsThePlacesOfTheDesignsThere) {
  board();
  SceneDesign* first = load();
  ASSERT_NE(first, nullptr) << result.status;
  EXPECT_EQ(sceneOf(&scene)->undoSteps, nullptr);
  engine::freeItemList(&result.problemItems);
  setPendingDesigns(nullptr, nullptr);
  SceneDesign* second = load();
  ASSERT_NE(second, nullptr) << result.status;
  const StateSnapshot* step = sceneOf(&scene)->undoSteps;
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->placementsRecorded, 1);
  ASSERT_NE(step->placements, nullptr);
  EXPECT_EQ(step->placements->design, first);
  EXPECT_NE(step->addedDesigns, nullptr);
}

}  // namespace load_lists_test
}  // namespace
}  // namespace fold
