#pragma once
// Measures of layouts taken with the fixed item filters of the layouts.
namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The rule length below the section: the summed lengths of the lines, arcs
// and curves of generic line types 1..13 in sections of classes 0..2 and
// from 100, placed designs included. 0 for a missing workspace or section.
float sectionRuleLength(EngineContext* workspace, ItemTreeNode* section);

}  // namespace engine
