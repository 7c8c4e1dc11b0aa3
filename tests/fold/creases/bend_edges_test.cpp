// Bend-edge settings of faces read back from a design's fold variables.
#include "fold/creases/bend_edges.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace bend_edges_test {

// Holds a workspace whose variable store the tests fill by name. The constructor and destructor
// pair constructWorkspace with releaseWorkspace, so each instance starts its own store.
struct Variables {
  Variables() { engine::constructWorkspace(&workspace); }
  ~Variables() { engine::releaseWorkspace(&workspace); }
  // Defines the name's groups ("FOLDA.", "FOLDA.D2.", ...), then the name.
  void define(const std::string& name) {
    // Each pass keeps the text up to and including one dot, so FOLDA.D2.C1.BE1$ defines FOLDA.,
    // then FOLDA.D2., then FOLDA.D2.C1., outermost first. A group shared by several variables is
    // defined again for each of them.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      engine::defineVariable(&workspace.variables.store, engine::engineStatus().statusCode,
                             name.substr(0, dot + 1));
    engine::defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
  }
  // A failed ASSERT in this helper returns from the helper only; the calling test records the
  // failure and runs on.
  void number(const std::string& name, float value) {
    define(name);
    ASSERT_EQ(
        engine::setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
        1)
        << name;
  }
  void text(const std::string& name, const std::string& value) {
    define(name);
    ASSERT_EQ(
        engine::setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
        1)
        << name;
  }
  engine::EngineContext workspace{engine::engineServices()};
};

// A design of n faces; fold k (order number k) joins the faces given.
struct Model {
  // The slot points at the link to fill next, so faces are appended in order and face(1) is the
  // first one made.
  explicit Model(int faces) : design(newDesign3D()) {
    Face** slot = &design->faces;
    for (int i = 0; i < faces; ++i) {
      *slot = newFace();
      slot = &(*slot)->nextFace;
    }
  }
  // Folds are put at the head of the list, so they stand in reverse order of the calls;
  // sourceNumber, not list position, identifies them.
  void fold(int16_t number, int first, int second) {
    Fold* f = newFold();
    f->sourceNumber = number;
    f->face1 = getNthFace(design->faces, first);
    f->face2 = getNthFace(design->faces, second);
    f->nextFold = design->folds;
    design->folds = f;
  }
  Face* face(int n) const { return getNthFace(design->faces, n); }
  DesignListPtr design;
};

TEST(BendEdges, ExactlyBoundedFaceIsChosen) {
  // Face 2 is bounded by folds 3, 5 and 7, face 3 by exactly 3 and 5.
  Model model(4);
  model.fold(3, 2, 3);
  // Joins the same two faces as fold 3 but with the sides swapped, so both face1 and face2 have to
  // count as bounding a face.
  model.fold(5, 3, 2);
  model.fold(7, 2, 1);
  model.fold(9, 4, 1);
  Variables v;
  v.text("FOLDA.BE1$", "3 5");
  v.number("FOLDA.BE1A", 1.25f);
  v.number("FOLDA.BE1C", 2.0f);
  v.number("FOLDA.BE1E", 4.5f);
  v.text("FOLDA.BE2$", "3 5");  // face 3 is used: the next with both
  v.number("FOLDA.BE2A", 0.5f);
  v.text("FOLDA.BE3$", "11");  // no such fold: skipped, the loop goes on
  v.number("FOLDA.BE3A", 0.5f);
  v.number("FOLDA.STYLE", 3.0f);
  // The result counts the entries that set a face: BE1 and BE2, but not BE3.
  EXPECT_EQ(readBendEdges(nullptr, &v.workspace, model.design.get(), model.design.get(), 0), 2);
  ASSERT_TRUE(model.face(3)->hasBendEdge);
  // D and B are not defined above, so they show their defaults, 0 and pi; E, A and C are the
  // values set.
  const std::array<float, 5> expected = {0.0f, 4.5f, 1.25f, 3.1415927f, 2.0f};  // D E A B C
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(model.face(3)->bendEdge[i], expected[i], testkit::kRoundingTolerance) << i;
  ASSERT_TRUE(model.face(2)->hasBendEdge);
  // Index 2 is the A value in the D E A B C order.
  EXPECT_NEAR(model.face(2)->bendEdge[2], 0.5f, testkit::kRoundingTolerance);
  EXPECT_FALSE(model.face(1)->hasBendEdge);
  EXPECT_EQ(model.design->style, 3);
  EXPECT_EQ(model.design->ignoreConnections, 0);
}

TEST(BendEdges, OneFoldDesignAndMissingEntries) {
  // With a single fold both faces have the same bounding folds, so a fold list cannot tell them
  // apart: 1F picks face 1 and 2 picks face 2, although no fold is numbered 2.
  for (const char* text : {"1F", "2"}) {
    Model model(2);
    model.fold(1, 1, 2);
    Variables v;
    v.text("FOLDA.BE1$", text);
    v.number("FOLDA.BE1A", 1.0f);
    v.number("FOLDA.IGNCON", 1.0f);
    EXPECT_EQ(readBendEdges(nullptr, &v.workspace, model.design.get(), model.design.get(), 0), 1);
    const bool first = std::string(text) == "1F";
    EXPECT_EQ(model.face(1)->hasBendEdge, first ? 1 : 0) << text;
    EXPECT_EQ(model.face(2)->hasBendEdge, first ? 0 : 1) << text;
    EXPECT_EQ(model.design->ignoreConnections, 1);
  }
  // Without the A value of entry 1 nothing is read; IGNCON of 0 changes nothing.
  Model model(2);
  model.fold(1, 1, 2);
  Variables v;
  v.text("FOLDA.BE1$", "1F");
  v.number("FOLDA.IGNCON", 0.0f);
  EXPECT_EQ(readBendEdges(nullptr, &v.workspace, model.design.get(), model.design.get(), 0), 0);
  EXPECT_FALSE(model.face(1)->hasBendEdge);
  EXPECT_EQ(model.design->ignoreConnections, 0);
}

TEST(BendEdges, ConfigurationAndOtherDesignPrefixes) {
  Model model(2);
  model.fold(1, 1, 2);
  // A design number of 2 puts D2. into the names looked up, and the last argument of readBendEdges
  // selects the C1. part.
  model.design->designNumber = 2;
  Variables v;
  v.text("FOLDA.D2.C1.BE1$", "1F");
  v.number("FOLDA.D2.C1.BE1A", 1.0f);
  // Configuration 0 does not find the C1 names and sets nothing, so the same model can be read
  // again with 1.
  EXPECT_EQ(readBendEdges(nullptr, &v.workspace, model.design.get(), model.design.get(), 0), 0);
  EXPECT_EQ(readBendEdges(nullptr, &v.workspace, model.design.get(), model.design.get(), 1), 1);
}

TEST(BendEdges, TooManyFoldsAroundAFaceRaiseTheFault) {
  Model model(2);
  // All the folds join the same two faces, which gives each face one fold more than kMaxFaceFolds.
  for (int16_t k = 1; k <= kMaxFaceFolds + 1; ++k) model.fold(k, 1, 2);
  Variables v;
  v.text("FOLDA.BE1$", "1");
  // The A value is needed to get as far as the fault, since an entry without it is not read.
  v.number("FOLDA.BE1A", 1.0f);
  EXPECT_THROW((void)readBendEdges(nullptr, &v.workspace, model.design.get(), model.design.get(), 0), FoldFault);
}

}  // namespace bend_edges_test
}  // namespace
}  // namespace fold
