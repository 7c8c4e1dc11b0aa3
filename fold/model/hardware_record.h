#pragma once
// The hardware record a section of class 907 of a design holds (clips,
// hooks, handles, shelf supports): its name, texts, outline and file
// entries, as the hardware placed on a design (fold/hardware/
// hardware_records.h) and the mates made from mate sections
// (fold/faces/section_mates.h) read it.
#include <array>
#include <cstdint>
#include <string>

namespace engine {
struct ItemTreeNode;
struct TextItem;
}  // namespace engine

namespace fold {

struct HardwareRecord {
  std::string name;
  int16_t textLineType = 0;
  float textHeight = 0.0f;
  int16_t nameNumber = 1;
  int16_t sideNumber = 0;
  int16_t nameVisible = 0;
  int16_t sideVisible = 0;
  float lineValue = 0.0f;
  int16_t outlineNumber = 0;
  int32_t widthNumber = 0;
  std::string fileName;
  std::string labelText;  // the TEXTA text, read for NAME number 100
  std::string proxyName;
  std::string secondText;
  // 5 x (T1 . V) and T2 . V: V the HWFNAME line, T1 and T2 the start
  // tangents of the first two outline items.
  std::array<float, 2> lineValues{};
  int32_t paramNumber = 0;
  std::string paramText;
};

// Fills the record from the section (every field cleared first); 1 when the
// section holds a complete record with its "TEXTA" entry, else 0 with the
// fields read so far kept.
[[nodiscard]] int readHardwareRecord(engine::ItemTreeNode* section, HardwareRecord* record);

// The text item at 1.00 of the "PARAM" entry at 6.00 (null when there is
// none or it is not a text); *node gets the PARAM entry when given.
engine::TextItem* getHardwareParamText(engine::ItemTreeNode* section, engine::ItemTreeNode** node);

}  // namespace fold
