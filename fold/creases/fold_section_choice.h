#pragma once
// Which sections of a flat design a load into the 3D scene folds: the
// section filter of the load (makeFoldSectionFilter), the item-number ranges
// of the design's shown sections widened by its part's print, solid and
// class sections (selectFoldSections), and the sections named by the saved
// mates of its designs (addMatedDesignSections).
//
// The filters are changed in place; their range nodes come from the filter
// pool and go back with the filter (resetItemFilter). The design workspace
// is only read.
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
struct ItemFilter;
}  // namespace engine

namespace fold {

// The item type whose part the load takes: the current item "TYPES.CITEM2"
// (else "TYPES.CITEM") when the item count "TYPES.NITEM2" (else
// "TYPES.NITEMS") and it are both positive and one of "TYPES.I1.ID",
// "TYPES.I2.ID" ... (up to the first missing) equals it as a whole number;
// 1 otherwise.
int32_t foldItemType(engine::EngineContext* workspace);

// For design n = 1, 2 ... while its "NFOLDS" exists (prefix "FOLDA." for
// design 1, "FOLDA.D<n>." after), its mate references "MI1$" .. "MI<NMATE>$"
// up to the first empty one: the section named from the text's second
// character up to its first ':' or ',' (a text without either, or a name of
// ten characters or more, names none), when the workspace's root has it and
// no item-number range of the filter covers its number, gets a range of its
// own at the end of the filter's item-number ranges.
void addMatedDesignSections(engine::EngineContext* workspace, engine::ItemFilter* filter);

// The item-number ranges of the load, in front of the filter's categories:
// those of the design view's selection filter (or, without a view, of the
// saved layer list "STATE.OVSON$"), widened for the part of the item type by
// its other print side, or for a solid by its solid sections; then the
// mated designs' sections; with addClassSections also the part's sections
// of class 22 or 23 that no range covers, each right after the first range.
void selectFoldSections(engine::EngineContext* workspace, const engine::EngineView* designOutput, bool solid,
                        bool addClassSections, engine::ItemFilter* filter);

// The load's section filter: the section classes
// "0..2,8,12,17,23..25,100..899,908..909,991.." of a folding design (solid
// kind 0) or "0,19..21,100..899,991.." of a solid, and the ranges of
// selectFoldSections without class sections.
void makeFoldSectionFilter(engine::EngineContext* workspace, const engine::EngineView* designOutput,
                           int32_t solidKind, engine::ItemFilter* filter);

}  // namespace fold
