#pragma once
// Settings groups kept in the current user's part of the registry rather
// than in a defaults file: every text list of such a group (and of the
// containers below it) is a REG_MULTI_SZ value named by the list's key, in
// the key HKEY_CURRENT_USER\Software\Trevan\Trevan Zoreza\<the group's
// path> (the application's own key of the user), one registry key per level
// of the path. The main window's placement is kept this way
// (CDefWindowPosInfo, under "Application Data\DefWindowPosInfo").
#include <cstdint>

#include "defaults/defaults_tree.h"

namespace defaults {

// The origin kind of a group read from the registry.
inline constexpr std::int32_t kOriginRegistry = 7;

// Reads every text list of the group: a list whose key or value is missing
// keeps its items and is not in use; a list that was read has the value's
// items (the texts up to the first empty one) and is in use. The group is
// then in use and loaded, and the answer is 0; 2 when the program's key
// cannot be reached at all.
std::int32_t ReadFromRegistry(CDefaultContainer& group);
// Writes every text list of the group, creating the keys on the way; a list
// whose write fails does not stop the others. 0, or 2 when the program's key
// cannot be created.
std::int32_t WriteToRegistry(CDefaultContainer& group);

// The main window's placement: "WindowPosInfo" (left, top, width and height
// in pixels, as decimal texts) and "WindowMaxState" ("1" when the window was
// maximised, else "0"). Both lists start empty.
inline constexpr std::int32_t kStrDefaultWindowPosition = 26851;
class CDefWindowPosInfo : public CDefaultData {
 public:
  explicit CDefWindowPosInfo(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"DefWindowPosInfo") : key; }
  CStringArrayDefault& PositionList();
  CStringArrayDefault& MaxStateList();
  // Built alone, the group still stands in the folder "Application Data" of
  // the application defaults: the path of that folder when the loaded tree
  // has indexed it, else the folder's own name.
  WText LookupParentPath() const override;
};

}  // namespace defaults
