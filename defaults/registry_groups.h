#pragma once
// Settings groups kept in the current user's part of the registry rather
// than in a defaults file: every string list of such a group (and of the
// containers below it) is a REG_MULTI_SZ value named by the list's key, in
// the key HKEY_CURRENT_USER\Software\Trevan\Zoreza\<the container's path>,
// one registry key per level of the path. Such a group is read with
// CDefaultContainer::ReadFromRegistry (origin kind 7, which Load refuses) and
// written with WriteToRegistry. The main window's placement is kept this way
// (CDefWindowPosInfo, under "Application Data\DefWindowPosInfo").
//
// One handle of the program's user key is shared, with a use count: the
// first user opens it, the last one closes it; keys opened below it are
// closed by their users. Used from the user-interface thread only.
#include <cstdint>

#include "defaults/defaults_tree.h"
#include "pal/registry.h"

namespace defaults {

// The origin kind of a group read from the registry.
inline constexpr std::int32_t kOriginRegistry = 7;

// Counts one more user of the shared handle; only the first user of kind 2
// or 6 opens it: with full access created level by level, else opened with
// the access given. 0 when nothing had to be done, else the registry error.
long openProgramUserKey(std::int32_t kind, pal::DWORD access);
// Counts one user less; the last one closes the shared handle.
void releaseProgramUserKey();
// The shared handle (null while closed).
pal::HKEY programUserKey();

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
