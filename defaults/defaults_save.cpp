// Saving: a container written as a whole file, the parameter sets' own
// files written while their tree is written, and the user-defaults root's
// save and reload.
#include "defaults/adf_file.h"
#include "defaults/defaults_formats.h"
#include "defaults/defaults_services.h"
#include "defaults/defaults_strings.h"
#include "defaults/defaults_tree.h"
#include "defaults/defaults_xml_file.h"

namespace defaults {

namespace {

// One flag for all parameter sets of a save. SaveWithVersion sets it before writing starts, a
// WriteAll answer turns it on partway, and Reload clears it.
bool& saveAllByte() {
  static bool all = false;
  return all;
}

SetSaveQuestionHandler& setSaveQuestion() {
  static SetSaveQuestionHandler handler;
  return handler;
}

SaveAsPathHandler& saveAsPath() {
  static SaveAsPathHandler handler;
  return handler;
}

}  // namespace

void setSetSaveQuestionHandler(SetSaveQuestionHandler handler) { setSaveQuestion() = std::move(handler); }
SetSaveAnswer askSetSave(const WText& setName, const WText& setFile) {
  // With no handler installed the answer is Skip, so a set that has to be asked about is not
  // written.
  const SetSaveQuestionHandler& ask = setSaveQuestion();
  return ask ? ask(setName, setFile) : SetSaveAnswer::Skip;
}
bool saveAllParameterSets() { return saveAllByte(); }
void setSaveAllParameterSets(bool all) { saveAllByte() = all; }
void setSaveAsPathHandler(SaveAsPathHandler handler) { saveAsPath() = std::move(handler); }
bool askSaveAsPath(WText& path) {
  const SaveAsPathHandler& ask = saveAsPath();
  return ask && ask(path);
}

std::int32_t CDefaultContainer::SaveToFile(const WText& path, std::int32_t mode) {
  WText target = path;
  if (target.empty()) {
    // An empty path is filled in by the save-as handler. No handler, a refusal or a still empty
    // path ends the save before the error text is touched.
    if (!askSaveAsPath(target) || target.empty()) return kLoadNotDone;
    mode = 4;
  }
  // A writer that refuses a value leaves its reason; any other failure is
  // reported with the target.
  const WText before = lastDefaultsErrorText();
  // Emptied so that a text found after a failed write is known to come from this write. Success
  // puts the earlier text back.
  setDefaultsErrorMessage(WText());
  const std::int32_t status = writeDefaultsFile(*this, target, mode);
  if (status != kLoadDone) {
    if (lastDefaultsErrorText().empty()) setDefaultsErrorText(kStrCannotSave, target);
    return kLoadNotDone;
  }
  setDefaultsErrorMessage(before);
  // Cleared after a successful write only. SaveSetFile reads this flag to skip unchanged package
  // content, so a failed write stays due for the next save.
  changed = false;
  return kLoadDone;
}

// ---- parameter sets ----------------------------------------------------------------

void CParameterSetTableData::SaveSetFile(const WText& writtenFile, std::int32_t kind) {
  // These three kinds write their sets without asking; for the others the save-all flag or the
  // handler's answer decides.
  const bool plainKind = kind == kOriginShared || kind == kOriginUser || kind == kOriginPackage;
  if (originKind == kOriginPackage && kind == kOriginPackage) {
    if (!content->changed || !content->loaded) return;
  } else if (!plainKind && !saveAllByte()) {
    const SetSaveAnswer answer = askSetSave(GetDisplayText(*this), GetSetFileSavePath(*this, kind, writtenFile));
    if (answer == SetSaveAnswer::Skip) return;
    // The flag outlives this set, so the sets written after it are no longer asked about.
    if (answer == SetSaveAnswer::WriteAll) saveAllByte() = true;
  }
  const WText target = GetSetFileSavePath(*this, kind, writtenFile);
  if (target.empty()) return;
  // A set whose file was never read is read first, so that saving keeps it.
  CParameterSetTableData* owner = GetParameterSet();
  if (owner != nullptr && !owner->content->loaded) owner->Load(kOriginParameterSet, 0);
  // When the write fails, the path name setting keeps its old extension and still names the file
  // it named before.
  if (content->SaveToFile(target, kind) != kLoadDone) return;
  if (CTextDefault* pathName = GetPathNameSetting())
    pathName->valueText = MatchDefaultsFileExtension(writtenFile, pathName->valueText);
}

bool CParameterSetTableData::WriteADF(CDefaultsADFFile& writer) {
  // The set's file goes first because SaveSetFile may change the extension in the path name
  // setting, and the base class writes this table afterwards.
  if (inUse) SaveSetFile(writer.path(), defaultsWriteMode());
  return CTableData::WriteADF(writer);
}

bool CParameterSetTableData::WriteXMLElement(CDefaultsXMLSaveFile& file, DOMElement* parentElement,
                                             std::int32_t kind) {
  if (inUse) SaveSetFile(file.GetName(), kind);
  return CTableData::WriteXMLElement(file, parentElement, kind);
}

// ---- the user-defaults root ----------------------------------------------------------

std::int32_t CTrevalnixUserDefaults::SaveWithVersion(const WText& path, std::int32_t mode, bool saveAll) {
  // Must come before SaveToFile, since the sets consult the flag while the tree is being written.
  saveAllByte() = saveAll;
  const std::int32_t status = SaveToFile(path, mode);
  filePath = path;
  return status;
}

std::int32_t CTrevalnixUserDefaults::Reload() {
  saveAllByte() = false;
  switch (originKind) {
    case kOriginShared:
    case kOriginUser:
    // These kinds look their file up again through Load; the two below read the remembered
    // filePath directly.
    case kOriginPackage: loaded = false; return Load(originKind, 1);
    case kOriginNotLoaded:
    case kOriginUserFile: return filePath.empty() ? kLoadNotDone : LoadFile(filePath);
    default: return kLoadNotDone;
  }
}

}  // namespace defaults
