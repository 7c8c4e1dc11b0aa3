/*
 * Reads an animation's frames once, in playing order, and finds the step at which a design's own
 * move starts or ends. The animation is set to step 1 first; then framesOf joins its two frame
 * lists, and a single pass notes step numbers, with 0 meaning not found yet. foldsNothing decides
 * which frames count for placements, and foldsDesign when folding settles the result. The first
 * result ends the pass, and its relation to the last placement step picks the return value.
 */
#include "fold/history/design_move_steps.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/history/animation_steps.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/snapshot.h"

namespace fold {

namespace {

constexpr float kShortFrame = 0.061f;
constexpr float kMoved = 0.1f;
using engine::kAngleTolerance;

// The bytes of the field are taken over unchanged as a float, without a numeric conversion; the
// assertion guards the size.
float timeOf(const StateSnapshot& s) {
  float t = 0.0f;
  static_assert(sizeof(t) == sizeof(s.frameTime));
  std::memcpy(&t, &s.frameTime, sizeof(t));
  return t;
}

// The angle reduced to (-pi, pi].
float reduced(float a) {
  const float pi = static_cast<float>(M_PI);
  while (a > pi) a -= 2.0f * pi;
  while (a <= -pi) a += 2.0f * pi;
  return a;
}

bool isFlat(float a) {
  return std::fabs(reduced(a) - reduced(static_cast<float>(M_PI))) <= kAngleTolerance;
}

bool foldsNothing(const StateSnapshot& s) {
  if (s.foldStates) return false;
  if (!s.faceStates) return true;
  const CurveParams& c = s.faceStates->curveParams;
  return isFlat(c.part1Angle) && isFlat(c.part2Angle) && isFlat(c.part3Angle);
}

// The animation's frames in playing order: those played (held last first)
// and then those still to play.
std::vector<const StateSnapshot*> framesOf(const Animation& animation) {
  std::vector<const StateSnapshot*> played, frames;
  for (const StateSnapshot* s = animation.played; s; s = s->next) played.push_back(s);
  frames.assign(played.rbegin(), played.rend());
  for (const StateSnapshot* s = animation.toPlay; s; s = s->next) frames.push_back(s);
  return frames;
}

// A fold state counts only when its angle changes, a face state by merely being there.
bool foldsDesign(const StateSnapshot& s, const SceneDesign* design) {
  for (const FoldState* f = s.foldStates; f; f = f->next)
    if (f->design == design && std::fabs(f->angle - f->angleAfter) > kAngleTolerance) return true;
  for (const FaceState* f = s.faceStates; f; f = f->next)
    if (f->design == design) return true;
  return false;
}

}  // namespace

int32_t findDesignMoveSteps(engine::EngineContext* workspace, const Animation* animation,
                            const SceneDesign* design, bool* pastLast, bool* endsMove) {
  if (pastLast) *pastLast = false;
  if (endsMove) *endsMove = false;
  if (!animation || !design) return 0;
  gotoAnimationStep(workspace, 1);
  int32_t start = 0, last = 0, moveStart = 0, moveEnd = 0, result = 0;
  engine::Point3D remembered{};
  int32_t s = 0;
  for (const StateSnapshot* frame : framesOf(*animation)) {
    ++s;
    const bool isShort = timeOf(*frame) < kShortFrame;
    if (foldsNothing(*frame) || (s == start && isShort)) {
      for (const DesignPlacement* p = frame->placements; p; p = p->next) {
        if (p->design != design) continue;
        if (start == 0) {
          // For example, the flag on frame 2 gives start = 3. If frame 3 is short and shifted,
          // last and moveStart become 4; a further shift on the long frame 5 sets moveEnd = 6 and
          // gives the result 5.
          if (p->moveFlag) {
            start = s + 1;
            remembered = p->referencePoint;
          }
          continue;
        }
        const bool moved =
            !p->moveFlag || static_cast<float>(engine::lengthD(p->referencePoint - remembered)) > kMoved;
        if (!moved) continue;
        if (s == start) last = s + 1;
        if (isShort && moveStart == 0) {
          moveStart = s + 1;
          remembered = p->referencePoint;
        } else if (!isShort && moveStart > 0) {
          moveEnd = s + 1;
        }
      }
    }
    // The frame that set moveStart is left out. With moveStart = 4, folding on frame 4 gives 4 and
    // folding on frame 6 gives 7.
    if (moveStart > 0 && s + 1 > moveStart && foldsDesign(*frame, design))
      result = moveStart < s ? s + 1 : moveStart;
    if (moveEnd > moveStart && moveEnd == s + 1) {
      result = moveEnd - 1;
      if (endsMove) *endsMove = true;
    }
    if (result != 0) break;
  }
  // With last = 4, a result of 5 is returned as it is, while a result of 4 answers 3.
  if (result > last) {
    if (pastLast) *pastLast = true;
    return result;
  }
  if (result != 0) return last - 1;
  if (pastLast) *pastLast = last > 0;
  return 0;
}

}  // namespace fold
