/*
 * Compares a loop's area with that of its inset copy.
 */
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
  engine::ItemListPtr copy = engine::copyItemListPtr(loop);
  // The copy must run counterclockwise, or the negative offset would grow it.
  if (engine::itemListSignedArea(copy.get()) < 0.0) engine::reverseItemList(copy.head());
  const double area = engine::itemListSignedArea(copy.get());
  const engine::ItemListPtr inset = engine::offsetListSafe(kThinInset, 1, 1, copy.get());
  copy.reset();
  if (!inset) return true;
  // A 20 x 200 strip shrinks from 4000 to 1900 and is thin; 30 x 200 shrinks from 6000 to 3800 and
  // is not.
  return area > 2.0 * engine::itemListSignedArea(inset.get());
}

}  // namespace fold
