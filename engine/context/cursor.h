#pragma once
// A section of the section hierarchy together with the way it was reached:
// the workspace that holds it, the external sections passed through (outermost
// first) and the transform from the section's coordinates to the top
// workspace's. A plain value: it keeps nothing alive. The services on it are
// in engine/sections/section_cursor.
#include <array>
#include <cstdint>

#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

constexpr int kMaxCursorDepth = 15;

struct SectionCursor {
  EngineContext* workspace = nullptr;
  ItemTreeNode* section = nullptr;  // null: no section
  std::array<ItemTreeNode*, kMaxCursorDepth> stack{};
  int16_t depth = 0;
  uint8_t hasTransform = 0;
  // Set when the cursor holds a workspace loaded for one command (the FILe
  // option); the command releases it with releaseTargetSection.
  uint8_t temporaryWorkspace = 0;
  Transform2D transform = identityTransform();
};

}  // namespace engine
