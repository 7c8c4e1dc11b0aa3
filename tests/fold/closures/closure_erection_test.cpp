// Erecting the closures of the selected designs: the angles by option and
// closure entry, the folds a knock-down moves, and the gusset path.
#include "fold/closures/closure_erection.h"

#include <gtest/gtest.h>

#include "fold/model/closure_analysis.h"
#include "fold/model/fold_group.h"
#include "fold/scene/design_selection.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace closure_erection_test {

// Folds hold their angle in radians, while the erection angles in the table below are in degrees.
constexpr float kPi = kFlatFoldAngle;

// Both views point at the one group, so each row only has to rewrite its codes. With angles {90,
// 100, 0} an unreversed gable row starts from f = 100, the second angle, and g = 90, the first,
// before the step is applied.
TEST(ErectionAngles, ByOptionEntryAndGroupCode) {
  DesignListPtr analysed{newDesign3D()};
  analysed->closureAnalysis = newClosureAnalysis();
  analysed->closureAnalysis->erectionAngle = 10.0f;
  DesignListPtr plain{newDesign3D()};
  FoldGroup group;
  group.angles = {90.0f, 100.0f, 0.0f};
  ClosureEntryView gable;
  gable.kind = kGableEntry;
  gable.group = &group;
  ClosureEntryView tray;
  tray.kind = kTrayEntry;
  tray.group = &group;

  struct Case {
    const ClosureEntryView* entry;
    SceneDesign* design;
    int32_t option;
    uint16_t firstCode;
    int16_t secondCode;
    bool reversed;
    float f, g;
    // The option expected back. It differs from the one passed in for a single row: a gable with
    // second code 1 turns kErectAutoBottoms into kErectGussetsLong.
    int32_t option2;
  };
  // In the gable erection rows the second code picks the angle and the sign of the step: 0 gives f
  // 100 + 0.2, 1 and 2 give g 90 + 0.2, 3 gives g 90 - 0.2 and 4 gives f 100 - 0.2. The knock-down
  // row for the gable ignores these angles and expects 180 for both.
  const Case cases[] = {
      {&gable, plain.get(), kKnockDownAutoBottoms, 0, 0, false, 180.0f, 180.0f, kKnockDownAutoBottoms},
      {nullptr, analysed.get(), kKnockDownAutoBottoms, 0, 0, false, 0.5f, 0.0f, kKnockDownAutoBottoms},
      {&tray, plain.get(), kErectFourPanels, 3, 0, false, 179.5f, 0.0f, kErectFourPanels},
      {&tray, plain.get(), kKnockDownAutoBottoms, 2, 0, false, 1.0f, 0.0f, kKnockDownAutoBottoms},
      // g is 90: the step is 0.2; the second code says where it goes.
      {&gable, plain.get(), kErectAutoBottoms, 0, 0, false, 100.2f, 90.0f, kErectAutoBottoms},
      {&gable, plain.get(), kErectGussetsLong, 0, 2, false, 100.0f, 90.2f, kErectGussetsLong},
      {&gable, plain.get(), kErectAutoBottoms, 0, 1, false, 100.0f, 90.2f, kErectGussetsLong},
      {&gable, plain.get(), kErectAutoBottoms, 0, 3, false, 100.0f, 89.8f, kErectAutoBottoms},
      {&gable, plain.get(), kErectAutoBottoms, 0, 4, false, 99.8f, 90.0f, kErectAutoBottoms},
      {nullptr, analysed.get(), kErectAutoBottoms, 0, 0, false, 100.0f, 0.0f, kErectAutoBottoms},
      {&tray, plain.get(), kErectAutoBottoms, 0, 0, true, -90.0f, 0.0f, kErectAutoBottoms},
      {nullptr, plain.get(), kErectAutoBottoms, 0, 0, true, 90.0f, 0.0f, kErectAutoBottoms},  // no closure data
  };
  int n = 0;
  for (const Case& c : cases) {
    // Written through to the group the entries point at, so it must come before the call. Rows
    // with a null entry are unaffected.
    group.firstCode = c.firstCode;
    group.secondCode = c.secondCode;
    const ErectionAngles a = erectionAngles(c.entry, c.design, c.option, c.reversed);
    EXPECT_NEAR(a.f, c.f, testkit::kComputedTolerance) << n;
    EXPECT_NEAR(a.g, c.g, testkit::kComputedTolerance) << n;
    EXPECT_EQ(a.option, c.option2) << n;
    ++n;
  }
  // g away from 90 by more than 5: the step is 1.
  group.angles = {80.0f, 100.0f, 0.0f};
  // The last row left this code at 0, which would step f. Code 3 takes the step from g: 80 - 1 =
  // 79.
  group.secondCode = 3;
  EXPECT_NEAR(erectionAngles(&gable, plain.get(), kErectAutoBottoms, false).g, 79.0f,
              testkit::kComputedTolerance);
}

// The fake closure styles: a design's closure data, a gusset flag and what
// was erected.
struct FakeStyles {
  ClosureDataView data;
  bool hasData = false;
  bool gusset = false;
  int gussetCalls = 0;
  bool knockDown = false;
  int endFolds = 0;
};
// The lambdas below capture nothing, so they reach the running test's state through this pointer.
// SetUp must set it before any style is called.
FakeStyles* gFakeStyles = nullptr;

class ClosureErection : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    gFakeStyles = &fake;
    ClosureStyles& s = styles;
    // Without data the output view is left untouched and only the false result tells the caller
    // so.
    s.describeClosureData = [](const SceneDesign*, ClosureDataView* out) {
      if (gFakeStyles->hasData) *out = gFakeStyles->data;
      return gFakeStyles->hasData;
    };
    s.hasGussetRecord = [](const SceneDesign*) { return gFakeStyles->gusset; };
    s.erectGussetStyle = [](engine::EngineContext*, SceneDesign*, bool knockDown) {
      ++gFakeStyles->gussetCalls;
      gFakeStyles->knockDown = knockDown;
      return 1;
    };
    // Counts calls only. The design and the fold number are dropped, so a test can't see which
    // fold was named.
    s.setClosureEndFold = [](SceneDesign*, int32_t) { ++gFakeStyles->endFolds; };
  }
  // The selected designs' own closure styles.
  ClosureStyles styles;
  // Holds the address of styles, not a copy, so the callbacks that SetUp assigns later are seen
  // through it.
  const ClosureTables own{.styles = &styles};

  // A design of five faces whose four folds stand at 1 radian, selected.
  SceneDesign* selectedDesign() {
    SceneDesign* d = addDesign(5);
    d->closureTables = &own;
    // 1 radian is neither flat nor a right angle, so a fold that was moved stands out from one
    // left alone.
    for (Fold* f = d->foldOrder; f; f = f->nextInOrder) f->angle = 1.0f;
    (void)toggleFoldSelection(ws(), nullptr, d, nullptr, false, false);
    return d;
  }

  FakeStyles fake;
};

TEST_F(ClosureErection, KnockDownOfAMilkCartonFoldsItsEntryFolds) {
  SceneDesign* d = selectedDesign();
  fake.hasData = true;
  fake.data.kind = kMilkCartonClosure;
  fake.data.entryCount = 1;
  ClosureEntryView& e = fake.data.entries[0];
  e.kind = kGableEntry;
  e.endFolds = {foldAt(d, 1), foldAt(d, 2)};
  e.mainFolds = {foldAt(d, 3), foldAt(d, 4)};
  erectAutoBottom(ws(), kKnockDownAutoBottoms);
  // A gable knock-down gives 180 degrees for both f and g, so end folds and main folds alike
  // finish at pi.
  for (int n = 1; n <= 4; ++n) EXPECT_NEAR(foldAt(d, n)->angle, kPi, testkit::kRoundingTolerance) << n;
  EXPECT_EQ(fake.endFolds, 1);

  // Another entry kind moves its main folds only.
  for (Fold* f = d->foldOrder; f; f = f->nextInOrder) f->angle = 1.0f;
  // The angles were put back to 1 first, since the knock-down above left all four folds at pi.
  e.kind = 8;
  erectAutoBottom(ws(), kKnockDownAutoBottoms);
  EXPECT_FLOAT_EQ(foldAt(d, 1)->angle, 1.0f);
  // The 1.0f here is one degree turned into radians, about 0.0175, not the 1 radian the fold
  // started from.
  EXPECT_NEAR(foldAt(d, 3)->angle, 1.0f * 0.01745329f, 1e-6);
  EXPECT_NEAR(foldAt(d, 4)->angle, 1.0f * 0.01745329f, 1e-6);
}

TEST_F(ClosureErection, GussetsAndDesignsWithoutClosures) {
  SceneDesign* d = selectedDesign();
  erectAutoBottom(ws(), kErectAutoBottoms);  // nothing to erect
  for (Fold* f = d->foldOrder; f; f = f->nextInOrder) EXPECT_FLOAT_EQ(f->angle, 1.0f);
  EXPECT_EQ(fake.gussetCalls, 0);

  // With the gusset flag set the design goes to erectGussetStyle. That fake only records the call,
  // so the folds staying at 1 radian shows that nothing else moved them.
  fake.gusset = true;
  fake.hasData = true;
  fake.data.kind = kMilkCartonClosure;
  fake.data.entries[0].kind = kGableEntry;
  fake.data.entries[0].endFolds = {foldAt(d, 1), foldAt(d, 2)};
  erectAutoBottom(ws(), kKnockDownAutoBottoms);
  EXPECT_EQ(fake.gussetCalls, 1);
  EXPECT_TRUE(fake.knockDown);
  for (Fold* f = d->foldOrder; f; f = f->nextInOrder) EXPECT_FLOAT_EQ(f->angle, 1.0f);

  // Without a selection nothing is asked.
  setDesignSelection(ws(), nullptr);
  erectAutoBottom(ws(), kKnockDownAutoBottoms);
  // The count runs on through the whole test, so a value still at 1 means this last call added
  // none.
  EXPECT_EQ(fake.gussetCalls, 1);
  EXPECT_EQ(erectTrayClosures(ws()), 0);
  EXPECT_EQ(erectSelectedClosures(ws()), 0);
}

}  // namespace closure_erection_test
}  // namespace
}  // namespace fold
