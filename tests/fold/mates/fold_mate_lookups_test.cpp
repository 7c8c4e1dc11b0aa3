// The mate holding a fold, and the pointer-count table test.
#include "fold/mates/fold_mate_lookups.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/context/workspace.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/mated_groups.h"
#include "fold/undo/mate_services.h"

namespace fold {
namespace {
namespace fold_mate_lookups_test {

// Two designs, each with two connected mates a0, a1 and b0, b1, a_i
// partnered with b_i; the fold records they may be tied to.
struct MatedPair {
  MatedPair() {
    for (int k = 0; k < 2; ++k) {
      a[k] = newMate();
      b[k] = newMate();
      a[k]->design = da.get();
      b[k]->design = db.get();
      a[k]->partner = b[k];
      b[k]->partner = a[k];
      a[k]->state = b[k]->state = kMateToPartner;
      appendMate(da.get(), a[k]);
      appendMate(db.get(), b[k]);
    }
  }
  static void tie(Mate* mate, Fold* fold) {
    mate->boundFold = fold;
    mate->boundToFold = 1;
  }
  DesignListPtr da{newDesign3D()};
  DesignListPtr db{newDesign3D()};
  std::array<Mate*, 2> a{};
  std::array<Mate*, 2> b{};
  Fold f1, f2;
};

TEST(FoldMateLookup, TheLastMateTiedToTheFoldAnswersWithItsDesign) {
  {  // A mate of the design tied to the fold answers itself.
    MatedPair pair;
    MatedPair::tie(pair.a[0], &pair.f1);
    FoldMateLookup lookup{&pair.f1, pair.da.get(), nullptr};
    findFoldMate(&lookup);
    EXPECT_EQ(lookup.mate, pair.a[0]);
    EXPECT_EQ(lookup.design, pair.da.get());
  }
  {  // A partner tied to the fold answers for it, with the partner's design;
     // of two, the last one found holds.
    MatedPair pair;
    MatedPair::tie(pair.b[0], &pair.f1);
    MatedPair::tie(pair.b[1], &pair.f1);
    FoldMateLookup lookup{&pair.f1, pair.da.get(), nullptr};
    findFoldMate(&lookup);
    EXPECT_EQ(lookup.mate, pair.b[1]);
    EXPECT_EQ(lookup.design, pair.db.get());
  }
  {  // A mate not connected to a partner, one tied without its flag, or one
     // tied to another fold does not count.
    MatedPair pair;
    MatedPair::tie(pair.a[0], &pair.f1);
    pair.a[0]->state = 0;
    pair.b[1]->boundFold = &pair.f1;
    MatedPair::tie(pair.a[1], &pair.f2);
    Mate stale;
    FoldMateLookup lookup{&pair.f1, pair.da.get(), &stale};
    findFoldMate(&lookup);
    EXPECT_EQ(lookup.mate, nullptr);
    EXPECT_EQ(lookup.design, pair.da.get());
  }
  {  // Without a design the mate is cleared.
    Mate stale;
    Fold fold;
    FoldMateLookup lookup{&fold, nullptr, &stale};
    findFoldMate(&lookup);
    EXPECT_EQ(lookup.mate, nullptr);
  }
}

TEST(FoldMateLookup, AnEntryCountsOnlyWithACountAboveZero) {
  int x = 0, y = 0, z = 0;
  const std::array<PointerCount, 4> table{{{&x, 0}, {&y, 2}, {&x, 1}, {&z, 0}}};
  EXPECT_TRUE(entryHasCount(table, &x));  // a later entry with a count holds
  EXPECT_TRUE(entryHasCount(table, &y));
  EXPECT_FALSE(entryHasCount(table, &z));
  EXPECT_FALSE(entryHasCount(table, nullptr));
  EXPECT_FALSE(entryHasCount({}, &x));
}

TEST(FoldMateLookup, AMateAClosureClaimsIsLeftAlone) {
  MateServices claimed = mateServices();
  claimed.isClosureMate = [](engine::EngineContext*, const Mate*) { return true; };
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  newScene3D(&workspace.scene3d);
  MatedPair pair;
  pair.a[0]->state = 0;
  EXPECT_EQ(applyMateUnlessClosure(&workspace, pair.a[0], claimed), -1);
  EXPECT_EQ(pair.a[0]->state, 0);
  engine::releaseWorkspace(&workspace);
}

}  // namespace fold_mate_lookups_test
}  // namespace
}  // namespace fold
