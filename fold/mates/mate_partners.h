#pragma once
// The partners of mates of several parts, and the numbering that ties mates
// together across designs.
//
// A mate of several parts (a part used several times, each copy taking one
// slot) has partCount slots (1-based, Mate::partnerSlots): the first
// ownSideCount are its own side (mates of its kind and side, the mate in
// its own slot, its part number, among them), the others the partner side. Two-part mates
// (kinds 1 to 3) count as two slots with one on each side. Every mate of a
// connection has a number in the scene (mateNumber) and lists the numbers of
// its slot partners (partnerNumbers); a stored design brings the numbers in
// its mates' parameter texts, which connectMatesFromTexts reads back.
//
// A parameter text is a row of words. The first gives up to six numbers
// separated by any non-digit: part count (2 to 12), part number (0 to 6),
// then the M (side), S (group number), I (stack position) and O (the value
// after the stack position) values; a text whose part count or part number
// lies outside those ranges sets up nothing. Each further word belongs to
// the next design of the scene that shares the mate's master: the mate
// number, then numbers each preceded by a letter: "A" or "," adds a
// partner number (those beyond the part count are dropped), "B" marks the
// mate applied and adds one, "M", "S", "I" and "O" set that value
// (12A7B9M2).
//
// Nothing here owns memory except what connectMatesFromTexts frees: the
// parameter texts it has read.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;

// Results of connectMultiPartMate.
inline constexpr int32_t kPartsClusterMismatch = 0;
inline constexpr int32_t kPartsConnected = 1;
inline constexpr int32_t kPartsNoPartner = 3;
inline constexpr int32_t kPartsTooFew = 7;
inline constexpr int32_t kPartsConflict = 8;
inline constexpr int32_t kPartsWrongShape = 9;

// Whether a mate of kind `other` is a partner for a mate of kind `kind`:
// 1 and 2 pair with 3, 3 with 1 or 2, 4 with 6, 5 with 5, 8 with 10.
[[nodiscard]] bool isPartnerKind(int16_t kind, int16_t other);

// Fills the mate's slots from its partner numbers among the mates of the
// designs from `first` on (null: the scene's designs). Returns the part
// count below 2; 0 when the slots were cleared because the mate has no
// number, too few partner numbers or a part number outside its part count;
// else partCount - 1 (the slots are cleared again when partners are missing
// or two claim one slot). Slots already all filled are kept.
int32_t fillMatePartnerSlots(engine::EngineContext* workspace, Mate* mate, SceneDesign* first);

// Connects the mate of several parts to the mates of the same name found
// from `first` on (null: the scene's designs); while the mate tool picks a
// cluster (the scene's pending pick) the mates stacked at the mate's anchor
// and at its partner's fill the two sides instead, which must add up to the
// part count (else kPartsClusterMismatch); mode 3 is mate all, which
// accepts a conflict. With `apply` every slot mate is marked applied.
// Returns one of the kParts codes.
[[nodiscard]] int32_t connectMultiPartMate(engine::EngineContext* workspace, SceneDesign* first, Mate* mate,
                                           int32_t mode, bool apply);

// Makes a lone pair into two slots, gives the mate and its slot partners
// numbers (one above the highest in the scene) and refills every slot
// mate's partner-number list.
void numberMatePartners(engine::EngineContext* workspace, Mate* mate);
// The mate's partner-number list from its slots (0 for an empty one).
void listPartnerNumbers(Mate* mate);

// Kinds above 3: both mate frames rebuilt; else the placement of b's chain
// onto a's when the chains match (mirrored unless exactly one side is 2),
// kept in a and its inverse in b.
void linkMateTransforms(Mate* a, Mate* b);

// The values of a parameter text's first word. The second value is the
// part number (the own slot) of the base mate the text was written from;
// the mates keep their kinds, by which copies are matched.
struct MatePartsHeader {
  int16_t partCount = 0;
  int16_t partNumber = 0;
  int16_t side = 0;
  int16_t groupNumber = 0;
  int16_t stackPosition = 0;
  int16_t stackValue = 0;
};
// Reads the first word; false when it is missing or its part count (2 to
// 12) or part number (up to 6) lies outside the range.
[[nodiscard]] bool readMatePartsHeader(const char* text, MatePartsHeader* header);

// Moves the designs hanging on each mate of the array so that their mates
// meet: the mates connected to its design are taken off the array with
// their partners and each one's design is aligned to it.
void refoldMatedDesigns(engine::EngineContext* workspace, Mate** mates, int32_t count);

// Sets up the mates of every master design's copies from the parameter texts
// of its mates, frees the texts and returns the number of mates set up.
int32_t connectMatesFromTexts(engine::EngineContext* workspace);

}  // namespace fold
