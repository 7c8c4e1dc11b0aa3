#pragma once
// The user's keyboard shortcuts in the defaults: the folder "Shortcuts" with
// one table per kind of document ("Design Shortcuts" for designs and
// canvases, "Mfg Shortcuts", "3D Shortcuts"). Each item of a table names a
// command by its id ("CommandID"), or by its own name when the id is 0, and
// holds the accelerator flags ("VirtKey", the low 8 bits: virtual key,
// Shift, Ctrl, Alt) and the key code ("ShortCut", the low 16 bits).
#include <cstdint>
#include <memory>

#include "defaults/defaults_tree.h"

namespace defaults {

inline constexpr std::int32_t kStrShortcuts = 24439;
inline constexpr std::int32_t kStrShortcutTable = 24529;
inline constexpr std::int32_t kStrDesignShortcuts = 22634;
inline constexpr std::int32_t kStrMfgShortcuts = 22635;
inline constexpr std::int32_t kStr3DShortcuts = 22636;

class CShortcutItem : public CTableData {
 public:
  CShortcutItem(CDefaultContainer* table, const WText& name);
  enum Row : size_t { kVirtKey, kShortCut, kCommandId };
};

class CShortcutTable : public CTableDefaults {
 public:
  explicit CShortcutTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Shortcut Table") : key; }
  virtual std::int32_t GetDisplayNameId() const { return kStrShortcutTable; }
  // A nested table is a plain shortcut table.
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;
  // The first item whose CommandID is the command, or whose CommandID is 0
  // and whose name is the name with its surrounding blanks trimmed: 0 with
  // its flags and key, else -1 with both 0.
  virtual std::int32_t FindShortcut(WText name, std::int32_t commandId, std::uint8_t& flags,
                                    std::uint16_t& key) const;
  // Deletes every item, last first.
  virtual void ClearShortcuts();
};

// The three tables of the folder: fixed names whatever their keys.
class CDesShortcutTable : public CShortcutTable {
 public:
  explicit CDesShortcutTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  std::int32_t GetDisplayNameId() const override { return kStrDesignShortcuts; }
};

class CMfgShortcutTable : public CShortcutTable {
 public:
  explicit CMfgShortcutTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  std::int32_t GetDisplayNameId() const override { return kStrMfgShortcuts; }
};

class C3DShortcutTable : public CShortcutTable {
 public:
  explicit C3DShortcutTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  std::int32_t GetDisplayNameId() const override { return kStr3DShortcuts; }
};

// The folder "Shortcuts" of the user defaults: the design, manufacturing
// and 3D tables, in that order.
class CShortcuts : public CDefaultSet {
 public:
  explicit CShortcuts(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Shortcuts") : key; }
};

// Loads a table built alone from the shared and then the user's defaults;
// false when the load fails (the table keeps what it holds).
[[nodiscard]] bool LoadShortcutTable(CShortcutTable& table);

}  // namespace defaults
