#include "pal/qt_wnd/framework_strings.h"

#include <map>

#include "pal/qt_wnd/win_defs.h"

namespace pal {

const std::string* frameworkString(UINT id) {
  static const std::map<UINT, std::string> texts = {
      {AFX_IDS_OPENFILE, "Open"},
      {AFX_IDS_ALLFILTER, "All Files (*.*)"},
  };
  const auto it = texts.find(id);
  return it == texts.end() ? nullptr : &it->second;
}

}  // namespace pal
