// The part folds play in a design's closures, and the faces two of a
// closure's folds meet at.
#include <gtest/gtest.h>

#include "fold/faces/model_queries.h"
#include "fold/model/closure_record.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {
namespace closure_roles_test {

// Four folds, two closures; freed with the design's records.
struct ClosureModel {
  SceneDesign design;
  Fold folds[5];
  Mate mate;
  ClosureRecord* first = new ClosureRecord;
  ClosureRecord* second = new ClosureRecord;
  ClosureModel() {
    for (int k = 0; k + 1 < 5; ++k) folds[k].nextFold = &folds[k + 1];
    design.folds = &folds[0];
    first->kind = 1;
    first->active = 1;
    mate.foldRef = &folds[0];
    first->mates[1] = &mate;
    first->groups[0][3] = &folds[1];
    first->groups[1][7] = &folds[1];  // the later group wins
    first->groups[0][16] = &folds[2];
    first->groups[0][17] = &folds[3];  // beyond the positions that give roles
    second->kind = 4;
    second->cornerGroups[0][4] = &folds[3];
    second->cornerGroups[2][2] = &folds[4];
    first->next = second;
    design.closures = first;
  }
  ~ClosureModel() {
    design.folds = nullptr;
    freeClosureRecords(&design.closures);
  }
};

TEST(ClosureFoldRole, MatesThenTheLastPlaceThatNamesTheFold) {
  ClosureModel m;
  struct Case {
    int fold;
    int role;
    ClosureRecord* record;
  } cases[] = {{0, 1, m.first}, {1, 7, m.first}, {2, 16, m.first}, {3, 4, m.second}, {4, 2, m.second}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fold);
    ClosureRecord* record = nullptr;
    EXPECT_EQ(closureFoldRole(&m.design, &m.folds[c.fold], &record), c.role);
    EXPECT_EQ(record, c.record);
    EXPECT_EQ(closureFoldRoleIndex(&m.design, &m.folds[c.fold]), c.role);
  }
  Fold stranger;
  ClosureRecord* record = m.first;
  EXPECT_EQ(closureFoldRole(&m.design, &stranger, &record), -1);
  EXPECT_EQ(record, nullptr);  // searched
  EXPECT_EQ(closureFoldRole(&m.design, nullptr, &record), -1);
  SceneDesign bare;
  record = m.first;
  EXPECT_EQ(closureFoldRole(&bare, &m.folds[0], &record), -1);
  EXPECT_EQ(record, m.first);  // left alone
}

TEST(FaceTouchesClosureTwice, CountsTheClosuresFoldsOnTheFace) {
  ClosureModel m;
  Face face, other;
  m.folds[0].nearFace = &face;  // role 1 in the first closure
  m.folds[1].farFace = &face;   // role 7 in the first
  m.folds[2].nearFace = &other;
  m.folds[3].farFace = &face;  // the second closure's
  EXPECT_TRUE(faceTouchesClosureTwice(&m.design, m.first, &face));
  EXPECT_FALSE(faceTouchesClosureTwice(&m.design, m.second, &face));
  m.second->active = 1;
  m.folds[4].nearFace = &face;
  EXPECT_TRUE(faceTouchesClosureTwice(&m.design, m.second, &face));
  EXPECT_FALSE(faceTouchesClosureTwice(&m.design, m.first, &other));
  m.first->active = 0;
  EXPECT_FALSE(faceTouchesClosureTwice(&m.design, m.first, &face));
  SceneDesign bare;
  bare.folds = m.design.folds;
  EXPECT_FALSE(faceTouchesClosureTwice(&bare, m.first, &face));
  bare.folds = nullptr;
}

}  // namespace closure_roles_test
}  // namespace
}  // namespace fold
