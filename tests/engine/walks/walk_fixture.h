#pragma once
// Section trees with external sections for the walk tests.
#include "engine/context/current_context.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine::testing {

// Turns a sub-section into an external section showing the content
// workspace's root under the placement (the content workspace outlives it).
inline ItemTreeNode* makeExternal(ItemTreeNode* node, EngineContext* content, const Transform2D& placement) {
  SectionRef* ref = newSectionRef();
  ref->workspace = content;
  ref->placement = placement;
  ++content->useCount;
  node->record->ref = ref;
  node->kind = kExternalNode;
  BoundingBox box;
  transformBox(placement, content->root->box, &box);
  node->box = box;
  refreshNodePath(node);
  return node;
}

inline Transform2D shift(float x, float y) {
  Transform2D t = identityTransform();
  t.ox = x;
  t.oy = y;
  return t;
}

// Clears the interpreter's status words around each test.
struct StatusGuard {
  StatusGuard() { clear(); }
  ~StatusGuard() { clear(); }
  static void clear() {
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
  }
};

inline std::string statusText() { return engineGlobals().statusCode.trimmed(); }

}  // namespace engine::testing
