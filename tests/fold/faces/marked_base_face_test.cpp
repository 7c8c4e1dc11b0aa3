// The base face a flat design marks: its principal panel's print area, the
// largest of them, mirrored with the design side.
#include "fold/faces/marked_base_face.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace marked_base_face_test {

using engine::Point2D;

struct MarkedDrawing {
  engine::testing::TreeWorkspace tree;

  // A print area numbered n whose text section is named `texts`, its layer
  // group `group` (none when null) holding the rectangle and one text at
  // its middle.
  void printArea(int16_t n, const char* texts, const char* group, float x0, float y0, float x1, float y1) {
    engine::ItemTreeNode* area = tree.addSection("P", n);
    area->record->sectionClass = 908;
    if (group) {
      engine::ItemTreeNode* layer = tree.addSection(group, 100, area);
      int16_t number = 100;
      for (engine::Item* item = testkit::rectangle(x0, y0, x1, y1, testkit::kMadeLineType); item;) {
        engine::Item* next = item->next;
        item->next = nullptr;
        item->number = number;
        number = int16_t(number + 100);
        tree.add(item, layer);
        item = next;
      }
    }
    engine::ItemTreeNode* text = tree.addSection(texts, 200, area);
    auto* label = engine::newItemOf<engine::TextItem>();
    engine::packStdString("Front", &label->text);
    label->placement.position = {(x0 + x1) / 2, (y0 + y1) / 2};
    label->number = 100;
    tree.add(label, text);
  }
};

struct Design {
  Design(std::initializer_list<std::array<float, 4>> boxes) {
    for (const auto& b : boxes)
      testing::appendNewFace(&design.faces)->outline =
          testkit::rectangle(b[0], b[1], b[2], b[3], testkit::kMadeLineType);
  }
  ~Design() {
    for (Face* f = design.faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeFaceList(&design.faces);
  }
  Face* face(int n) { return getNthFace(design.faces, n); }
  SceneDesign design;
};

TEST(MarkedBaseFace, TheLargestPrincipalPanelPicksItsFace) {
  MarkedDrawing drawing;
  drawing.printArea(1, "T5", "L", 0, 0, 10, 10);         // principal, area 100
  drawing.printArea(2, "T5", "L1", 20, 0, 50, 30);       // principal, area 900: the mark
  drawing.printArea(3, "T3", "L", 60, 0, 160, 100);      // larger, but a side panel
  drawing.printArea(4, "T5", nullptr, 60, 0, 160, 100);  // no layer group
  drawing.printArea(5, "T5", "X", 60, 0, 160, 100);      // no layer group either
  Design two({{0, 0, 20, 40}, {20, 0, 60, 40}});
  EXPECT_EQ(findMarkedBaseFace(&drawing.tree.workspace, &two.design), two.face(2));
  // Overlapping faces: the last one holding the mark.
  Design overlapping({{20, 0, 60, 40}, {0, 0, 100, 100}, {200, 0, 210, 10}});
  EXPECT_EQ(findMarkedBaseFace(&drawing.tree.workspace, &overlapping.design), overlapping.face(2));
  // No face holds the mark.
  Design away({{100, 100, 120, 120}});
  EXPECT_EQ(findMarkedBaseFace(&drawing.tree.workspace, &away.design), nullptr);
}

TEST(MarkedBaseFace, TheDesignSideMirrorsTheMark) {
  MarkedDrawing drawing;
  drawing.printArea(1, "T5", "L", 20, 0, 50, 30);
  Design faces({{20, 0, 60, 40}, {-60, 0, -20, 40}});
  EXPECT_EQ(findMarkedBaseFace(&drawing.tree.workspace, &faces.design), faces.face(1));
  engine::setNumberVariable(&drawing.tree.workspace.variables.store, engine::engineStatus().statusCode,
                            "SIDE", -1.0f);
  EXPECT_EQ(findMarkedBaseFace(&drawing.tree.workspace, &faces.design), faces.face(2));
}

TEST(MarkedBaseFace, NoPrincipalPanelMarksNothing) {
  MarkedDrawing drawing;
  drawing.printArea(1, "T4", "L", 0, 0, 10, 10);
  drawing.printArea(2, "T55", "L", 0, 0, 10, 10);
  Design one({{0, 0, 20, 40}});
  EXPECT_EQ(findMarkedBaseFace(&drawing.tree.workspace, &one.design), nullptr);
  EXPECT_EQ(findMarkedBaseFace(nullptr, &one.design), nullptr);
}

}  // namespace marked_base_face_test
}  // namespace
}  // namespace fold
