#include "defaults/shortcut_tables.h"

namespace defaults {

namespace {

constexpr std::int32_t kLabel = 22614;  // "Default"

bool isTrimmed(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f' || c == u'\v'; }

WText trimmed(const WText& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && isTrimmed(text[start])) ++start;
  while (end > start && isTrimmed(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::int32_t intOf(const CDefaultContainer& item, size_t row) {
  if (row >= item.children.size()) return 0;
  const auto* value = dynamic_cast<const CIntegerDefault*>(item.children[row].get());
  return value != nullptr ? value->GetInt() : 0;
}

// A kind's table: its fixed name and display name, in use, changed and loaded.
void fixKind(CShortcutTable& table, const char16_t* name, std::int32_t label) {
  table.key = name;
  table.labelId = label;
  table.displayName = LoadResourceWString(label);
  table.inUse = true;
  table.changed = true;
  table.loaded = true;
}

}  // namespace

CShortcutItem::CShortcutItem(CDefaultContainer* table, const WText& name) : CTableData(table, name) {
  Add<CIntegerDefault>(u"VirtKey", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"ShortCut", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"CommandID", 0, std::string{}, kLabel);
  displayName = name;
}

CShortcutTable::CShortcutTable(CDefaultContainer* parent, const WText& tableKey) : CTableDefaults(parent, tableKey) {
  labelId = kStrShortcutTable;
}

std::unique_ptr<CTableDefaults> CShortcutTable::CreateSubTable(const WText& name) {
  return std::make_unique<CShortcutTable>(this, name);
}

std::unique_ptr<CDefaultContainer> CShortcutTable::CreateItem(const WText& name) {
  return std::make_unique<CShortcutItem>(this, name);
}

std::int32_t CShortcutTable::FindShortcut(WText name, std::int32_t commandId, std::uint8_t& flags,
                                          std::uint16_t& key) const {
  flags = 0;
  key = 0;
  const WText wanted = trimmed(name);
  for (const auto& child : children) {
    const auto* item = dynamic_cast<const CShortcutItem*>(child.get());
    if (item == nullptr) continue;
    const std::int32_t id = intOf(*item, CShortcutItem::kCommandId);
    if (id == commandId || (id == 0 && item->GetName() == wanted)) {
      flags = static_cast<std::uint8_t>(intOf(*item, CShortcutItem::kVirtKey) & 0xFF);
      key = static_cast<std::uint16_t>(intOf(*item, CShortcutItem::kShortCut) & 0xFFFF);
      return 0;
    }
  }
  return -1;
}

void CShortcutTable::ClearShortcuts() {
  while (!children.empty()) children.pop_back();
}

CDesShortcutTable::CDesShortcutTable(CDefaultContainer* parent, const WText& key) : CShortcutTable(parent, key) {
  fixKind(*this, u"Design Shortcuts", kStrDesignShortcuts);
}

CMfgShortcutTable::CMfgShortcutTable(CDefaultContainer* parent, const WText& key) : CShortcutTable(parent, key) {
  fixKind(*this, u"Mfg Shortcuts", kStrMfgShortcuts);
}

C3DShortcutTable::C3DShortcutTable(CDefaultContainer* parent, const WText& key) : CShortcutTable(parent, key) {
  fixKind(*this, u"3D Shortcuts", kStr3DShortcuts);
}

CShortcuts::CShortcuts(CDefaultContainer* parent, const WText& key) : CDefaultSet(parent, key) {
  labelId = kStrShortcuts;
  Add<CDesShortcutTable>(u"Design Shortcuts");
  Add<CMfgShortcutTable>(u"Mfg Shortcuts");
  Add<C3DShortcutTable>(u"3D Shortcuts");
}

bool LoadShortcutTable(CShortcutTable& table) { return table.Load(kOriginSharedThenUser, 0) == kLoadDone; }

}  // namespace defaults
