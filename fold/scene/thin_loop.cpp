#include "fold/scene/thin_loop.h"

#include "engine/base/item.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_offsets.h"

namespace fold {

namespace {

constexpr float kThinInset = -5.0f;  // mm, inwards for a counterclockwise loop

}  // namespace

bool isThinLoop(const engine::Item* loop) {
  engine::Item* copy = engine::copyItemList(loop);
  if (engine::itemListSignedArea(copy) < 0.0) engine::reverseItemList(&copy);
  const double area = engine::itemListSignedArea(copy);
  engine::Item* inset = engine::offsetListSafe(kThinInset, 1, 1, copy);
  engine::freeItemList(&copy);
  if (!inset) return true;
  const double insetArea = engine::itemListSignedArea(inset);
  engine::freeItemList(&inset);
  return area > 2.0 * insetArea;
}

}  // namespace fold
