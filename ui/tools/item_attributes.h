#pragma once
// The die-making attributes of a line or arc as the measure tool shows them:
// its line type, its pointage (rule thickness), its subtype with the
// subtype's name from the subtype catalogs, the widths of its bridges and
// nicks, and, on crease-like rules, the nicks at its ends that are crease
// cutbacks. Texts only: the result box and the attributes dialog
// (result_box.h) show them.
#include <cstdint>
#include <string>
#include <vector>

#include "defaults/subtype_catalog.h"
#include "engine/base/bridge_layout.h"

using defaults::CSubtypeCatalog;

// The texts of the attribute rows: three header rows and three lists, one
// text per row of the list.
struct ItemAttributeTexts {
  std::string type;
  std::string pointage;
  std::string subtype;
  std::vector<std::string> bridges;
  std::vector<std::string> nicks;
  std::vector<std::string> cutbacks;
};

// What is read off the item before its texts are built.
struct ItemAttributeValues {
  std::string typeName;    // the display name of the line type
  int16_t pointage = 0;    // 255 stands for 1.5 points
  uint8_t subtype = 0;
  float length = 0.0f;     // the stored length of the line or arc
  bool creaseRule = false; // its base line type is a reserved crease-like type
  float unitFactor = 1.0f; // of the view
};

// A width in the current number format: divided by 25.4 when the unit factor
// exceeds 1 by more than 0.005.
std::string FormatAttributeWidth(float width, float unitFactor);
// "1.5" for pointage 255, else the whole points.
std::string FormatPointageText(int16_t pointage);
// The number alone without a name, else the number, three blanks and the name.
std::string FormatSubtypeText(int subtype, const std::string& name);
// The name from the first item of the user catalog, else from the first item
// of the shared catalog (either may be null); empty when neither names it.
std::string LookupSubtypeName(const CSubtypeCatalog* user, const CSubtypeCatalog* shared, int subtype);

// One text per bridge width group ("<width>    x<count>", the count empty for
// a group of one).
std::vector<std::string> BuildBridgeList(const engine::BridgeLayout& layout, float unitFactor);
// The nick list and, on a crease-like rule, the crease cutbacks.
void BuildNickLists(const engine::BridgeLayout& layout, float length, bool creaseRule, float unitFactor,
                    std::vector<std::string>& nicks, std::vector<std::string>& cutbacks);

// All attribute texts of an item.
ItemAttributeTexts BuildItemAttributeTexts(const ItemAttributeValues& values, const engine::BridgeLayout& layout,
                                           const CSubtypeCatalog* user, const CSubtypeCatalog* shared);
