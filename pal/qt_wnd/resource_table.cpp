#include "pal/qt_wnd/resource_table.h"

namespace pal {

ResourceTable& resourceTable() {
  static ResourceTable table;
  return table;
}

bool LoadStringResource(UINT nID, std::string& text) {
  auto& strings = resourceTable().strings;
  auto it = strings.find(nID);
  if (it == strings.end()) return false;
  text = it->second;
  return true;
}

}  // namespace pal
