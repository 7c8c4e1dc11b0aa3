#pragma once
// Whether a closed loop is a thin strip rather than a panel: shrinking it by
// 5 mm leaves nothing, or takes away more than half its area. The loop is
// not changed.
namespace engine {
struct Item;
}  // namespace engine

namespace fold {

bool isThinLoop(const engine::Item* loop);

}  // namespace fold
