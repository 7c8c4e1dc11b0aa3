/*
 * Builds three groups whose rows are string lists, and moves one of them between the registry and
 * a process-wide map. Each group answers its own parent path, so it can be read or written without
 * a surrounding tree. Loading merges a fresh group's list into the map, and saving flattens the
 * map into another fresh group. Load before the first save, because a save stores only what the
 * map holds by then.
 */
#include "defaults/dialog_position_groups.h"

namespace defaults {

namespace {

constexpr std::int32_t kLabelDefault = 22614;

// Built alone, a group still stands in the folder "Application Data": its
// path when the loaded tree has indexed it, else the folder's own name.
WText applicationDataPath(const WText& indexed) {
  return indexed.empty() ? WText(u"Application Data") : indexed;
}

void addList(CDefaultData& group, const char16_t* key) {
  group.Add<CStringArrayDefault>(key, std::vector<WText>{}, std::string{}, kLabelDefault);
}

}  // namespace

CDefTreeLastRegKey::CDefTreeLastRegKey(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrTreeLastRegKey;
  addList(*this, u"LastRegKey");
}

CStringArrayDefault& CDefTreeLastRegKey::LastRegKeyList() {
  // The constructor adds one row, a string list, so index 0 and the unchecked cast hold while that
  // row stays first.
  return static_cast<CStringArrayDefault&>(*children[0]);
}

WText CDefTreeLastRegKey::LookupParentPath() const {
  return applicationDataPath(CDefaultData::LookupParentPath());
}

COpenDlgPosInfo::COpenDlgPosInfo(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrOpenFileDialogPosition;
  static const char16_t* const kLists[] = {
      u"OpenDlgPos",          u"DocPlotPos",           u"OpenProjPos",           u"ExportPartsPos",
      u"ExportPartsGridPos",  u"PartsPickerGridPos",   u"ExportPartsGridPosE",   u"CanvasSyncPos",
      u"UpdateBoardPos",      u"UpdateBoardGridPos",   u"NewBoardPos",           u"SelectHardwarePos",
      u"TaskChangeAssigneePos", u"ImportFileAsPartPos", u"TaskChecklistGridPos", u"VariablesDlgPos",
      u"Export3DRenameDlg",   u"Export3DRenameGrid",   u"SelectPMDlgPos",        u"RevisionDlgPos",
      u"RevisionDlgGridPos",  u"PreflightSettingsPos", u"SlotterScorerSettingsPos", u"CanvasBoardInfoPos",
      u"NewProjectDlgPos",    u"DebugViewDlgPos",      u"SelAnnotationDlgPos",   u"COutputsPlotDlgPos",
      u"COutputsSampDlgPos",
  };
  for (const char16_t* list : kLists) addList(*this, list);
}

CStringArrayDefault* COpenDlgPosInfo::List(const WText& key) {
  // The cast skips a child of another type. The pointer answered stays owned by the group and dies
  // with it.
  for (auto& child : children) {
    auto* list = dynamic_cast<CStringArrayDefault*>(child.get());
    if (list != nullptr && list->fileKey == key) return list;
  }
  return nullptr;
}

WText COpenDlgPosInfo::LookupParentPath() const {
  return applicationDataPath(CDefaultData::LookupParentPath());
}

CDefDlgPosInfo::CDefDlgPosInfo(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrDefaultsDialogPosition;
  addList(*this, u"DefDlgPos");
}

CStringArrayDefault& CDefDlgPosInfo::DefDlgPosList() {
  return static_cast<CStringArrayDefault&>(*children[0]);
}

WText CDefDlgPosInfo::LookupParentPath() const {
  return applicationDataPath(CDefaultData::LookupParentPath());
}

std::map<WText, WText>& TreeLastRegKeys() {
  static std::map<WText, WText> keys;
  return keys;
}

std::int32_t LoadTreeLastRegKeys() {
  CDefTreeLastRegKey group;
  const std::int32_t result = group.ReadFromRegistry();
  const std::vector<WText>& pairs = group.LastRegKeyList().stringList;
  // Testing i + 1 keeps an empty list from wrapping below zero. Five entries give the pairs (0,1)
  // and (2,3), and entry 4 is passed over.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) TreeLastRegKeys()[pairs[i]] = pairs[i + 1];
  return result;
}

std::int32_t SaveTreeLastRegKeys() {
  CDefTreeLastRegKey group;
  std::vector<WText>& pairs = group.LastRegKeyList().stringList;
  for (const auto& [tree, path] : TreeLastRegKeys()) {
    // Name first, then path: the loader relies on this alternation.
    pairs.push_back(tree);
    pairs.push_back(path);
  }
  // The list was filled directly, past any setter, so the group is marked changed and in use by
  // hand before the write.
  group.SetChanged(true);
  group.inUse = true;
  return group.WriteToRegistry();
}

}  // namespace defaults
