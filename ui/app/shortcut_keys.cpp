/*
 * Turns the user's shortcut tables into accelerator tables and into readable key texts. For each
 * document kind a menu is loaded, its commands are walked depth first, and each is looked up in
 * the shortcut table by its shown text and id; those with a key become the entries of a
 * CAccelTable. The three tables sit in one static array, filled on the first request and shared
 * with callers. CollectMenuShortcuts makes the same walk to produce a display list instead, which
 * also holds the popups and the commands without a key.
 */
#include "ui/app/shortcut_keys.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "defaults/shortcut_tables.h"
#include "pal/qt_wnd/key_names.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"

namespace {

constexpr UINT kCtrlPrefix = 22197;
constexpr UINT kAltPrefix = 22198;
constexpr UINT kShiftPrefix = 22199;
constexpr UINT kSendPopup = 23897;
constexpr UINT kCanvasPopupTitle = 19760;
constexpr UINT kDesignMenu = 12678;
constexpr UINT kCanvasMenu = 152;
constexpr UINT k3DMenu = 12680;
constexpr UINT kMfgMenu = 12681;
constexpr UINT kCounterPlateTemplate = 12682;
constexpr int kKeyNameBuffer = 100;
constexpr int kIndentStep = 3;

// The values index the array in tables(); kKinds is its size and must stay last.
enum Kind : size_t { k3D, kDesign, kMfg, kKinds };

// A null pointer in the array means that the kind has not been built yet, which makes
// GetAccelTableForTemplate build.
std::array<std::shared_ptr<CAccelTable>, kKinds>& tables() {
  static std::array<std::shared_ptr<CAccelTable>, kKinds> kept;
  return kept;
}

// The cursor block and Insert and Delete: the extended keys.
bool isExtendedKey(std::uint16_t key) { return (key >= 0x21 && key <= 0x28) || key == 0x2D || key == 0x2E; }

std::string keyName(std::uint16_t key) {
  // GetKeyNameText expects the layout of a key message's lParam: the scan code from bit 16, the
  // extended flag in bit 24. Delete (0x2E, scan code 0x53) gives 0x00530000 and with the flag
  // 0x01530000; without it the name would be that of the numeric keypad's key.
  LONG lParam = static_cast<LONG>(pal::MapVirtualKeyW(key, pal::MAPVK_VK_TO_VSC) << 16);
  if (isExtendedKey(key)) lParam |= 1L << 24;
  char16_t buffer[kKeyNameBuffer];
  const int length = pal::GetKeyNameTextW(lParam, buffer, kKeyNameBuffer);
  // On failure the length is 0 and the result is empty, so the unfilled buffer is not read.
  return platform::wstringToUtf8(std::u16string(buffer, static_cast<size_t>(std::max(length, 0))));
}

// A menu item's text as the lists show it: before the tab, without ampersands.
std::string shownText(const std::string& text) { return textWithoutMnemonics(text.substr(0, text.find('\t'))); }

std::string itemText(CMenu& menu, int position) {
  std::string text;
  (void)menu.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
  return text;
}

// The commands of the menu and its popups, depth first.
template <class Visit>
void forEachCommand(CMenu& menu, Visit&& visit) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const UINT id = menu.GetMenuItemID(i);
    // Separators report the id 0.
    if (id == 0) continue;
    // GetMenuItemID gives -1 for an item that opens a popup, so such an item is descended into and
    // not visited itself.
    if (id == static_cast<UINT>(-1)) {
      if (CMenu* popup = menu.GetSubMenu(i)) forEachCommand(*popup, visit);
      continue;
    }
    visit(id, itemText(menu, i));
  }
}

std::unique_ptr<defaults::CShortcutTable> kindShortcutTable(Kind kind) {
  std::unique_ptr<defaults::CShortcutTable> table;
  switch (kind) {
    case k3D:
      table = std::make_unique<defaults::C3DShortcutTable>();
      break;
    case kDesign:
      table = std::make_unique<defaults::CDesShortcutTable>();
      break;
    default:
      table = std::make_unique<defaults::CMfgShortcutTable>();
      break;
  }
  // A table that cannot be loaded gives its kind no entries.
  if (!defaults::LoadShortcutTable(*table)) table->ClearShortcuts();
  return table;
}

void collect(CMenu& menu, const defaults::CShortcutTable& table, std::vector<CUiShortcutItem>& list, int indent) {
  const std::string send = LoadResourceString(kSendPopup);
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const UINT id = menu.GetMenuItemID(i);
    if (id == 0) continue;
    const std::string text = itemText(menu, i);
    if (id == static_cast<UINT>(-1)) {
      // Compared with the raw menu text, ampersands included; the popup's contents are left out
      // with it.
      if (text == send) continue;
      CUiShortcutItem item;
      item.menuText = textWithoutMnemonics(text);
      item.displayText = std::string(static_cast<size_t>(indent), ' ') + item.menuText;
      item.popup = 1;
      // The popup's entry goes in before its contents, so the list reads in menu order, with the
      // contents indented by 3 more blanks.
      list.push_back(item);
      if (CMenu* popup = menu.GetSubMenu(i)) collect(*popup, table, list, indent + kIndentStep);
      continue;
    }
    CUiShortcutItem item;
    item.menuText = shownText(text);
    item.displayText = std::string(static_cast<size_t>(indent), ' ') + item.menuText;
    const std::string prompt = LoadResourceString(id);
    item.prompt = prompt.substr(0, prompt.find('\n'));
    // The lookup's result is not examined: a command is listed with or without a shortcut, and key
    // 0 gives an empty key text.
    std::uint8_t flags = 0;
    std::uint16_t key = 0;
    (void)table.FindShortcut(platform::utf8ToWide(item.menuText.c_str()), static_cast<std::int32_t>(id), flags, key);
    item.flags = flags;
    item.key = key;
    item.keyText = FormatShortcutKeyText(flags, key);
    item.commandId = static_cast<std::int32_t>(id);
    list.push_back(item);
  }
}

}  // namespace

std::string FormatShortcutKeyText(std::uint16_t flags, std::uint16_t key) {
  // Without FVIRTKEY the key is a character code, which keyName() could not map to a scan code.
  if (key == 0 || !(flags & FVIRTKEY)) return {};
  std::string text;
  if (flags & FCONTROL) text += LoadResourceString(kCtrlPrefix);
  if (flags & FALT) text += LoadResourceString(kAltPrefix);
  if (flags & FSHIFT) text += LoadResourceString(kShiftPrefix);
  return text + keyName(key);
}

std::string FormatAccelKeyText(const ACCEL& entry) { return FormatShortcutKeyText(entry.fVirt, entry.key); }

CAccelTable::CAccelTable(std::vector<ACCEL> entries) : entries_(std::move(entries)) {}

// The handle belongs to this object alone. Copying is deleted, as a copy would destroy the same
// handle a second time.
CAccelTable::~CAccelTable() {
  if (handle_ != nullptr) (void)DestroyAcceleratorTable(handle_);
}

// The handle is created on first use and kept. Without entries it stays null, so callers must be
// ready for that.
HACCEL CAccelTable::Handle() {
  if (handle_ == nullptr && !entries_.empty())
    handle_ = CreateAcceleratorTable(entries_.data(), static_cast<int>(entries_.size()));
  return handle_;
}

bool MenuHasCommand(CMenu& menu, UINT commandId, const std::string& text, bool ignoreAmpersands) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const UINT id = menu.GetMenuItemID(i);
    if (id == static_cast<UINT>(-1)) {
      if (CMenu* popup = menu.GetSubMenu(i); popup != nullptr && MenuHasCommand(*popup, commandId, text, ignoreAmpersands))
        return true;
      continue;
    }
    // Commands with the right id but another text do not end the search. The id 0 never matches,
    // as separators carry it.
    if (id != commandId || id == 0) continue;
    const std::string own = itemText(menu, i);
    if (ignoreAmpersands ? textWithoutMnemonics(own) == textWithoutMnemonics(text) : own == text) return true;
  }
  return false;
}

void MergeCanvasMenuCommands(CMenu& canvasMenu, CMenu& designMenu, CMenu& popup) {
  // The commands of the design menu as they read, and those of the popup
  // without their ampersands (as MenuHasCommand compares them), gathered
  // once: a command of the canvas menu in neither goes into the popup.
  std::set<std::pair<UINT, std::string>> inDesign;
  // Both sets pair id and text, but with different text rules. If the design menu has "&Line" and
  // the canvas menu "Line" under one id, they count as different and the command is added; the
  // same pair between popup and canvas menu counts as equal.
  std::set<std::pair<UINT, std::string>> inPopup;
  forEachCommand(designMenu, [&](UINT id, const std::string& text) { inDesign.emplace(id, text); });
  forEachCommand(popup, [&](UINT id, const std::string& text) { inPopup.emplace(id, textWithoutMnemonics(text)); });
  forEachCommand(canvasMenu, [&](UINT id, const std::string& text) {
    // The insertion comes last in the condition and does two jobs: it tells whether the popup
    // lacks the command, and it records it, so a command occurring twice in the canvas menu is
    // appended once.
    if (text.empty() || inDesign.count({id, text}) != 0 || !inPopup.emplace(id, textWithoutMnemonics(text)).second)
      return;
    (void)popup.AppendMenu(MF_STRING, id, text);
  });
  // Detach() hands the popup to the design menu, which destroys it along with itself. The caller's
  // CMenu is left without a handle.
  if (popup.GetMenuItemCount() > 0)
    (void)designMenu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), LoadResourceString(kCanvasPopupTitle));
}

bool LoadKindMenu(UINT menuId, CMenu& menu) {
  if (!menu.LoadMenu(menuId)) return false;
  if (menuId != kDesignMenu) return true;
  CMenu canvas;
  CMenu popup;
  // When the canvas menu or the popup cannot be had, the design menu is still returned as loaded,
  // without the extra commands.
  if (canvas.LoadMenu(kCanvasMenu) && popup.CreatePopupMenu()) MergeCanvasMenuCommands(canvas, menu, popup);
  // A handle is left here only if the popup was not attached to the design menu, for instance
  // because it stayed empty.
  if (popup.m_hMenu != nullptr) (void)popup.DestroyMenu();
  if (canvas.m_hMenu != nullptr) (void)canvas.DestroyMenu();
  return true;
}

void CollectMenuShortcuts(CMenu& menu, const defaults::CShortcutTable& table, std::vector<CUiShortcutItem>& list) {
  collect(menu, table, list, 0);
}

std::vector<ACCEL> AccelEntriesOfMenu(CMenu& menu, const defaults::CShortcutTable& table) {
  std::vector<ACCEL> entries;
  forEachCommand(menu, [&](UINT id, const std::string& text) {
    std::uint8_t flags = 0;
    std::uint16_t key = 0;
    // A result of 0 from FindShortcut means found; an entry with key 0 counts as having no
    // shortcut.
    if (table.FindShortcut(platform::utf8ToWide(shownText(text).c_str()), static_cast<std::int32_t>(id), flags, key) != 0 ||
        key == 0)
      return;
    // The first menu item with a key decides for its command; later items with the same id are
    // passed over.
    if (std::any_of(entries.begin(), entries.end(), [id](const ACCEL& e) { return e.cmd == id; })) return;
    ACCEL entry;
    entry.fVirt = flags;
    entry.key = key;
    entry.cmd = static_cast<WORD>(id);
    entries.push_back(entry);
  });
  return entries;
}

void BuildAccelTables() {
  const std::pair<Kind, UINT> kinds[] = {{k3D, k3DMenu}, {kDesign, kDesignMenu}, {kMfg, kMfgMenu}};
  for (const auto& [kind, menuId] : kinds) {
    CMenu menu;
    std::vector<ACCEL> entries;
    if (LoadKindMenu(menuId, menu)) {
      entries = AccelEntriesOfMenu(menu, *kindShortcutTable(kind));
      (void)menu.DestroyMenu();
    }
    // A table is stored even when the menu failed to load. It is then empty but not null, so later
    // requests do not build again. After a rebuild, callers holding the earlier table keep it
    // alive.
    tables()[kind] = std::make_shared<CAccelTable>(std::move(entries));
  }
}

std::shared_ptr<CAccelTable> GetAccelTableForTemplate(UINT templateId) {
  // One absent kind is enough to build all three.
  if (std::any_of(tables().begin(), tables().end(), [](const auto& table) { return !table; })) BuildAccelTables();
  switch (templateId) {
    case kCanvasMenu:
    case kDesignMenu:
      return tables()[kDesign];
    case k3DMenu:
      return tables()[k3D];
    case kMfgMenu:
    case kCounterPlateTemplate:
      return tables()[kMfg];
    default:
      return nullptr;
  }
}

std::string GetCommandShortcutText(UINT templateId, UINT commandId) {
  const std::shared_ptr<CAccelTable> table = GetAccelTableForTemplate(templateId);
  if (!table) return {};
  for (const ACCEL& entry : table->Entries())
    if (entry.cmd == commandId) return FormatAccelKeyText(entry);
  return {};
}
