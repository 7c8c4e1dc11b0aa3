// The steps over which an animation moves a design, on hand-made frames.
#include "fold/history/design_move_steps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fold/model/animation.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"

namespace fold {
namespace {
namespace design_move_steps_test {

struct Frame {
  float time;
  bool placed;  // a placement of the design
  int16_t moveFlag;
  float x;     // its point (x, 0, 0)
  bool folds;  // a fold state of the design whose angle changes
};

// An animation whose frames are still to play, first first.
Animation* animationOf(SceneDesign* design, const std::vector<Frame>& frames) {
  Animation* a = newAnimation();
  StateSnapshot** tail = &a->toPlay;
  for (const Frame& f : frames) {
    StateSnapshot* s = newSnapshot();
    std::memcpy(&s->frameTime, &f.time, sizeof(f.time));
    if (f.placed) {
      DesignPlacement* p = newDesignPlacement();
      p->design = design;
      p->moveFlag = f.moveFlag;
      p->referencePoint = {f.x, 0, 0};
      s->placements = p;
    }
    if (f.folds) {
      FoldState* state = newFoldState();
      state->design = design;
      state->angle = 3.14159265f;
      state->angleAfter = 1.5f;
      s->foldStates = state;
    }
    *tail = s;
    tail = &s->next;
  }
  a->frameCount = static_cast<int32_t>(frames.size());
  return a;
}

TEST(DesignMoveSteps, ByTheRulesOfTheFrames) {
  constexpr float kShort = 0.02f, kStep = 3.0f;
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    int32_t step;
    bool pastLast, endsMove;
  } cases[] = {
      // Frame 1 starts the move (S = 2); frame 2, short, moves it (L = 3,
      // M = 3); frame 3 moves it on (E = 4 = s + 1): R = 3, not past L.
      {"a move that ends",
       {{kShort, true, 1, 0, false}, {kShort, true, 1, 5, false}, {kStep, true, 1, 9, false}},
       2,
       false,
       true},
      // No second placement at the start step: L stays 0; a short frame
      // with an unflagged placement starts the move (M = 4) and a fold of
      // the design after it ends it at M.
      {"a fold after the move",
       {{kShort, true, 1, 0, false},
        {kStep, false, 0, 0, true},
        {kShort, true, 0, 3, false},
        {kStep, false, 0, 0, true}},
       4,
       true,
       false},
      // A flagged placement that stays within 0.1 is no move.
      {"standing still", {{kShort, true, 1, 0, false}, {kShort, true, 1, 0.05f, false}}, 0, false, false},
      {"never flagged", {{kShort, true, 0, 0, false}, {kStep, true, 0, 4, false}}, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneDesign design;
    Animation* animation = animationOf(&design, c.frames);
    bool pastLast = true, endsMove = true;
    EXPECT_EQ(findDesignMoveSteps(nullptr, animation, &design, &pastLast, &endsMove), c.step);
    EXPECT_EQ(pastLast, c.pastLast);
    EXPECT_EQ(endsMove, c.endsMove);
    freeAnimation(&animation);
  }
}

}  // namespace design_move_steps_test
}  // namespace
}  // namespace fold
