#pragma once
// The records of hardware placed on a design (clips, hooks, handles, shelf
// supports): a section of class 907 whose entries 1.00 to 7.00 are named
// sub-sections describing it, read into a HardwareRecord; and the mate
// name test that keeps hardware names unique in a scene.
//
// Entries (compared on the leading characters of the sub-section's name):
// 1.00 "L%d" the outline (longer than 0.05), 2.00 "W%x" a line, 3.00
// "NAME%d" the name text, 4.00 "SIDE%d", 5.00 "TEXTA" the label text, 6.00
// "HWFNAME" (file name, second text, a line) or "PARAM%d" (the parameter
// text), 7.00 "HWPROXY" the proxy design's name. 1.00, 3.00, 4.00 and 5.00
// must be there.
#include <array>
#include <cstdint>
#include <string>

namespace engine {
struct EngineContext;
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

// Whether a mate of any design of the workspace's scene has the name.
[[nodiscard]] bool isMateNameUsed(engine::EngineContext* workspace, const std::string& name);

// The first free names base + n (and base + (n + 1) when count > 1), n from
// 1: a name is taken when a hardware section of the design workspace bears
// it or, with checkMates, a mate of the scene has it. When the second is
// taken the search goes on after it.
void makeUniqueHardwareName(engine::EngineContext* sceneWorkspace, engine::EngineContext* designWorkspace,
                            bool checkMates, const std::string& base, int count, std::string* first,
                            std::string* second);

}  // namespace fold
