#pragma once
// The chains of a flat design's lines that may part it into pieces: its
// tear lines (perforations, partial cuts, tear rules and lines on the tear
// layers 3 and 4), copied from the design section, their line types made
// generic, and chained per line type and layer. The first item of each
// chain gives its line type and layer.
#include "engine/kernel/chains.h"

namespace engine {
struct EngineContext;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// Null when the section holds no such line. types: the workspace whose
// line-type table the section's codes belong to (null: generic codes).
engine::Chain* collectDesignLineChains(engine::EngineContext* types, const engine::ItemTreeNode* section);

}  // namespace fold
