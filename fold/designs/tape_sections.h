#pragma once
// The tape lines of a part of a design being loaded (tear tapes and the
// like) as coloured sections: a section "TAPES" (class 17) under the part,
// holding one section "S1", "S2", ... per chain of tape lines, whose class
// is the tape's colour number + 1000 and whose value and size are 1 and
// the tape's width, so that the folded model draws each tape in its colour.
namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

inline constexpr short kTapesSectionClass = 17;
inline constexpr short kTapeColourClassBase = 1000;

// The tape lines (consumed) are joined into chains (tolerance 0.005); each
// chain takes line type 14 on layer 0 and becomes section "S<n>" (number
// n) under a new section "TAPES", numbered 0.10 after the part's last item.
// A chain's colour is its first line's line type's (RGB, red in the low
// byte) as a colour of the workspace (found or added). Null, with nothing
// made, without tape lines or a part.
engine::ItemTreeNode* makeTapeSections(engine::EngineContext* workspace, engine::Item** tapes,
                                       engine::ItemTreeNode* part);

}  // namespace fold
