#pragma once
// Copies of hardware sections (class 907) start without the settings of the
// hardware they were copied from: the first text of their "PARAM" section
// keeps its first word and takes " 0" after it.
#include <cstdint>

namespace engine {

struct ItemTreeNode;

// For every hardware section among the items first..last of the section (and
// in the sections among them): in its parameter section (its item 6.00 when
// that is a section whose name begins with "PARAM", else its first such
// sub-section, as a renumbered copy has it) the first text is cut after its
// first word and " 0" follows it. (A section named "HWFNAME" asks for the workspace's
// hardware models to be refreshed; this edition keeps no such models.)
void resetCopiedHardware(ItemTreeNode* section, int16_t first, int16_t last);

}  // namespace engine
