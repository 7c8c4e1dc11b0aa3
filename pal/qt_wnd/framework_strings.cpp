/*
 * Maps an id to a fixed built-in text through a static table; the returned pointer refers into
 * that table and stays valid until the process shuts down.
 */
#include "pal/qt_wnd/framework_strings.h"

#include <map>

#include "pal/qt_wnd/win_defs.h"

namespace pal {

const std::string* frameworkString(UINT id) {
  static const std::map<UINT, std::string> texts = {
      {AFX_IDS_OPENFILE, "Open"},
      {AFX_IDS_ALLFILTER, "All Files (*.*)"},
      {0xF110, "Please enter an integer."},
      {0xF111, "Please enter a number."},
      {0xF112, "Please enter an integer between %1 and %2."},
      {0xF113, "Please enter a number between %1 and %2."},
      {0xF114, "Please enter no more than %1 characters."},
      {0xF115, "Please enter a positive integer."},
  };
  const auto it = texts.find(id);
  // An unknown id gives null rather than an empty string, so callers must test before reading.
  return it == texts.end() ? nullptr : &it->second;
}

}  // namespace pal
