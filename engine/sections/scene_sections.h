#pragma once
// The section tree of a 3D document: a root section holding "FOLDED"
// (number 200), the folded designs as shown, and "UNFOLDED" (number 300),
// and, when asked, the design section "D1" (number 10).
namespace engine {

struct EngineContext;

inline constexpr int kFoldedSectionNumber = 200;
inline constexpr int kUnfoldedSectionNumber = 300;
inline constexpr int kFirstDesignSectionNumber = 10;

// Gives the workspace a new 3D section tree (a tree it held is freed) and
// clears its "FOLD." and "FOLD.NBASES" variables. Nothing for null.
void build3DSectionTree(EngineContext* workspace, bool withDesign);

}  // namespace engine
