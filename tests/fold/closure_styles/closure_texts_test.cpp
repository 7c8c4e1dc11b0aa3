// Closure texts: groups of fold numbers read into the flaps of a four-flap
// closure, the flaps handed to the design's kind-4 closure, and the text
// cleared.
#include "fold/closure_styles/closure_texts.h"

#include <gtest/gtest.h>

#include <vector>

#include "fold/model/closure_analysis.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace closure_texts_test {

// The calls the kind-4 closure received.
std::vector<std::array<ClosureTriple, 4>>& calls() {
  static std::vector<std::array<ClosureTriple, 4>> c;
  return c;
}

class ClosureTexts : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Faces 0..5 in a row; fold n (numbered n) between faces n - 1 and n.
    design = addDesign(6);
    for (Face* f = design->faces; f; f = f->nextFace) faces.push_back(f);
    for (int n = 1; n <= 5; ++n) {
      Fold* fold = foldAt(design, n);
      fold->nearFace = fold->face1;
      fold->farFace = fold->face2;
      fold->sourceNumber = int16_t(n);
    }
    recognisers.applyClosureKind4 = [](engine::EngineContext*, const std::array<ClosureTriple, 4>& flaps,
                                       ClosureAnalysis*, int32_t mode) {
      calls().push_back(flaps);
      return mode;
    };
    design->closureTables = &own;
    calls().clear();
  }

  SceneDesign* design = nullptr;
  std::vector<Face*> faces;
  ClosureRecognisers recognisers = closureRecognisers();
  const ClosureTables own{.recognisers = &recognisers};
};

TEST_F(ClosureTexts, GroupsNameTheFaceBesideAllTheirFolds) {
  // "1 2": face 1 lies beside folds 1 and 2; "3": faces 2 and 3, the last.
  const auto entries = parseClosureText(design, "1 2:3::4 5:5");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].face, faces[1]);
  EXPECT_EQ(entries[0].fold, foldAt(design, 1));
  EXPECT_EQ(entries[1].face, faces[3]);
  EXPECT_EQ(entries[2].face, faces[4]);
  EXPECT_EQ(entries[2].fold, foldAt(design, 4));
  EXPECT_EQ(entries[3].face, faces[5]);
  EXPECT_EQ(entries[3].design, design);
}

TEST_F(ClosureTexts, ReadingStops) {
  // At a group whose face is not found (folds 1 and 3 share none).
  EXPECT_EQ(parseClosureText(design, "2:1 3:4").size(), 1u);
  // At a fold number the design does not have, and at the sixth group.
  EXPECT_EQ(parseClosureText(design, "2:9:4").size(), 1u);
  EXPECT_EQ(parseClosureText(design, "1:2:3:4:5:1").size(), 5u);
  // Tokens that are no numbers count as 0 and are left out.
  EXPECT_EQ(parseClosureText(design, "x 1:2").size(), 2u);
  EXPECT_TRUE(parseClosureText(design, "").empty());
}

TEST_F(ClosureTexts, FourFlapsAreAppliedAndTheTextCleared) {
  design->closureText = "1:2:3:4";
  applyClosureTexts(ws(), design);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0][2].face, faces[3]);
  EXPECT_TRUE(design->closureText.empty());
  // Three groups: nothing applied, the text cleared all the same.
  design->closureText = "1:2:3";
  applyClosureTexts(ws(), design);
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_TRUE(design->closureText.empty());
  // A kind-4 closure already applied keeps its text and is not applied again.
  design->closureAnalysis = newClosureAnalysis();
  design->closureAnalysis->kind4Count = 2;
  design->closureText = "1:2:3:4";
  applyClosureTexts(ws(), design);
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(design->closureText, "1:2:3:4");
}

}  // namespace closure_texts_test
}  // namespace
}  // namespace fold
