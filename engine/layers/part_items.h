#pragma once
// The item numbers that make up a part of a multi-part design. Item type i
// is described by the variables "TYPES.I<i>.ID" (the part number it stands
// for) and its overlay list "TYPES.I<i>.OV$" (the whole item numbers of the
// top-level sections that belong to it).
#include <cstdint>
#include <vector>

namespace engine {

struct EngineContext;
struct SectionCursor;

// The 1-based index of the first item type whose "TYPES.I<i>.ID" equals the
// part number; 0 when a missing variable comes first.
int partTypeIndex(EngineContext* workspace, int part);
// The item numbers (hundredths) of the sections of part p (1..799): the
// number of section "S" first (unless the interpreter's skip setting is on,
// or the workspace's parent is in mode 6), then the numbers its type's list
// gives; a token that is no number ends the list with the top-level section
// numbers. A part without type or list gives the top-level section numbers.
void partItemNumbers(EngineContext* workspace, int part, std::vector<int16_t>* out);
// Appends the numbers of the sections in the root numbered above 0.49 up to
// 251.00 (with classFlag only those of a class above 0); more than 100
// entries leave the list empty.
void collectTopSectionNumbers(EngineContext* workspace, bool classFlag, std::vector<int16_t>* numbers);
// True for part 0, when the top-level section holding the cursor's section
// is missing or has class 0, or when its number belongs to the part.
bool isNodeInPart(EngineContext* workspace, const SectionCursor& cursor, int part);

}  // namespace engine
