// Material colours from a single colour and from the board a design was
// loaded with.
#include "fold/board/board_colours.h"

#include <gtest/gtest.h>

#include "engine/layers/board_record.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace board_colours_test {

TEST(MaterialColours, TheShadedColourIsEachChannelAtThirtyPercentCut) {
  MaterialColours m;
  m.shininess = 50.0f;
  m.fourthColour = 7;
  setMaterialColours(0x0A141E, &m);  // red 30, green 20, blue 10
  EXPECT_EQ(m.shadedColour, 0x030609u);
  EXPECT_EQ(m.highlightColour, 0x7F7F7Fu);  // 255 x 0.5 cut
  EXPECT_EQ(m.fourthColour, 0u);
  setMaterialBaseColour(0x0A141E, &m);
  EXPECT_EQ(m.baseColour, 0x0A141Eu);
  EXPECT_EQ(m.shadedColour, 0x030609u);
  EXPECT_EQ(m.highlightColour, 0u);
}

TEST(BoardColours, ColouredBoardsGiveTheirColoursAndShininessFromTheHighlight) {
  DesignListPtr design(newDesign3D());
  engine::BoardRecord board;
  board.outsideColor = 0x0000FF;  // red
  board.outsideAmbient = 0x00004D;
  board.outsideSpecular = 0xFFFFFF;
  board.insideColor = 0xFF0000;  // blue
  board.insideAmbient = 0x4D0000;
  board.insideSpecular = 0x204080;  // largest channel 128
  board.transparency = 0.25f;
  applyBoardColours(board, design.get());
  const MaterialColours& out = design->outsideMaterial;
  const MaterialColours& in = design->insideMaterial;
  EXPECT_EQ(out.baseColour, 0x0000FFu);
  EXPECT_EQ(out.shadedColour, 0x00004Du);
  EXPECT_FLOAT_EQ(out.shininess, 100.0f);
  EXPECT_NEAR(in.shininess, 50.196f, testkit::kChainedTolerance);
  EXPECT_EQ(design->transparency, 0.25f);
  // Red in the low byte: a red board needs magenta and yellow, no cyan.
  EXPECT_GT(out.magenta, 50.0f);
  EXPECT_GT(out.yellow, 50.0f);
  EXPECT_LT(out.cyan, 10.0f);
  EXPECT_GT(in.cyan, 50.0f);
  EXPECT_LT(in.yellow, 10.0f);
  // A highlight that is not positive counts as none.
  board.outsideSpecular = -1;
  applyBoardColours(board, design.get());
  EXPECT_EQ(out.highlightColour, 0u);
  EXPECT_EQ(out.shininess, 0.0f);
}

TEST(BoardColours, BoardsWithoutColoursTakeTheDefaultsByName) {
  // Shaded colours by hand: 200 x 0.3 = 60; 198, 191, 179 x 0.3 cut = 59,
  // 57, 53; 254, 230, 169 x 0.3 cut = 76, 69, 50.
  struct Case {
    const char* name;
    uint32_t outside, inside, outsideShaded, insideShaded;
  };
  for (const Case& c : {Case{"", 0xC8C8C8, 0xB3BFC6, 0x3C3C3C, 0x35393B},
                        Case{"K200", 0xA9E6FE, 0xA9E6FE, 0x32454C, 0x32454C}}) {
    DesignListPtr design(newDesign3D());
    design->outsideMaterial.shininess = 50.0f;  // no highlight for all that
    design->insideMaterial.fourthColour = 9;
    engine::BoardRecord board;
    board.code = c.name;
    board.outsideColor = -1;
    board.transparency = 0.5f;
    applyBoardColours(board, design.get());
    EXPECT_EQ(design->outsideMaterial.baseColour, c.outside) << c.name;
    EXPECT_EQ(design->insideMaterial.baseColour, c.inside) << c.name;
    EXPECT_EQ(design->outsideMaterial.shadedColour, c.outsideShaded) << c.name;
    EXPECT_EQ(design->insideMaterial.shadedColour, c.insideShaded) << c.name;
    for (const MaterialColours* m : {&design->outsideMaterial, &design->insideMaterial}) {
      EXPECT_EQ(m->highlightColour, 0u) << c.name;
      EXPECT_EQ(m->fourthColour, 0u) << c.name;
    }
    EXPECT_EQ(design->transparency, 0.0f) << c.name;
  }
}

}  // namespace board_colours_test
}  // namespace
}  // namespace fold
