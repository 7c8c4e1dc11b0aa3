// Mates made from the mate sections of a flat design: what they take from
// the section, the sections left out, and the mates put on the faces that
// face finding finds.
#include "fold/faces/section_mates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/faces/face_finding.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace section_mates_test {

using engine::Point2D;

engine::TextItem* text(const char* chars, int16_t n = 100) {
  auto* item = engine::newItemOf<engine::TextItem>();
  engine::packStdString(chars, &item->text);
  item->typeCode = 1;
  item->number = n;
  return item;
}

// A design workspace whose mate sections are written by mateSection.
struct MateWorkspace {
  engine::testing::TreeWorkspace tree;

  // A mate section of the given name entry ("NAME2") with the lines given
  // as a path; open paths do not close.
  engine::ItemTreeNode* mateSection(engine::ItemTreeNode* parent, const char* name, int16_t number,
                                    const char* kind, const std::vector<Point2D>& path,
                                    const char* file = nullptr, float wide = 4.0f) {
    engine::ItemTreeNode* mate = tree.addSection(name, number, parent);
    mate->record->sectionClass = 907;
    engine::ItemTreeNode* lines = tree.addSection("L1", 100, mate);
    for (size_t i = 1; i < path.size(); ++i) {
      engine::LineItem* line = engine::makeLine(path[i - 1], path[i]);
      line->number = int16_t(100 * i);
      tree.add(line, lines);
    }
    engine::ItemTreeNode* width = tree.addSection("W3", 200, mate);
    engine::LineItem* w = engine::makeLine({0, 0}, {wide, 0});
    w->number = 100;
    tree.add(w, width);
    tree.add(text((std::string(name) + "-name").c_str()), tree.addSection(kind, 300, mate));
    tree.add(text("S"), tree.addSection("SIDE2", 400, mate));
    tree.add(text("Label"), tree.addSection("TEXTA", 500, mate));
    if (file) tree.add(text(file), tree.addSection("HWFNAME", 600, mate));
    return mate;
  }
  static std::vector<Point2D> box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  }
};

std::string referenceOf(const Mate& mate) {
  const engine::TextItem* t = mate.targetItems && mate.targetItems->kind == engine::ItemKind::Text
                                  ? static_cast<const engine::TextItem*>(mate.targetItems)
                                  : nullptr;
  return t ? engine::stringToStd(t->text) : std::string();
}

std::vector<Mate*> listOf(Mate* first) {
  std::vector<Mate*> out;
  for (Mate* m = first; m; m = m->nextInDesign) out.push_back(m);
  return out;
}

TEST(SectionMates, MatesTakeTheirSectionsValuesAndReference) {
  MateWorkspace w;
  engine::ItemTreeNode* box = w.tree.addSection("BOX", 100);
  w.mateSection(box, "GLUE1", 300, "NAME2", MateWorkspace::box(0, 0, 10, 2));
  // An edge mate: its first and third lines are the two edges.
  w.mateSection(w.tree.root(), "TAB1", 500, "NAME4", MateWorkspace::box(20, 0, 30, 4));
  const engine::Transform2D moved{100.0f, 50.0f, 1.0f, 0.0f, 0.0f, 1.0f};
  MateListPtr mates(findSectionMates(&w.tree.workspace, moved));
  const std::vector<Mate*> list = listOf(mates.get());
  ASSERT_EQ(list.size(), 2u);

  const Mate& glue = *list[0];
  EXPECT_EQ(glue.kind, 2);
  EXPECT_EQ(glue.sideFlag, 2);
  EXPECT_STREQ(glue.name.data(), "GLUE1-name");  // the NAME text
  EXPECT_FLOAT_EQ(glue.width, 4.0f);
  EXPECT_EQ(glue.itemFlags, 3);
  EXPECT_EQ(referenceOf(glue), "(BOX,3.00)");
  // Carried by the placement: the anchor lies inside [100, 110] x [50, 52].
  EXPECT_GT(glue.anchor.x, 100.0f);
  EXPECT_LT(glue.anchor.x, 110.0f);
  EXPECT_GT(glue.anchor.y, 50.0f);
  EXPECT_LT(glue.anchor.y, 52.0f);
  EXPECT_EQ(glue.anchor1.x, glue.anchor.x);  // below kind 4 the edge point is the anchor
  EXPECT_EQ(glue.anchor1.y, glue.anchor.y);
  EXPECT_EQ(engine::countItems(glue.items), 4);
  ASSERT_NE(glue.closedChain, nullptr);
  EXPECT_EQ(glue.face, nullptr);

  const Mate& tab = *list[1];
  EXPECT_EQ(tab.kind, 4);
  EXPECT_EQ(referenceOf(tab), "(,5.00)");
  // The third line's middle, the first line's direction, and the normal
  // pointing from the first edge towards the third.
  EXPECT_NEAR(tab.anchor2.x, 125.0f, engine::kPointTolerance);
  EXPECT_NEAR(tab.anchor2.y, 54.0f, engine::kPointTolerance);
  EXPECT_NEAR(tab.secondDirection.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(tab.secondDirection.y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(tab.anchor3.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(tab.anchor3.y, 1.0f, testkit::kRoundingTolerance);
}

TEST(SectionMates, SectionsLeftOut) {
  MateWorkspace w;
  // A section without its SIDE entry, and one that names a hardware file in
  // a workspace without canvas parts. Open lines are walked round by their
  // band: they give a mate.
  w.mateSection(w.tree.root(), "OPEN", 100, "NAME2", {{0, 0}, {10, 0}, {10, 2}});
  engine::ItemTreeNode* incomplete = w.tree.addSection("NOSIDE", 200);
  incomplete->record->sectionClass = 907;
  w.tree.add(engine::makeLine({0, 0}, {5, 0}), w.tree.addSection("L1", 100, incomplete));
  w.mateSection(w.tree.root(), "CLIP", 300, "NAME3", MateWorkspace::box(0, 0, 5, 5), "clip.x3q");
  w.mateSection(w.tree.root(), "KEPT", 400, "NAME2", MateWorkspace::box(0, 0, 5, 5));
  MateListPtr mates(findSectionMates(&w.tree.workspace, engine::identityTransform()));
  std::vector<Mate*> list = listOf(mates.get());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list[0]->name.data(), "OPEN-name");
  EXPECT_STREQ(list[1]->name.data(), "KEPT-name");

  // With canvas parts the hardware mate is made, with its file name.
  w.tree.workspace.partCount = 1;
  mates.reset(findSectionMates(&w.tree.workspace, engine::identityTransform()));
  list = listOf(mates.get());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_STREQ(list[1]->name.data(), "CLIP-name");
  ASSERT_NE(list[1]->hardwareFile, nullptr);
  EXPECT_STREQ(list[1]->hardwareFile, "clip.x3q");
  EXPECT_EQ(findSectionMates(nullptr, engine::identityTransform()), nullptr);
}

double shoelace(const engine::Item* outline) {
  double twice = 0.0;
  for (const engine::Item* item = outline; item; item = item->next) {
    const engine::LineItem* line = engine::asLine(item);
    if (!line) continue;
    twice += double(line->geometry.start.x) * line->geometry.end.y -
             double(line->geometry.end.x) * line->geometry.start.y;
  }
  return std::fabs(twice) / 2.0;
}

// A mate of one open line is closed by a band as wide as the mate (its W
// line's length), and never narrower than 1.
TEST(SectionMates, OpenLinesAreBandedByTheMatesWidth) {
  const struct {
    float width;
    double area;
  } cases[] = {{4.0f, 40.0}, {6.0f, 60.0}, {0.4f, 10.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    MateWorkspace w;
    w.mateSection(w.tree.root(), "EDGE", 100, "NAME2", {{0, 0}, {10, 0}}, nullptr, c.width);
    MateListPtr mates(findSectionMates(&w.tree.workspace, engine::identityTransform()));
    ASSERT_NE(mates, nullptr);
    EXPECT_NEAR(shoelace(mates->closedChain), c.area, 0.05);
  }
}

TEST(SectionMates, FaceFindingPutsThemOnTheirFaces) {
  MateWorkspace w;
  w.mateSection(w.tree.root(), "GLUE1", 100, "NAME2", MateWorkspace::box(110, 10, 140, 20));
  w.mateSection(w.tree.root(), "AWAY", 200, "NAME2", MateWorkspace::box(500, 500, 510, 510));
  // Two panels of 100 x 50 either side of a crease at x = 100.
  engine::Item* list = nullptr;
  const Point2D outline[] = {{0, 0}, {200, 0}, {200, 50}, {0, 50}, {0, 0}};
  for (int i = 1; i < 5; ++i) {
    engine::LineItem* line = engine::makeLine(outline[i - 1], outline[i]);
    line->typeCode = 1;
    engine::appendItem(&list, line);
  }
  engine::LineItem* crease = engine::makeLine({100, 0}, {100, 50});
  crease->typeCode = 2;
  engine::appendItem(&list, crease);
  engine::ItemTreeNode* section = nullptr;
  engine::buildItemTree(&list, 0, &section);

  DesignListPtr design(newDesign3D());
  Mate* held = newMate();  // a mate the design had before keeps its place
  design->mates = held;
  FaceFindRequest request;
  request.scene = &w.tree.workspace;
  request.workspace = &w.tree.workspace;
  request.section = section;
  request.design = design.get();
  ASSERT_EQ(findFaces(request).status, kFacesFound);
  ASSERT_EQ(design->faceCount, 2);
  const std::vector<Mate*> mates = listOf(design->mates);
  ASSERT_EQ(mates.size(), 2u);  // the far one lies on no face and is freed
  EXPECT_EQ(mates[0], held);
  EXPECT_STREQ(mates[1]->name.data(), "GLUE1-name");
  EXPECT_EQ(mates[1]->design, design.get());
  ASSERT_NE(mates[1]->face, nullptr);
  EXPECT_EQ(mates[1]->faceNumber, getFaceIndex(design.get(), mates[1]->face));
  EXPECT_EQ(mates[1]->face->mates, mates[1]);
  // The face the mate lies on is the panel right of the crease.
  for (const engine::Item* item = mates[1]->face->outline; item; item = item->next)
    EXPECT_GE(engine::asLine(item)->geometry.start.x, 100.0f - engine::kPointTolerance);
  releaseFoundOutlines(design.get());
  engine::freeItemTree(&section);
}

}  // namespace section_mates_test
}  // namespace
}  // namespace fold
