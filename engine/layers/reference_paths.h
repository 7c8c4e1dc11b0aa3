#pragma once
// Part numbers, layers and groups named by section paths and item
// references of a canvas.
//
// A canvas part n keeps its items in the sub-section "P<n>" of each layer's
// user section: layer 0's user section is ":S:U" (its design section
// ":S:D"), layer k's is ":O<k>". Item 1 of group U1 of part 3 on layer 0 is
// the item reference (:S:U:P3:U1,1); the same group on layer 2 is :O2:P3:U1.
// An item reference is "(" path "," ranges ")", each range a number or a..b.
//
// Nothing here reports an error: a text that does not have these forms
// gives 0 (or -1 where said).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EngineContext;
struct SectionCursor;

// The longest part field ("P" and its number) a path can hold.
inline constexpr size_t kPartFieldLimit = 6;
// The most ranges one item reference holds.
inline constexpr size_t kItemRangeLimit = 300;

// The part a section path names. prefixLength gets the length of the
// layer's user-section path with its ":" separator, fieldLength the length
// of the part field ("P12" is 3). 0 for the design section ":S:D", for a
// path without a part field and for a field longer than six characters.
int parsePartRef(std::string_view text, int& prefixLength, int& fieldLength);

// The layer number of a section path: the number after its first two
// characters, 0 for ":S..." or when no number follows.
int layerOfPath(std::string_view text);

// The group number U<m> after the part field of a path (":O2:P3:U4" gives
// 4); 0 without one or when the part number is not above 0.
int groupOfPath(std::string_view text);

// The whole number of a section name after its first character: the name
// ends at its first blank, only its second to ninth characters count, and
// the number is the digit run from the first digit on ("A1B2" gives 1,
// "LAYER3" 3, "S" 0). 0 for an empty name or one beginning with a blank.
int sectionNameNumber(std::string_view name);

// The part shared by every cursor's section: -1 for an empty list or when
// two of them lie in different parts; 0 when all lie outside any part.
int commonPartOfList(const std::vector<SectionCursor>& list);

// The part of an item reference, with the section after the part field:
// (:S:U:P5:U1,1) gives 5, group 1 and rest "U1". 0 when the reference names
// no part.
int partOfItemRef(std::string_view reference, int16_t& groupNumber, std::string& rest);

// The item ranges of a reference, in their order: (:S:U:P3:U1,1,4..7) gives
// lower bounds 1, 4 and upper bounds 1, 7. A range holding ".." after its
// first character is a..b, anything else one number (a number that cannot
// be read is 0, so "..5" is 0..0). At most kItemRangeLimit ranges are taken;
// the ones after them are left out.
struct ItemRanges {
  std::vector<int> lower;
  std::vector<int> upper;
  size_t count() const { return lower.size(); }
};
// The first lower bound (0 without ranges).
int parseItemRanges(std::string_view reference, ItemRanges& ranges);

// The section path of an item reference: its text between the first
// character and the last "," (from the third character on); empty for a
// text of fewer than three characters or without such a ",".
std::string pathOfItemRef(std::string_view reference);

// The full path of the sub-section that an item reference names as its
// item: the section of the reference's path, from the root, and in it the
// section numbered by the number after the last ","; empty when either is
// missing.
std::string sectionPathOfItemRef(EngineContext* workspace, std::string_view reference);

// The item number (hundredths) for a new top-level section of the class:
// 1.00 above the last top-level number up to 290.00 (1.00 when that is not
// above 0.90); for the layer classes 12 and 17, 1.00 above the last
// top-level section of class 12 or 17 (1.00 without one).
int newRootSectionNumber(EngineContext* workspace, int sectionClass);

}  // namespace engine
