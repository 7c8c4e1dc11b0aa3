#include "ui/documents/file_dialog.h"

#include <array>

#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/doc_support.h"
#include "ui/documents/document_open.h"

namespace documents {

namespace {

constexpr int kDialogKinds = 12;
constexpr int kFirstEntryKind = 9;
constexpr int kLastEntryKind = 10;

struct PromptMemory {
  std::array<int, kDialogKinds> filterIndex{};
  std::string folder;
};

PromptMemory& memory() {
  static PromptMemory state;
  return state;
}

// Builds the dialog's filter, entry count and code list.
struct Filter {
  std::string text;
  int count = 0;
  CFileextList codes;
  std::string defaultExtension;
};

std::vector<std::string> chosenPaths(const CFileDialog& dialog) { return dialog.GetPathNames(); }

void remember(const CFileDialog& dialog, int kind) {
  const std::vector<std::string>& paths = dialog.GetPathNames();
  if (!paths.empty()) SetLastFileFolder(GetPathDirectory(paths.front()));
  if (kind >= 0 && kind < kDialogKinds) SetSavedFilterIndex(kind, static_cast<int>(dialog.filterIndex) - 1);
}

}  // namespace

std::string GetLastFileFolder() { return memory().folder; }
void SetLastFileFolder(const std::string& folder) { memory().folder = folder; }

int GetSavedFilterIndex(int kind, int count) {
  if (kind == kFirstEntryKind) return 0;
  if (kind == kLastEntryKind) return count > 0 ? count - 1 : 0;
  if (kind >= 0 && kind < kDialogKinds) return memory().filterIndex[static_cast<size_t>(kind)];
  return 0;
}

void SetSavedFilterIndex(int kind, int index) {
  if (kind >= 0 && kind < kDialogKinds) memory().filterIndex[static_cast<size_t>(kind)] = index;
}

void AppendTemplateFilters(std::string& filter, int& count, CFileextList& codes, CDocTemplate* docTemplate,
                           std::string& defaultExtension) {
  constexpr int kFilterName = 3;
  constexpr int kFilterExtension = 4;
  auto append = [&](CDocTemplate* candidate) {
    auto* trvx = dynamic_cast<CTrvxMultiDocTemplate*>(candidate);
    std::string name;
    std::string extension;
    if (trvx == nullptr || !trvx->GetDocString(name, kFilterName) || !trvx->GetDocString(extension, kFilterExtension))
      return;
    filter += name;
    filter += '\0';
    filter += "*" + extension;
    filter += '\0';
    ++count;
    codes.push_back(0);
    defaultExtension = extension;
  };
  if (docTemplate != nullptr) {
    append(docTemplate);
    return;
  }
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (int i = 0; i < app->GetDocTemplateCount(); ++i) append(app->GetDocTemplate(i));
}

std::vector<std::string> RunOpenFileDialog(const std::string& title, const CFileextList& codes, bool addAllFiles,
                                           int kind, bool multiSelect) {
  Filter filter;
  for (zfileextcode code : codes) AppendFileTypeFilter(filter.text, filter.count, filter.codes, code);
  if (addAllFiles) AppendAllFilesFilter(filter.text, filter.count, filter.codes);
  DWORD flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  if (multiSelect) flags |= OFN_ALLOWMULTISELECT;
  CFileDialog dialog(TRUE, std::string(), std::string(), flags, filter.text);
  dialog.title = title;
  dialog.filterIndex = static_cast<DWORD>(GetSavedFilterIndex(kind, filter.count) + 1);
  dialog.initialFolder = GetLastFileFolder();
  if (dialog.DoModal() != IDOK) return {};
  remember(dialog, kind);
  return chosenPaths(dialog);
}

bool PromptForFileName(FilePrompt& prompt) {
  Filter filter;
  for (zfileextcode code : prompt.codes) AppendFileTypeFilter(filter.text, filter.count, filter.codes, code);
  if (prompt.addNativeTypes)
    AppendTemplateFilters(filter.text, filter.count, filter.codes, nullptr, filter.defaultExtension);
  if (prompt.addAllFiles) AppendAllFilesFilter(filter.text, filter.count, filter.codes);
  const int startIndex = GetSavedFilterIndex(prompt.initialTypeKey, filter.count);
  std::string name = prompt.fileName;
  if (!prompt.open) {
    const zfileextcode initialCode =
        startIndex >= 0 && startIndex < static_cast<int>(filter.codes.size()) ? filter.codes[static_cast<size_t>(startIndex)]
                                                                                : 0;
    name = ProposedSaveName(name, initialCode, !filter.defaultExtension.empty(), UppercaseDocNames() != 0);
  }
  CFileDialog dialog(prompt.open ? TRUE : FALSE, filter.defaultExtension, name, prompt.flags, filter.text);
  dialog.title = prompt.title;
  dialog.filterIndex = static_cast<DWORD>(startIndex + 1);
  dialog.initialFolder = GetLastFileFolder();
  if (dialog.DoModal() != IDOK) return false;
  prompt.path = dialog.GetPathName();
  SetLastFileFolder(GetPathDirectory(prompt.path));
  const size_t entry = dialog.filterIndex >= 1 ? dialog.filterIndex - 1 : 0;
  prompt.chosenCode = entry < filter.codes.size() ? filter.codes[entry] : 0;
  SetSavedFilterIndex(prompt.initialTypeKey, static_cast<int>(dialog.filterIndex) - 1);
  if (prompt.multiSelect) {
    prompt.paths = dialog.GetPathNames();
    if (!prompt.paths.empty()) SetLastFileFolder(GetPathDirectory(prompt.paths.front()));
  }
  return true;
}

}  // namespace documents
