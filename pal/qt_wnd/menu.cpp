/*
 * Implements menus as trees of MenuData and accelerators as tables of keys, both known to callers
 * by handles that are really object addresses. Root menus live in one owning map and popups belong
 * to their parent item, so a handle is checked by searching those trees before it is read. CMenu
 * is a thin holder of such a handle that may or may not own it. Accelerator handles are checked
 * against a set of live tables, and a matching key message becomes a WM_COMMAND sent to the
 * window.
 */
#include "pal/qt_wnd/menu.h"

#include <algorithm>
#include <map>
#include <set>

#include "pal/qt_wnd/menu_cmd_ui.h"
#include "pal/qt_wnd/menu_data.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/qt_wnd/wnd.h"

namespace pal {

namespace {

// Top-level trees owned here; popups are reachable as long as their tree lives.
std::map<MenuData*, std::unique_ptr<MenuData>>& ownedMenus() {
  static std::map<MenuData*, std::unique_ptr<MenuData>> menus;
  return menus;
}

// Compares addresses only and never reads through wanted, so a stale or foreign pointer can be
// tested.
bool contains(MenuData* tree, MenuData* wanted) {
  if (tree == wanted) return true;
  for (auto& item : tree->items) {
    if (item.popup && contains(item.popup.get(), wanted)) return true;
  }
  return false;
}

// Non-owning wrappers handed out by CMenu::FromHandle.
std::map<HMENU, std::unique_ptr<CMenu>>& wrappers() {
  static std::map<HMENU, std::unique_ptr<CMenu>> w;
  return w;
}

// A separator wins over a popup, and an entry with an empty popup list becomes an ordinary item.
void buildFromTemplate(MenuData& menu, const std::vector<MenuItemTemplate>& items) {
  for (const auto& t : items) {
    MenuData::Item item;
    item.text = t.text;
    item.id = t.id;
    if (t.separator) {
      item.flags = MF_SEPARATOR;
    } else if (!t.popup.empty()) {
      item.flags = MF_POPUP;
      item.popup = std::make_unique<MenuData>();
      buildFromTemplate(*item.popup, t.popup);
    }
    menu.items.push_back(std::move(item));
  }
}

// By position, only this menu's own items are considered. By command, the search goes depth first
// through the popups and skips popup and separator entries themselves, so their ids never match.
MenuData::Item* findItem(MenuData* menu, UINT nPos, UINT nFlags) {
  if (menu == nullptr) return nullptr;
  if (nFlags & MF_BYPOSITION) return nPos < menu->items.size() ? &menu->items[nPos] : nullptr;
  for (auto& item : menu->items) {
    if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == nPos) return &item;
    if (item.popup) {
      if (auto* found = findItem(item.popup.get(), nPos, nFlags)) return found;
    }
  }
  return nullptr;
}

}  // namespace

// Returns the data only if the handle is a root or popup of a live tree; the other functions rely
// on this instead of trusting the pointer.
MenuData* menuData(HMENU h) {
  auto* data = reinterpret_cast<MenuData*>(h);
  if (data == nullptr) return nullptr;
  for (auto& [key, tree] : ownedMenus()) {
    if (contains(tree.get(), data)) return data;
  }
  return nullptr;
}

// The map takes ownership and the object's address becomes the handle, so the MenuData must never
// be relocated while the handle is in use.
HMENU newMenuHandle(std::unique_ptr<MenuData> data) {
  MenuData* raw = data.get();
  ownedMenus().emplace(raw, std::move(data));
  return reinterpret_cast<HMENU>(raw);
}

void freeMenuHandle(HMENU h) {
  auto* data = reinterpret_cast<MenuData*>(h);
  auto it = ownedMenus().find(data);
  // Only roots can be freed. A popup that has moved into another menu is no longer in the map, so
  // the CMenu that created it frees nothing when it is destroyed.
  if (it == ownedMenus().end()) return;
  // Drop wrappers of every menu of the tree.
  for (auto w = wrappers().begin(); w != wrappers().end();) {
    if (contains(data, reinterpret_cast<MenuData*>(w->first))) {
      // Cleared first, so the wrapper's destructor finds no handle to free.
      w->second->m_hMenu = nullptr;
      w = wrappers().erase(w);
    } else {
      ++w;
    }
  }
  // Comes last because the wrapper loop above still walks the tree through data.
  ownedMenus().erase(it);
}

HMENU popupHandle(MenuData* popup) { return reinterpret_cast<HMENU>(popup); }

namespace {
std::unique_ptr<MenuData> copyTree(const MenuData& source) {
  auto copy = std::make_unique<MenuData>();
  for (const MenuData::Item& item : source.items) {
    MenuData::Item made;
    made.id = item.id;
    made.flags = item.flags;
    made.text = item.text;
    // Popups are uniquely owned, so each level is copied; the result shares nothing with the
    // source.
    if (item.popup) made.popup = copyTree(*item.popup);
    copy->items.push_back(std::move(made));
  }
  return copy;
}
}  // namespace

HMENU copyMenuHandle(HMENU source) {
  const MenuData* data = menuData(source);
  return data != nullptr ? newMenuHandle(copyTree(*data)) : nullptr;
}

CMenu::~CMenu() {
  if (owned_ && m_hMenu != nullptr) freeMenuHandle(m_hMenu);
}

// Compares pointers only: m_pOther is never read through unless it is one of
// the wrappers the framework's menu update hands out.
CMenu* MenuOfCmdUI(const CCmdUI& ui) {
  if (ui.m_pOther == nullptr) return nullptr;
  for (auto& [handle, wrapper] : wrappers()) {
    if (wrapper.get() == ui.m_pOther && menuData(handle) != nullptr) return wrapper.get();
  }
  return nullptr;
}

// Repeated calls with the same live handle return the same object. It belongs to the wrapper map,
// so callers must not delete it, and it goes away when the tree is freed.
CMenu* CMenu::FromHandle(HMENU h) {
  if (menuData(h) == nullptr) return nullptr;
  auto& w = wrappers()[h];
  if (!w) {
    w = std::make_unique<CMenu>();
    w->m_hMenu = h;
  }
  return w.get();
}

BOOL CMenu::CreateMenu() {
  // Lets go of a menu held before, so creating twice doesn't leave the first tree behind.
  DestroyMenu();
  m_hMenu = newMenuHandle(std::make_unique<MenuData>());
  owned_ = true;
  return TRUE;
}

BOOL CMenu::CreatePopupMenu() { return CreateMenu(); }

BOOL CMenu::LoadMenu(UINT nIDResource) {
  auto& menus = resourceTable().menus;
  auto it = menus.find(nIDResource);
  // Checked before CreateMenu, so a failed load leaves the current menu as it was.
  if (it == menus.end()) return FALSE;
  CreateMenu();
  buildFromTemplate(*menuData(m_hMenu), it->second);
  return TRUE;
}

BOOL CMenu::Attach(HMENU h) {
  if (menuData(h) == nullptr) return FALSE;
  DestroyMenu();
  m_hMenu = h;
  // Only a root is taken over; a popup's tree stays with its parent menu, and this object merely
  // refers to it.
  owned_ = ownedMenus().count(reinterpret_cast<MenuData*>(h)) != 0;
  return TRUE;
}

// The tree stays alive in the owning map, and the caller becomes responsible for freeing it or
// attaching it elsewhere.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  m_hMenu = nullptr;
  owned_ = false;
  return h;
}

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  if (owned_) freeMenuHandle(m_hMenu);
  m_hMenu = nullptr;
  owned_ = false;
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const std::string& text) {
  // Without a valid menu the count is -1, which becomes a huge position, but InsertMenu then fails
  // on the same handle.
  return InsertMenu(static_cast<UINT>(GetMenuItemCount()), nFlags | MF_BYPOSITION, nIDNewItem, text);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const std::string& text) {
  MenuData* menu = menuData(m_hMenu);
  if (menu == nullptr) return FALSE;
  size_t at = menu->items.size();
  if (nFlags & MF_BYPOSITION) {
    // A position beyond the end is clamped: 9 in a menu of 3 items appends at index 3.
    at = std::min<size_t>(nPosition, menu->items.size());
  } else {
    for (size_t i = 0; i < menu->items.size(); ++i) {
      if (menu->items[i].id == nPosition) at = i;
    }
  }
  MenuData::Item item;
  // Only state and kind bits are stored; MF_BYPOSITION describes the call, not the item.
  item.flags = nFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
  item.text = text;
  if (nFlags & MF_POPUP) {
    // The popup's tree moves into this menu.
    auto* popup = reinterpret_cast<MenuData*>(nIDNewItem);
    auto it = ownedMenus().find(popup);
    // Only a root menu can be moved in. A handle that is already a popup, or is unknown, fails
    // before this menu is changed.
    if (it == ownedMenus().end()) return FALSE;
    // Moving the unique_ptr keeps the object's address, so the popup's handle stays valid under
    // its new parent.
    item.popup = std::move(it->second);
    ownedMenus().erase(it);
    if (auto w = wrappers().find(reinterpret_cast<HMENU>(popup)); w != wrappers().end()) {
      // keep wrapper valid: it now names a popup of this tree
    }
  } else {
    item.id = static_cast<UINT>(nIDNewItem);
  }
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const std::string& text) {
  MenuData::Item* item = findItem(menuData(m_hMenu), nPosition, nFlags);
  if (item == nullptr) return FALSE;
  if (nFlags & MF_POPUP) {
    auto* popup = reinterpret_cast<MenuData*>(nIDNewItem);
    auto it = ownedMenus().find(popup);
    if (it == ownedMenus().end()) return FALSE;
    // Replaces a popup the item had before, destroying that older tree.
    item->popup = std::move(it->second);
    ownedMenus().erase(it);
    item->id = 0;
  } else {
    item->popup.reset();
    item->id = static_cast<UINT>(nIDNewItem);
  }
  item->flags = nFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
  item->text = text;
  return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
  MenuData* menu = menuData(m_hMenu);
  if (menu == nullptr) return FALSE;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    bool match = (nFlags & MF_BYPOSITION) ? i == nPosition : menu->items[i].id == nPosition;
    if (match) {
      menu->items.erase(menu->items.begin() + static_cast<std::ptrdiff_t>(i));
      return TRUE;
    }
  }
  return FALSE;
}

// nEnable carries both the lookup mode and the new state: MF_BYPOSITION | MF_GRAYED with 2 grays
// the third item. Answers the previous state bits, or -1 when no item is found.
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  MenuData::Item* item = findItem(menuData(m_hMenu), nIDEnableItem, nEnable);
  if (item == nullptr) return static_cast<UINT>(-1);
  UINT old = item->flags & (MF_GRAYED | MF_DISABLED);
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
  return old;
}

// Works like EnableMenuItem, but touches only the check bit.
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
  MenuData::Item* item = findItem(menuData(m_hMenu), nIDCheckItem, nCheck);
  if (item == nullptr) return static_cast<UINT>(-1);
  UINT old = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
  return old;
}

int CMenu::GetMenuItemCount() const {
  MenuData* menu = menuData(m_hMenu);
  return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const {
  MenuData* menu = menuData(m_hMenu);
  if (menu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return 0;
  const auto& item = menu->items[static_cast<size_t>(nPos)];
  // A popup has no command id, which is reported as -1; a separator or a bad position gives 0.
  if (item.flags & MF_POPUP) return static_cast<UINT>(-1);
  if (item.flags & MF_SEPARATOR) return 0;
  return item.id;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
  MenuData::Item* item = findItem(menuData(m_hMenu), nID, nFlags);
  return item ? item->flags : static_cast<UINT>(-1);
}

int CMenu::GetMenuString(UINT nIDItem, std::string& text, UINT nFlags) const {
  MenuData::Item* item = findItem(menuData(m_hMenu), nIDItem, nFlags);
  text = item ? item->text : std::string();
  return static_cast<int>(text.size());
}

CMenu* CMenu::GetSubMenu(int nPos) const {
  MenuData* menu = menuData(m_hMenu);
  if (menu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return nullptr;
  auto& item = menu->items[static_cast<size_t>(nPos)];
  return item.popup ? FromHandle(popupHandle(item.popup.get())) : nullptr;
}

// ---- accelerators ----

namespace {
struct AccelTable {
  std::vector<ACCEL> entries;
};
// Tables loaded from resources stay for the life of the process, as
// resource accelerators do; the set frees what is left when the process ends.
struct AccelTableSet : std::set<AccelTable*> {
  ~AccelTableSet() {
    for (AccelTable* table : *this) delete table;
  }
};
// The set of live tables, used to tell whether a handle may be dereferenced.
std::set<AccelTable*>& accelTables() {
  static AccelTableSet tables;
  return tables;
}
std::map<UINT, HACCEL>& loadedAccelerators() {
  static std::map<UINT, HACCEL> loaded;
  return loaded;
}
}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  // The entries are copied, so the caller's array may go away afterwards. A negative count makes
  // an empty table.
  auto* table = new AccelTable{std::vector<ACCEL>(entries, entries + std::max(count, 0))};
  accelTables().insert(table);
  return reinterpret_cast<HACCEL>(table);
}

BOOL DestroyAcceleratorTable(HACCEL h) {
  auto* table = reinterpret_cast<AccelTable*>(h);
  if (accelTables().erase(table) == 0) return FALSE;
  // Forgets the cached handle as well; otherwise LoadAccelerators would return a deleted table for
  // that resource.
  for (auto it = loadedAccelerators().begin(); it != loadedAccelerators().end(); ++it) {
    if (it->second == h) {
      loadedAccelerators().erase(it);
      break;
    }
  }
  delete table;
  return TRUE;
}

namespace {

// The name of a virtual key as shortcuts show it; empty for keys without one.
std::string virtualKeyName(WORD key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  // F1 to F24: 0x70 - 0x6F gives 1 and 0x87 - 0x6F gives 24.
  if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x6F);
  static const std::pair<WORD, const char*> kNames[] = {
      {0x08, "Backspace"}, {0x09, "Tab"},    {0x0D, "Enter"},   {0x1B, "Esc"},   {0x20, "Space"},
      {0x21, "Page Up"},   {0x22, "Page Down"}, {0x23, "End"}, {0x24, "Home"},  {0x25, "Left"},
      {0x26, "Up"},        {0x27, "Right"},  {0x28, "Down"},    {0x2D, "Insert"}, {0x2E, "Delete"},
      {0x6B, "Num +"},     {0x6D, "Num -"},  {0xBB, "+"},       {0xBD, "-"}};
  for (const auto& [code, name] : kNames)
    if (code == key) return name;
  return {};
}

}  // namespace

// Reads the resource table directly, so the accelerators need not be loaded. The first entry for
// the command whose key has a name decides the text, such as "Ctrl+Shift+S".
std::string GetAcceleratorText(UINT tableId, UINT commandId) {
  const auto& tables = resourceTable().accelerators;
  const auto table = tables.find(tableId);
  if (table == tables.end()) return {};
  for (const ACCEL& entry : table->second) {
    if (entry.cmd != commandId) continue;
    std::string key = (entry.fVirt & FVIRTKEY) ? virtualKeyName(entry.key)
                                                : std::string(1, static_cast<char>(entry.key & 0xFF));
    if (key.empty()) continue;
    std::string text;
    if (entry.fVirt & FCONTROL) text += "Ctrl+";
    if (entry.fVirt & FSHIFT) text += "Shift+";
    if (entry.fVirt & FALT) text += "Alt+";
    return text + key;
  }
  return {};
}

// The handle is cached by resource id, so repeated loads share one table until it is destroyed.
HACCEL LoadAccelerators(UINT nIDResource) {
  auto& loaded = loadedAccelerators();
  if (auto it = loaded.find(nIDResource); it != loaded.end()) return it->second;
  auto& resources = resourceTable().accelerators;
  auto it = resources.find(nIDResource);
  if (it == resources.end()) return nullptr;
  HACCEL h = CreateAcceleratorTable(it->second.data(), static_cast<int>(it->second.size()));
  loaded.emplace(nIDResource, h);
  return h;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg) {
  auto* table = reinterpret_cast<AccelTable*>(hAccTable);
  // The handle is looked up before it is read, so a null or destroyed table simply translates
  // nothing.
  if (accelTables().count(table) == 0 || lpMsg == nullptr) return 0;
  bool keyDown = lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN;
  bool isChar = lpMsg->message == WM_CHAR;
  if (!keyDown && !isChar) return 0;
  BYTE mods = 0;
  if (GetKeyState(static_cast<int>(VK_SHIFT)) < 0) mods |= FSHIFT;
  if (GetKeyState(static_cast<int>(VK_CONTROL)) < 0) mods |= FCONTROL;
  if (GetKeyState(static_cast<int>(VK_MENU)) < 0) mods |= FALT;
  for (const ACCEL& a : table->entries) {
    bool match = false;
    if (a.fVirt & FVIRTKEY) {
      // The modifiers must match exactly, so an entry for Ctrl+S ignores Ctrl+Shift+S.
      match = keyDown && a.key == lpMsg->wParam && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == mods;
    } else {
      // Only Alt is compared here, since Shift and Control have already shaped the character
      // itself.
      match = isChar && a.key == lpMsg->wParam && ((a.fVirt & FALT) != 0) == ((mods & FALT) != 0);
    }
    if (match) {
      // The high word 1 marks the command as coming from an accelerator. The send is synchronous
      // and its handler may destroy this table, so the function returns at once without touching
      // the entries again.
      SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
      return 1;
    }
  }
  return 0;
}

}  // namespace pal
