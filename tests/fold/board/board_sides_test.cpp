// The board sides of a design classified once: curved faces, preset
// angles and the torn-top values of its two sides.
#include "fold/board/board_sides.h"

#include <gtest/gtest.h>

#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace board_sides_test {

// These two loaders let a case choose whether a torn-edge picture can be had. Neither reads its
// arguments, so the null workspace the tests pass means nothing to them.
engine::ImageItem* aPicture(engine::EngineContext*, SceneDesign*) { return testing::picture(); }
engine::ImageItem* noPicture(engine::EngineContext*, SceneDesign*) { return nullptr; }

// Owns one design for the length of a scope and frees it at the end, so it must not be copied:
// both copies would free the same design.
struct Design {
  SceneDesign* design = newDesign3D();
  ~Design() { freeDesignList(design, kFreeDesignsOnly); }
  Fold* fold(int16_t type) {
    Fold* f = newFold();
    f->lineItems = testkit::line({0, 0}, {1, 0}, type);
    // The new fold goes to the head of the list, so the fold added last is met first. It must take
    // over the old head before the head is replaced, or the earlier folds would be lost.
    f->nextFold = design->folds;
    design->folds = f;
    return f;
  }
};

TEST(ClassifyDesignBoardSides, TornSidesNeedThePictureAndFollowTheShownSide) {
  struct Case {
    const char* what;
    int16_t type;
    uint8_t shownFromOtherSide;
    TornEdgeImageLoader load;
    int16_t first, second;
  };
  // In the expected pairs 1 marks a torn side and 2 one that is not. Showing the design from the
  // other side swaps the pair, so type 108 gives 1, 2 normally and 2, 1 when turned.
  const Case cases[] = {
      {"108 tears side A", 108, 0, &aPicture, 1, 2},
      {"109 tears side B", 109, 0, &aPicture, 2, 1},
      {"seen from the other side", 108, 1, &aPicture, 2, 1},
      {"no picture: nothing torn", 108, 0, &noPicture, 2, 2},
      {"a plain crease", 2, 0, &aPicture, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Design d;
    d.fold(2);
    d.fold(c.type);
    d.design->boardSide = c.shownFromOtherSide;
    classifyDesignBoardSides(nullptr, d.design, c.load);
    EXPECT_EQ(d.design->tornTop[0], c.first);
    EXPECT_EQ(d.design->tornTop[1], c.second);
    // State 2 means looked for and not found; the next test gets 1 for a design that has them.
    EXPECT_EQ(d.design->curvedFacesState, 2);
    EXPECT_EQ(d.design->presetAnglesState, 2);
  }
}

TEST(ClassifyDesignBoardSides, CurvedFacesAndPresetAnglesOnceOnly) {
  Design d;
  Face* face = testing::appendNewFace(&d.design->faces);
  face->curved = 1;
  d.fold(2)->presetAngle = 0.5f;
  classifyDesignBoardSides(nullptr, d.design, &noPicture);
  EXPECT_EQ(d.design->curvedFacesState, 1);
  EXPECT_EQ(d.design->presetAnglesState, 1);
  // Classified already: a later change is not looked at.
  d.fold(108);
  // This time both a torn fold and a working loader are there, so only the earlier classification
  // can keep the side at 2 and the picture null.
  classifyDesignBoardSides(nullptr, d.design, &aPicture);
  EXPECT_EQ(d.design->tornTop[0], 2);
  EXPECT_EQ(d.design->tornEdgeImage, nullptr);
}

}  // namespace board_sides_test
}  // namespace
}  // namespace fold
