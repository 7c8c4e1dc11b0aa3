#pragma once
// The workspace's paste section: a section "PASTE" (number 29100, class 99)
// at the workspace's root whose entries are sections "P1", "P2", ...
// numbered like their names. A paste puts what it brings into a new entry,
// from where the user interface's paste operation takes it.
#include <cstdint>

namespace engine {

struct EngineContext;
struct ItemTreeNode;

inline constexpr int16_t kPasteSectionNumber = 29100;
inline constexpr int16_t kPasteSectionClass = 99;
// Entry numbers are item numbers.
inline constexpr int16_t kLastPasteEntry = 30000;

// The section "PASTE" at the workspace's root, or null when there is none.
ItemTreeNode* pasteSection(EngineContext* workspace);
// The highest entry number of the paste section, 0 when there is none. When
// it has reached 29100, a paste section copied into it (":PASTE:PASTE") is
// taken out first and the highest number read again; the entries stay.
int16_t pasteBufferTop(EngineContext* workspace);
// A new entry "P<number>" numbered `number` (1..30000) in the paste section
// (made when missing), replacing an entry of the same number; its section
// node, or null for a number outside the item numbers.
ItemTreeNode* newPasteEntry(EngineContext* workspace, int16_t number);
// Entry `number` of the paste section (0: the highest), or null.
ItemTreeNode* getPasteEntry(EngineContext* workspace, int16_t number);
// Frees the paste section with everything in it.
void freePasteSection(EngineContext* workspace);

}  // namespace engine
