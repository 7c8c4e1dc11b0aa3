#pragma once
// Reading a design's line-type codes as the fold passes know them. Codes
// 41..79 are a workspace's own line types: what they stand for is in the
// line-type table of the workspace the items belong to, which for a loaded
// design is the scene's once its types were merged in. Every other code is
// a built-in type and stands for itself.
#include <cstdint>

namespace engine {
struct EngineContext;
}

namespace fold {

// Whether the code is one of a workspace's own line types.
bool isOwnLineType(int16_t code);

// The built-in type the code stands for in the workspace's table: an own
// type its definition's base type; the code itself when it is built in, when
// no workspace is given or when the workspace does not define it (or defines
// it over no built-in type).
int16_t genericLineTypeIn(engine::EngineContext* types, int16_t code);

}  // namespace fold
