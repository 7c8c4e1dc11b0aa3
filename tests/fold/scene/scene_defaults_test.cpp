// Defaults of a new scene and of a design's materials, the relation of two
// designs through mates and the board kind of a design.
#include "fold/scene/scene_defaults.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/colour_model.h"
#include "fold/board/board_look.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/model/mate.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace scene_defaults_test {

// Checks the starting values of a scene and its materials, and what is derived from a design's
// board and mates. The fields under test are first filled with other values, or the out parameter
// with -1, so a pass shows that the call wrote them. The designs come from the fixture's
// addDesign, which appends each one to the workspace's scene, and mates are linked by hand in the
// last test because a new design has none to follow.
class SceneDefaults : public testing::SceneFixture {};

TEST_F(SceneDefaults, NewSceneHasThreeLightsAnEmptyBoxAndTheDimensionStyle) {
  Scene3D& s = scene();
  // Starts with five lights and a colour in the last one, so the zeros expected further down show
  // that slots past the new count of three are cleared too.
  s.lightCount = 5;
  s.lights[4].colour = 1;
  s.sceneBox.min = {0, 0, 0};
  s.dimensionStyle.textSize = 1;
  s.ambientColour = 0;
  flutedProfileTable()[4].fill(0);
  solidProfileTable()[0].fill(0);
  initScene3D(&s);
  EXPECT_EQ(s.lightCount, 3);
  EXPECT_EQ(flutedProfileTable()[4][1], 5.0f);   // the fold-edge tables are filled
  EXPECT_EQ(solidProfileTable()[0][0], 1.495f);
  const uint32_t colours[] = {0xE6E6E6, 0xAAAAAA, 0x8C8C8C, 0, 0, 0, 0, 0};
  for (int i = 0; i < kMaxSceneLights; ++i) EXPECT_EQ(s.lights[i].colour, colours[i]) << i;
  EXPECT_FLOAT_EQ(s.lights[1].azimuth, 3.6651917f);
  EXPECT_FLOAT_EQ(s.lights[2].elevation, -1.2217305f);
  // An empty box is stored inside out, its minimum far above its maximum, so the first point
  // merged in by minimum and maximum sets both corners.
  EXPECT_EQ(s.sceneBox.min.x, 1e11f);
  EXPECT_EQ(s.sceneBox.max.z, -1e11f);
  EXPECT_STREQ(s.dimensionStyle.fontName, "Corvanta");
  EXPECT_FLOAT_EQ(s.dimensionStyle.textSize, 4.572f);
  EXPECT_EQ(s.dimensionStyle.format, 'D');
  EXPECT_EQ(s.dimensionStyle.decimals, 3);
  EXPECT_EQ(s.ambientColour, 0xC8C8C8u);
  EXPECT_FLOAT_EQ(s.shadowIntensity, 40.0f);
  EXPECT_FLOAT_EQ(s.shadowSize, 80.0f);
  EXPECT_FLOAT_EQ(s.tessellationResolution, -1.0f);
}

TEST_F(SceneDefaults, MaterialColoursByFluteName) {
  // The inner side's two ink sets.
  const uint32_t grey = engine::cmykToColorref({0, 4, 8, 22});
  const uint32_t fluted = engine::cmykToColorref({0, 10, 30, 0});
  struct Case {
    const char* flute;
    uint32_t inside;
  };
  // A missing name, an empty one and one that starts with a blank all count as unfluted and give
  // the grey inside.
  for (const Case& c : {Case{nullptr, grey}, Case{"", grey}, Case{" C", grey}, Case{"C", fluted}}) {
    SceneDesign* design = addDesign(1);
    design->outsideMaterial.shininess = 50;
    design->insideMaterial.shininess = 20;
    setDefaultMaterialColours(c.flute, design);
    EXPECT_EQ(design->outsideMaterial.baseColour, 0xC8C8C8u);
    EXPECT_EQ(design->outsideMaterial.shadedColour, 0x3C3C3Cu);  // 200 x 0.3 = 60
    // 255 x 0.5 = 127.5, cut down to 127, which is 0x7F.
    EXPECT_EQ(design->outsideMaterial.highlightColour, 0x7F7F7Fu);
    EXPECT_EQ(design->insideMaterial.baseColour, c.inside) << (c.flute ? c.flute : "none");
    EXPECT_EQ(design->insideMaterial.highlightColour, 0x333333u);  // 255 x 0.2 = 51
  }
}

TEST_F(SceneDefaults, BoardKindThresholds) {
  struct Case {
    float caliper;
    const char* flute;
    bool layers;
    int32_t kind;
    bool thick;
  };
  // The thick flag is the return value and needs more than 6.5, so 6.5 itself fails. A named flute
  // makes the board fluted at 3.0 but not at 0.1, while a flute layer does so even at 0.05.
  const Case cases[] = {
      {6.5f, "", false, kBoardSolid, false},  {6.51f, "", false, kBoardSolid, true},
      {3.0f, "B", false, kBoardFluted, false}, {0.1f, "B", false, kBoardSolid, false},
      {7.0f, " B", false, kBoardSolid, true}, {0.05f, "", true, kBoardFluted, false},
  };
  for (const Case& c : cases) {
    SceneDesign* design = addDesign(1);
    design->caliper = c.caliper;
    design->fluteName = c.flute;
    if (c.layers) design->fluteLayers.resize(1);
    int32_t kind = -1;
    EXPECT_EQ(getBoardKind(design, &kind), c.thick) << c.caliper << " '" << c.flute << "'";
    EXPECT_EQ(kind, c.kind) << c.caliper << " '" << c.flute << "'";
  }
}

TEST_F(SceneDefaults, DesignRelationByTheKindsOfMatesOnTheWay) {
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  SceneDesign* c = addDesign(1);
  SceneDesign* lone = addDesign(1);
  // A mate is a pair of records, one at the head of each design's list, and the partner pointers
  // lead from one design to the other.
  auto join = [](SceneDesign* x, SceneDesign* y, int16_t kind) {
    Mate* m = newMate();
    Mate* n = newMate();
    m->design = x;
    n->design = y;
    m->kind = n->kind = kind;
    m->state = n->state = 1;
    m->partner = n;
    n->partner = m;
    m->nextInDesign = x->mates;
    x->mates = m;
    n->nextInDesign = y->mates;
    y->mates = n;
  };
  join(a, b, 1);
  join(b, c, 5);
  EXPECT_EQ(designRelation(a, b), 1);
  EXPECT_EQ(designRelation(b, c), 2);
  // The way from a to c crosses both mates, and their results 1 and 2 combine to 3.
  EXPECT_EQ(designRelation(a, c), 3);
  EXPECT_EQ(designRelation(a, lone), 0);
}

}  // namespace scene_defaults_test
}  // namespace
}  // namespace fold
