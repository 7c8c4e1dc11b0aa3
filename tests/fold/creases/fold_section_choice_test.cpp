// The sections a load folds: the saved layer list, the sections named by the
// saved mates, the section classes of a load, the part's class sections and
// the item type whose part is taken.
#include "fold/creases/fold_section_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/designs/base_face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/state/design_loading.h"

namespace fold {
namespace {
namespace fold_section_choice_test {

using engine::ItemTreeNode;
using engine::Point2D;

ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number, int16_t sectionClass = 0) {
  ItemTreeNode* node = engine::newNamedSectionNode(name);
  engine::defineSection(node, name, number, parent);
  node->record->sectionClass = sectionClass;
  return node;
}

void panel(ItemTreeNode* in, float x0) {
  const Point2D corners[] = {{x0, 0}, {x0 + 50, 0}, {x0 + 50, 30}, {x0, 30}};
  for (int k = 0; k < 4; ++k) {
    engine::Item* line = engine::makeLine(corners[k], corners[(k + 1) % 4]);
    line->typeCode = 1;
    line->number = static_cast<int16_t>(100 * (k + 1));
    engine::addItemToSection(line, in, nullptr);
  }
}

void crease(ItemTreeNode* in, float x) {
  engine::Item* line = engine::makeLine({x, 0}, {x, 30});
  line->typeCode = 2;
  line->number = 100;
  engine::addItemToSection(line, in, nullptr);
}

void setNumber(engine::EngineContext* w, const std::string& name, float value) {
  engine::defineVariable(&w->variables.store, engine::engineStatus().statusCode, name);
  engine::setNumberVariable(&w->variables.store, engine::engineStatus().statusCode, name, value);
}

void setText(engine::EngineContext* w, const std::string& name, const std::string& value) {
  engine::defineVariable(&w->variables.store, engine::engineStatus().statusCode, name);
  engine::setStringVariable(&w->variables.store, engine::engineStatus().statusCode, name, value);
}

std::vector<std::pair<int, int>> itemRanges(const engine::ItemFilter& filter) {
  std::vector<std::pair<int, int>> out;
  for (const engine::RangeNode* r = engine::findFilterCategory(&filter, engine::kCatItems); r; r = r->nextRange)
    out.emplace_back(r->low, r->high);
  return out;
}

class FoldSectionChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&design);
    design.root = engine::newNamedSectionNode("");
    setNumber(&design, "FOLDA.", 0.0f);
    setNumber(&design, "FOLDA.D2.", 0.0f);
  }
  void TearDown() override { engine::releaseWorkspace(&design); }
  engine::EngineContext design{engine::engineServices()};
};

// Layer "S" (1.00) holds a 50 x 30 panel, layer "O1" (2.00) a crease across
// it at x = 25, "NOTES" (3.00, class 950, of no class a load takes) one at
// x = 10. The saved layer list and the saved mates decide which creases the
// load folds.
TEST_F(FoldSectionChoice, TheShownLayersAndTheMatedSectionsAreFolded) {
  const struct {
    const char* what;
    const char* shown;  // null: no saved layer list
    const char* mate;   // design 2's first mate reference, or null
    int faces;
  } cases[] = {
      {"every layer of a load's classes", nullptr, nullptr, 2},
      {"the shown layer only", "1", nullptr, 1},
      {"and the layer a saved mate lies in", "1", "(O1:CUT,1.00)", 2},
      {"a mate reference without a separator", "1", "(O1)", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    panel(section(section(section(design.root, "S", 100), "U", 100), "CUT", 100), 0);
    crease(section(section(design.root, "O1", 200), "CUT", 100), 25);
    crease(section(section(design.root, "NOTES", 300, 950), "CUT", 100), 10);
    engine::setSectionCursor(&design, design.root, &design.currentSection);
    if (c.shown) {
      setNumber(&design, "STATE.", 0.0f);
      setText(&design, "STATE.OVSON$", c.shown);
    }
    setNumber(&design, "FOLDA.NFOLDS", 0.0f);
    if (c.mate) {
      setNumber(&design, "FOLDA.D2.NFOLDS", 0.0f);
      setNumber(&design, "FOLDA.D2.NMATE", 1.0f);
      setText(&design, "FOLDA.D2.MI1$", c.mate);
    }

    setPendingDesigns(nullptr, nullptr);
    engine::EngineContext scene{engine::engineServices()};
    engine::constructWorkspace(&scene);
    newScene3D(&scene.scene3d);
    DesignLoadResult result;
    SceneDesign* loaded = loadDesignInto3D(&scene, &design, nullptr, &result);
    ASSERT_NE(loaded, nullptr) << result.status;
    EXPECT_EQ(loaded->nextDesign, nullptr);
    EXPECT_EQ(loaded->faceCount, c.faces);
    engine::freeItemList(&result.problemItems);
    setPendingDesigns(nullptr, nullptr);
    engine::releaseWorkspace(&scene);
  }
}

// The mates of every saved design up to the first without "NFOLDS", each up
// to its first empty reference; a section already covered, missing, or named
// by a name of ten characters gets no range.
TEST_F(FoldSectionChoice, MatedSectionsAreAppendedOnce) {
  section(design.root, "A", 100);
  section(design.root, "B", 200);
  section(design.root, "LONGNAME10", 300);
  section(design.root, "C", 400);
  section(design.root, "D", 500);
  setNumber(&design, "FOLDA.NFOLDS", 3.0f);
  setNumber(&design, "FOLDA.NMATE", 5.0f);
  setText(&design, "FOLDA.MI1$", "(A:X,1.00)");        // covered already
  setText(&design, "FOLDA.MI2$", "(B,2.00)");          // added
  setText(&design, "FOLDA.MI3$", "(LONGNAME10,1.00)");  // name too long
  setText(&design, "FOLDA.MI4$", "(MISSING,1.00)");
  setText(&design, "FOLDA.MI5$", "");                  // ends the list
  setNumber(&design, "FOLDA.MI6", 0.0f);
  setNumber(&design, "FOLDA.D2.NFOLDS", 1.0f);
  setNumber(&design, "FOLDA.D2.NMATE", 1.0f);
  setText(&design, "FOLDA.D2.MI1$", "(C,1.00)");
  // Design 3 is not saved: design 4's mates are not read.
  setNumber(&design, "FOLDA.D4.", 0.0f);
  setNumber(&design, "FOLDA.D4.NFOLDS", 1.0f);
  setNumber(&design, "FOLDA.D4.NMATE", 1.0f);
  setText(&design, "FOLDA.D4.MI1$", "(D,1.00)");

  engine::ItemFilter filter;
  engine::appendFilterCategory(&filter, engine::newCategoryRange(engine::kCatItems, 50, 150));
  addMatedDesignSections(&design, &filter);
  EXPECT_EQ(itemRanges(filter), (std::vector<std::pair<int, int>>{{50, 150}, {200, 200}, {400, 400}}));
  engine::resetItemFilter(&filter);
}

TEST_F(FoldSectionChoice, TheItemTypeIsTheCurrentOneWhenItIsListed) {
  const struct {
    float count, current;
    std::vector<float> ids;
    int32_t type;
  } cases[] = {{3, 7, {2, 7.6f, 9}, 7}, {3, 8, {2, 7, 9}, 1}, {0, 7, {7}, 1}, {2, 9, {2}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    TearDown();
    SetUp();
    setNumber(&design, "TYPES.", 0.0f);
    setNumber(&design, "TYPES.NITEMS", c.count);
    setNumber(&design, "TYPES.CITEM", c.current);
    for (size_t i = 0; i < c.ids.size(); ++i) {
      const std::string group = "TYPES.I" + std::to_string(i + 1) + ".";
      setNumber(&design, group, 0.0f);
      setNumber(&design, group + "ID", c.ids[i]);
    }
    EXPECT_EQ(foldItemType(&design), c.type);
  }
}

// The design view's ranges lead the filter, before its section classes; the
// part's class 22 and 23 sections join right after the first range when
// asked for.
TEST_F(FoldSectionChoice, TheViewsRangesAndThePartsClassSectionsLeadTheFilter) {
  section(design.root, "S", 100);
  section(design.root, "K", 200, 22);
  section(design.root, "L", 300, 5);
  section(design.root, "M", 400, 23);
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  engine::appendFilterCategory(&view->filter, engine::newCategoryRange(engine::kCatItems, 100, 100));
  for (bool classSections : {false, true}) {
    SCOPED_TRACE(classSections);
    engine::ItemFilter filter;
    makeFoldSectionFilter(&design, view.get(), 0, &filter);
    if (classSections) {
      engine::resetItemFilter(&filter);
      selectFoldSections(&design, view.get(), false, true, &filter);
    }
    ASSERT_NE(filter.categories, nullptr);
    EXPECT_EQ(filter.categories->category, engine::kCatItems);
    const auto expected = classSections ? std::vector<std::pair<int, int>>{{100, 100}, {400, 400}, {200, 200}}
                                        : std::vector<std::pair<int, int>>{{100, 100}};
    EXPECT_EQ(itemRanges(filter), expected);
    if (!classSections) EXPECT_NE(engine::findFilterCategory(&filter, engine::kCatClasses), nullptr);
    engine::resetItemFilter(&filter);
  }
}

}  // namespace fold_section_choice_test
}  // namespace
}  // namespace fold
