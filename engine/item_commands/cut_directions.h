#pragma once
// Directions of the cut lines (line type 1) of a section at their joints.
//
// REVLINEIN turns the later of two cut lines meeting at a sharp V joint (an
// angle of at most AT) so that it runs into the joint; REVLNOUT turns a cut
// line whose end lies on another cut line so that it runs out of that
// T-junction. Both first sort the section into the sub-sections "CUTS"
// (2.00, the cut lines) and "OTHERS" (1.00, everything else). A line with
// joints at both ends is cut in the middle, the halves going into a section
// "REV<n>" numbered as the line; REVLINEIN first cuts crossing cut lines
// into segments held by sections "SEG<n>".
#include <cstdint>
#include <string>

#include "engine/context/command_tables.h"

namespace engine {

struct ItemTreeNode;
struct EngineContext;

// The prefix and the item number: the whole number for a multiple of 100,
// else the hundredths ("SEG325" for 3.25), with a leading 0 below 3.00
// ("SEG0125" for 1.25).
std::string formatSubsectionName(const char* prefix, int16_t number);

// Moves the section's cut lines and Beziers of the line type into a new
// sub-section "CUTS" (2.00) and everything else into "OTHERS" (1.00); an
// empty side makes no sub-section. Returns the "CUTS" node, or null.
ItemTreeNode* sortSectionCuts(EngineContext* workspace, ItemTreeNode* section, int16_t lineType);

void revLineInCommand(const CommandCall& call);
void revLineOutCommand(const CommandCall& call);
void addCutDirectionCommandHandlers(CommandHandlers& table);

}  // namespace engine
