#pragma once
// Copies of hardware sections (class 907) start without the settings of the
// hardware they were copied from: the first text of their "PARAM" section
// keeps its first word and takes " 0" after it.
#include <cstdint>

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// For every hardware section among the items first..last of the section (and
// in the sections among them): in its parameter section (its item 6.00 when
// that is a section whose name begins with "PARAM", else its first such
// sub-section, as a renumbered copy has it) the first text is cut after its
// first word and " 0" follows it. When a copied hardware section carries a
// hardware file ("HWFNAME" at its item 6.00), the copies of the workspace's
// hardware parts are counted again (countHardwarePartCopies).
void resetCopiedHardware(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last);

// The number of copies of each hardware part (canvas parts of type 5): every
// complete hardware section of the workspace that names a hardware file
// counts for the last such part whose "STDR.P<n>.NAME$" equals its name text
// (its item 3.00). A part counted gets the count as its number of copies and
// the undo flag is raised.
void countHardwarePartCopies(EngineContext* workspace);

}  // namespace engine
