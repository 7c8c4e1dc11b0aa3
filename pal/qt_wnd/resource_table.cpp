/*
 * Keeps one table of resources by id for the whole process and fills it from the resource chain.
 * Modules are added with emplace, so the first one to bring an id wins, the program before its
 * libraries. Lookups read the same table and fail for ids not yet added.
 */
#include "pal/qt_wnd/resource_table.h"

#include "pal/resources/resource_chain.h"

namespace pal {

ResourceTable& resourceTable() {
  static ResourceTable table;
  return table;
}

namespace {

// Recurses into popup nodes; a node without children gets an empty popup, which marks a plain
// item.
std::vector<MenuItemTemplate> menuFrom(const std::vector<res::MenuNode>& nodes) {
  std::vector<MenuItemTemplate> out;
  for (const auto& n : nodes) {
    MenuItemTemplate item;
    item.text = n.text;
    item.id = n.id;
    item.separator = n.separator;
    item.popup = menuFrom(n.popup);
    out.push_back(std::move(item));
  }
  return out;
}

void addModule(ResourceTable& table, const res::ResourceModule& m) {
  for (const auto& [id, text] : m.strings) table.strings.emplace(id, text);
  for (const auto& [id, menu] : m.menus) table.menus.emplace(id, menuFrom(menu));
  for (const auto& [id, entries] : m.accelerators) {
    std::vector<ACCEL> accel;
    for (const auto& e : entries) {
      ACCEL a;
      // Bits other than these four are dropped before the value is narrowed to a byte.
      a.fVirt = static_cast<BYTE>(e.flags & (FVIRTKEY | FSHIFT | FCONTROL | FALT));
      a.key = e.key;
      a.cmd = e.cmd;
      accel.push_back(a);
    }
    table.accelerators.emplace(id, std::move(accel));
  }
  for (const auto& [id, bar] : m.toolbars) table.toolbars.emplace(id, std::vector<UINT>(bar.items.begin(), bar.items.end()));
}

}  // namespace

void loadResourceTableFromChain() {
  auto& chain = res::resourceChain();
  addModule(resourceTable(), chain.program);
  for (const auto& lib : chain.libraries) addModule(resourceTable(), *lib);
}

// On a miss, text keeps what it held.
bool LoadStringResource(UINT nID, std::string& text) {
  auto& strings = resourceTable().strings;
  auto it = strings.find(nID);
  if (it == strings.end()) return false;
  text = it->second;
  return true;
}

}  // namespace pal
