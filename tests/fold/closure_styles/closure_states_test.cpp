// The folds of a two-group closure moving together, its closed state, and
// closures solved again after a fold of theirs moved.
#include "fold/closure_styles/closure_states.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fold/model/closure_record.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {
namespace closure_states_test {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDegree = 0.017453292f;

// Both groups name a fold at every position.
struct StateFixture {
  SceneDesign design;
  Fold folds[2][kClosureGroupSlots];
  ClosureRecord* closure = new ClosureRecord;
  FoldSelectionEntry entry;
  explicit StateFixture(int16_t kind) {
    closure->kind = kind;
    closure->active = 1;
    Fold* all = &folds[0][0];
    constexpr int count = 2 * kClosureGroupSlots;
    for (int i = 0; i < count; ++i) {
      all[i].angle = kPi;
      all[i].design = &design;
      all[i].nextFold = i + 1 < count ? &all[i + 1] : nullptr;
    }
    for (int g = 0; g < 2; ++g)
      for (int k = 0; k < kClosureGroupSlots; ++k) closure->groups[size_t(g)][size_t(k)] = &folds[g][k];
    for (int g = 0; g < 2; ++g) closure->measures[size_t(g)] = {40, 60, 50, 100};
    design.folds = &folds[0][0];
    design.closures = closure;
    entry.design = &design;
  }
  // A closed kind-1 pose: hinges at a right angle, the base folded back
  // (2 x pi/2 + (-pi) = 0).
  void closeKind1() {
    for (int g = 0; g < 2; ++g) {
      folds[g][1].angle = folds[g][2].angle = kHalfPi;
      folds[g][0].angle = -kPi;
    }
  }
  int set(Fold* fold, float angle) {
    entry.fold = fold;
    return setClosureFoldAngle(nullptr, &entry, closure, angle);
  }
  ~StateFixture() {
    design.folds = nullptr;
    freeClosureRecords(&design.closures);
  }
};

TEST(UpdateClosureClosedState, KindOneByItsHingesAndBase) {
  StateFixture m(1);
  m.closeKind1();
  EXPECT_EQ(updateClosureClosedState(nullptr, &m.design, m.closure, 0), 1);
  m.folds[1][2].angle = kHalfPi + 0.002f;  // hinges of group 2 disagree
  EXPECT_EQ(updateClosureClosedState(nullptr, &m.design, m.closure, 0), 0);
  m.folds[1][2].angle = kHalfPi;
  m.folds[0][0].angle = -kPi + 0.2f;  // within 0.25 alone, but the sum is not
  EXPECT_EQ(updateClosureClosedState(nullptr, &m.design, m.closure, 0), 0);
  m.folds[1][0].angle = -kPi - 0.2f;  // 2 pi/2 - pi - 0.2 reduces to -0.2: the sum is 0
  EXPECT_EQ(updateClosureClosedState(nullptr, &m.design, m.closure, 0), 1);
  // The in-range flag: positions 11 and 12 flat are out of range.
  m.closure->inRange = 7;
  (void)updateClosureClosedState(nullptr, &m.design, m.closure, 0);
  EXPECT_EQ(m.closure->inRange, 7);  // neither asked nor in range: kept
  (void)updateClosureClosedState(nullptr, &m.design, m.closure, 1);
  EXPECT_EQ(m.closure->inRange, 0);
  for (int g = 0; g < 2; ++g) m.folds[g][11].angle = m.folds[g][12].angle = 1.0f;
  (void)updateClosureClosedState(nullptr, &m.design, m.closure, 0);
  EXPECT_EQ(m.closure->inRange, 1);
}

TEST(UpdateClosureClosedState, OtherKindsByTheirHingesWithinHalfADegree) {
  struct Case {
    float degrees;
    int16_t closed;
  } cases[] = {{89.6f, 1}, {90.4f, 1}, {89.4f, 0}, {90.6f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    StateFixture m(2);
    for (int g = 0; g < 2; ++g) m.folds[g][17].angle = m.folds[g][18].angle = kHalfPi;
    m.folds[1][18].angle = c.degrees * kDegree;
    EXPECT_EQ(updateClosureClosedState(nullptr, &m.design, m.closure, 0), c.closed);
    EXPECT_EQ(m.closure->closed, c.closed);
  }
}

TEST(SetClosureFoldAngle, ClosedClosureHingesAndPartners) {
  {
    // A hinge at its present angle: nothing moves, still closed.
    StateFixture m(1);
    m.closeKind1();
    m.closure->closed = 1;
    EXPECT_EQ(m.set(&m.folds[0][7], kHalfPi + 0.0005f), 3);
    EXPECT_EQ(m.closure->closed, 1);
    EXPECT_FLOAT_EQ(m.folds[0][7].angle, kPi);
  }
  {
    // A hinge moved: the closure opens, the hinge pair takes the angle and
    // the other folds lie flat again.
    StateFixture m(1);
    m.closeKind1();
    m.closure->closed = 1;
    m.folds[0][5].angle = 2.0f;
    EXPECT_EQ(m.set(&m.folds[0][1], 1.0f), 1);
    EXPECT_EQ(m.closure->closed, 0);
    EXPECT_FLOAT_EQ(m.folds[0][1].angle, 1.0f);
    EXPECT_FLOAT_EQ(m.folds[0][7].angle, 1.0f);
    EXPECT_FLOAT_EQ(m.folds[0][5].angle, kPi);
    EXPECT_FLOAT_EQ(m.folds[1][1].angle, kHalfPi);  // the other group keeps its hinges
  }
  {
    // The base: positions 1 and 2 follow at pi - angle / 2.
    StateFixture m(1);
    m.closeKind1();
    m.closure->closed = 1;
    EXPECT_EQ(m.set(&m.folds[1][0], 3.0f), 1);
    EXPECT_FLOAT_EQ(m.folds[1][0].angle, 3.0f);
    EXPECT_NEAR(m.folds[1][1].angle, kPi - 1.5f, 1e-6f);
    EXPECT_NEAR(m.folds[1][2].angle, kPi - 1.5f, 1e-6f);
  }
  {
    // Positions 3 to 6 set positions 5 and 6 of their group.
    StateFixture m(1);
    m.closeKind1();
    m.closure->closed = 1;
    EXPECT_EQ(m.set(&m.folds[1][4], 2.5f), 1);
    EXPECT_FLOAT_EQ(m.folds[1][5].angle, 2.5f);
    EXPECT_FLOAT_EQ(m.folds[1][6].angle, 2.5f);
    EXPECT_FLOAT_EQ(m.folds[1][4].angle, kPi);
  }
}

TEST(SetClosureFoldAngle, OpenClosureFoldsTakeTheirGroups) {
  StateFixture m(2);
  EXPECT_EQ(m.set(&m.folds[0][9], 2.0f), 1);
  for (int g = 0; g < 2; ++g)
    for (int k : {3, 4, 9, 10}) EXPECT_FLOAT_EQ(m.folds[g][k].angle, 2.0f);
  EXPECT_EQ(m.set(&m.folds[1][18], 1.2f), 1);  // the hinge of group 2 stands for position 2
  EXPECT_FLOAT_EQ(m.folds[1][2].angle, 1.2f);
  EXPECT_FLOAT_EQ(m.folds[1][8].angle, 1.2f);
  EXPECT_FLOAT_EQ(m.folds[1][18].angle, 1.2f);
  EXPECT_EQ(m.set(&m.folds[0][12], 1.0f), 2);
  EXPECT_FLOAT_EQ(m.folds[0][12].angle, 1.0f);
  Fold stranger;
  stranger.angle = kPi;
  EXPECT_EQ(m.set(&stranger, 1.0f), 0);
  EXPECT_FLOAT_EQ(stranger.angle, kPi);
}

TEST(SetClosureFoldAngle, ClosingByTheHingesPosesTheClosure) {
  StateFixture m(2);
  for (int g = 0; g < 2; ++g) m.folds[g][17].angle = m.folds[g][18].angle = kHalfPi;
  m.folds[1][18].angle = 1.0f;
  EXPECT_EQ(m.set(&m.folds[1][18], kHalfPi), 1);
  EXPECT_EQ(m.closure->closed, 1);
  EXPECT_EQ(m.closure->poseComputed, 1);
}

TEST(UpdateClosuresAfterFoldMove, WhatTheFoldsRoleAsks) {
  struct Case {
    int slot;
    int16_t closed;
    int16_t active;
    int result;
    bool solved;
  } cases[] = {{16, 1, 1, 4, false}, {14, 1, 1, 1, false}, {3, 1, 1, 2, false}, {5, 1, 1, 1, false},
               {12, 0, 1, 0, false}, {12, 1, 0, 3, false}, {12, 1, 1, 3, true}, {15, 1, 1, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot * 100 + c.closed * 10 + c.active);
    StateFixture m(2);
    for (int g = 0; g < 2; ++g)
      for (int k = 0; k < kClosureGroupSlots; ++k)
        if (k != c.slot || g) m.closure->groups[size_t(g)][size_t(k)] = nullptr;
    m.closure->closed = c.closed;
    m.design.closuresActive = c.active;
    EXPECT_EQ(updateClosuresAfterFoldMove(nullptr, &m.design, &m.folds[0][c.slot]), c.result);
    EXPECT_EQ(m.closure->poseComputed, c.solved ? 1 : 0);
    EXPECT_EQ(m.closure->lastFold, c.solved ? &m.folds[0][c.slot] : nullptr);
  }
  StateFixture corners(4);
  corners.closure->cornerGroups[0][2] = &corners.folds[0][0];
  corners.closure->cornerGroups[0][4] = &corners.folds[0][1];
  EXPECT_EQ(updateClosuresAfterFoldMove(nullptr, &corners.design, &corners.folds[0][0]), 1);
  EXPECT_EQ(updateClosuresAfterFoldMove(nullptr, &corners.design, &corners.folds[0][1]), 3);
  Fold stranger;
  EXPECT_EQ(updateClosuresAfterFoldMove(nullptr, &corners.design, &stranger), 0);
}

}  // namespace closure_states_test
}  // namespace
}  // namespace fold
