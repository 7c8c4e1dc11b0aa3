#pragma once
// The settings groups of "Application Data" that remember dialog positions
// and the node last selected in each defaults tree from one run to the next.
// Like the main window's placement they live in the registry, never in a
// defaults file: each reader or writer builds its group alone and moves it
// with ReadFromRegistry / WriteToRegistry. Every list holds decimal texts.
#include <map>
#include <vector>

#include "defaults/registry_groups.h"

namespace defaults {

inline constexpr std::int32_t kStrTreeLastRegKey = 23374;
inline constexpr std::int32_t kStrOpenFileDialogPosition = 24605;
inline constexpr std::int32_t kStrDefaultsDialogPosition = 18544;

// "TreeLastRegKey": one list "LastRegKey" of pairs, entry 2k the name of a
// defaults tree, entry 2k+1 the storage path of the node last selected in it.
class CDefTreeLastRegKey : public CDefaultData {
 public:
  explicit CDefTreeLastRegKey(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"TreeLastRegKey") : key; }
  CStringArrayDefault& LastRegKeyList();
  WText LookupParentPath() const override;
};

// "OpenDlgPosInfo": 29 lists, one per dialog, in their stored order.
class COpenDlgPosInfo : public CDefaultData {
 public:
  explicit COpenDlgPosInfo(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"OpenDlgPosInfo") : key; }
  // The list of that key; null when the group has none.
  CStringArrayDefault* List(const WText& key);
  WText LookupParentPath() const override;
};

// "DefDlgPosInfo": "DefDlgPos", the defaults editor's position and size.
class CDefDlgPosInfo : public CDefaultData {
 public:
  explicit CDefDlgPosInfo(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"DefDlgPosInfo") : key; }
  CStringArrayDefault& DefDlgPosList();
  WText LookupParentPath() const override;
};

// The defaults tree controls' last-selected nodes: tree name to node path,
// one map for the process.
std::map<WText, WText>& TreeLastRegKeys();
// Reads the group and adds every complete pair to the map (a name already
// there gets the new path; an odd last entry is ignored). Answers the read's
// result (0, or 2 when the program's key cannot be reached).
std::int32_t LoadTreeLastRegKeys();
// Replaces the list by every pair of the map, in the map's order, and
// writes the group. 0, or 2 when the program's key cannot be written.
std::int32_t SaveTreeLastRegKeys();

}  // namespace defaults
