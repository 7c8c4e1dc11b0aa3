#include "pal/qt_wnd/file_dialog.h"

#include <QFileDialog>
#include <QStringList>

#include "pal/qt_wnd/modal.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/win_defs.h"

namespace pal {

CFileDialog::CFileDialog(BOOL open, const std::string& extension, const std::string& name, DWORD dialogFlags,
                         const std::string& filterText, CWnd* parentWindow)
    : openFileDialog(open),
      defaultExtension(extension),
      fileName(name),
      flags(dialogFlags),
      filter(filterText),
      parent(parentWindow) {}

std::vector<std::pair<std::string, std::string>> CFileDialog::FilterEntries() const {
  std::vector<std::pair<std::string, std::string>> entries;
  size_t at = 0;
  while (at < filter.size()) {
    const size_t descriptionEnd = filter.find('\0', at);
    if (descriptionEnd == std::string::npos) break;
    const size_t patternEnd = filter.find('\0', descriptionEnd + 1);
    if (patternEnd == std::string::npos) break;
    entries.emplace_back(filter.substr(at, descriptionEnd - at),
                         filter.substr(descriptionEnd + 1, patternEnd - descriptionEnd - 1));
    at = patternEnd + 1;
  }
  return entries;
}

INT_PTR CFileDialog::DoModal() {
  paths.clear();
  ModalRequest request;
  request.kind = ModalKind::FileDialog;
  request.caption = title;
  request.fileDialog = this;
  return runModal(request);
}

// The platform's own file dialog: Qt's, with the filter's patterns (";"
// separated) as Qt's space-separated name filters.
INT_PTR runPlatformFileDialog(CFileDialog* dialog) {
  if (dialog == nullptr) return IDCANCEL;
  ensureGuiApplication();
  QStringList filters;
  for (const auto& [description, pattern] : dialog->FilterEntries()) {
    QString patterns = QString::fromStdString(pattern);
    patterns.replace(';', ' ');
    filters << QString::fromStdString(description) + " (" + patterns + ")";
  }
  QFileDialog box(nullptr, QString::fromStdString(dialog->title), QString::fromStdString(dialog->initialFolder));
  box.setNameFilters(filters);
  if (dialog->filterIndex >= 1 && static_cast<int>(dialog->filterIndex) <= filters.size())
    box.selectNameFilter(filters[static_cast<int>(dialog->filterIndex) - 1]);
  if (dialog->openFileDialog) {
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode((dialog->flags & OFN_ALLOWMULTISELECT) != 0 ? QFileDialog::ExistingFiles
                                                                : QFileDialog::ExistingFile);
  } else {
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
  }
  if (!dialog->defaultExtension.empty()) box.setDefaultSuffix(QString::fromStdString(dialog->defaultExtension));
  if (!dialog->fileName.empty()) box.selectFile(QString::fromStdString(dialog->fileName));
  if (box.exec() != QDialog::Accepted) return IDCANCEL;
  for (const QString& file : box.selectedFiles()) dialog->paths.push_back(file.toStdString());
  const int chosen = static_cast<int>(filters.indexOf(box.selectedNameFilter()));
  if (chosen >= 0) dialog->filterIndex = static_cast<DWORD>(chosen + 1);
  return dialog->paths.empty() ? IDCANCEL : IDOK;
}

}  // namespace pal
