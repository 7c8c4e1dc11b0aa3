#pragma once
// The attribute record of one item that the category ranges of an ItemFilter
// are matched against, and the category match itself.
//
// User line types (41..79) are matched through the workspace's line-type
// table. Bend types are not present yet: no item has a bend.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"

namespace engine {

struct ItemAttributes {
  int32_t kind = 0;
  int16_t type = 0;
  int16_t lineType = 0;
  int16_t subtype = 0;
  float size = 0.0f;
  float angle = 0.0f;
  float slant = 0.0f;
  float length = 0.0f;
  float pointage = 0.0f;  // a stored 255 is 1.5
  float bend = 0.0f;
  int16_t bridges = 0;
  float bridgeWidth = 0.0f;
  float nickWidth = 0.0f;
  float radius = 0.0f;
  float value = 0.0f;
  int16_t sectionClass = 0;
  float startAngle = 0.0f;
  float endAngle = 0.0f;
  std::array<char, kSectionNameLength> name{};
  std::string fileName;
};

// Fills the record from the item by its kind (kinds above 13 set the kind).
void itemFilterAttributes(const Item* item, ItemAttributes* out);
// Whether the categories that apply to the item's kind hold in the filter's
// first list, visited in list order; a category that does not apply is passed
// over for SECTION items, for CLAsses and 35..44, and when the filter names
// kinds; otherwise it fails the item.
bool itemMatchesCategories(EngineContext* workspace, const ItemAttributes& attributes,
                           const ItemFilter* filter);
// Whether the category applies to items of the kind.
bool categoryAppliesToKind(int32_t category, int32_t kind);
// The abbreviation rule of name lists: the word (any case) matches an entry of
// the blank-separated list when it equals the entry's first letters and the
// entry does not go on with an upper-case letter.
bool wordInNameList(const char* list, const std::string& word);
// Whether an angle lies in the cyclic range low..high (radians, 1e-5 slack).
bool angleInRange(float value, float low, float high);

// END fails, then the kind test, the graphics rule (classMode 1 with every
// kind accepted passes SECTION items only) and the categories of the first
// list. The workspace (may be null) resolves user line types.
bool itemPassesFilter(EngineContext* workspace, const ItemFilter* filter, const Item* item);

}  // namespace engine
