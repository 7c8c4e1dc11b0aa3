#include "pal/qt_wnd/file_dialog.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QShowEvent>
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

std::string CFileDialog::GetFileName() const {
  const std::string path = GetPathName();
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CFileDialog::selectionChanged(const std::string& path) {
  selection_ = path;
  OnFileNameChange();
}

void CFileDialog::initDone() { OnInitDone(); }

void CFileDialog::typeChanged(DWORD entry, const std::string& nameText) {
  filterIndex = entry;
  typedName = nameText;
  OnTypeChange();
}

void CFileDialog::folderChanged(const std::string& folder) {
  selection_ = folder;
  OnFolderChange();
}

bool CFileDialog::acceptChosen(const std::vector<std::string>& chosen) {
  paths = chosen;
  accepted_ = OnFileNameOK() == FALSE;
  if (!accepted_) paths.clear();
  return accepted_;
}

INT_PTR CFileDialog::DoModal() {
  ModalRequest request;
  request.kind = ModalKind::FileDialog;
  request.caption = title;
  request.fileDialog = this;
  INT_PTR result = IDCANCEL;
  // A choice that OnFileNameOK refuses keeps the dialog open: a script is
  // asked again (the platform dialog asks before it closes).
  for (int round = 0; round < 100; ++round) {
    paths.clear();
    accepted_ = false;
    result = runModal(request);
    if (result != IDOK || accepted_ || acceptChosen(paths)) break;
    result = IDCANCEL;
  }
  if (result != IDOK) paths.clear();
  selection_.clear();
  OnDestroy();
  return result;
}

// The platform's own file dialog: Qt's, with the filter's patterns (";"
// separated) as Qt's space-separated name filters after each description.
INT_PTR runPlatformFileDialog(CFileDialog* dialog) {
  if (dialog == nullptr) return IDCANCEL;
  ensureGuiApplication();
  QStringList filters;
  for (const auto& [description, pattern] : dialog->FilterEntries()) {
    QString patterns = QString::fromStdString(pattern);
    patterns.replace(';', ' ');
    // A description that already ends in its patterns ("All Files (*.*)")
    // is not given them twice.
    const QString text = QString::fromStdString(description);
    filters << (text.endsWith("(" + patterns + ")") ? text : text + " (" + patterns + ")");
  }
  // Qt's own dialog (not the desktop's), so that its selection and folder
  // signals reach the object, and OK is asked before the dialog closes.
  class Box : public QFileDialog {
   public:
    Box(CFileDialog* owner, const QString& caption, const QString& folder)
        : QFileDialog(nullptr, caption, folder), owner_(owner) {
      setOption(QFileDialog::DontUseNativeDialog, true);
      connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { report(selectedPath(path)); });
      connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
        noteRect();
        owner_->folderChanged(folder.toStdString());
      });
    }
    // Tells the object the dialog's first rectangle and takes the place it
    // chooses (the size stays the dialog's own); from then on the user's
    // choices of filter entry reach it (the start entry set before is none).
    void initDone() {
      connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        const int entry = static_cast<int>(nameFilters().indexOf(filter));
        if (entry < 0) return;
        QLineEdit* name = findChild<QLineEdit*>("fileNameEdit");
        const std::string before = name != nullptr ? name->text().toStdString() : std::string();
        owner_->typeChanged(static_cast<DWORD>(entry + 1), before);
        if (name != nullptr && owner_->typedName != before) name->setText(QString::fromStdString(owner_->typedName));
      });
      adjustSize();
      noteRect();
      const RECT before = owner_->windowRect;
      owner_->initDone();
      const RECT& after = owner_->windowRect;
      if (after.left != before.left || after.top != before.top) move(after.left, after.top);
    }
    // The dialog's widgets exist once it shows. A click moves the list's
    // current row before it selects the row: the selection is told once
    // the name box has taken it.
    void showEvent(QShowEvent* event) override {
      QFileDialog::showEvent(event);
      if (watching_) return;
      for (auto* view : findChildren<QAbstractItemView*>()) {
        if (view->selectionModel() == nullptr || (view->objectName() != "treeView" && view->objectName() != "listView"))
          continue;
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { report(selectedPath(QString())); }, Qt::QueuedConnection);
        watching_ = true;
        break;  // the views share one selection
      }
    }
    void done(int result) override {
      noteRect();
      QFileDialog::done(result);
    }
    void accept() override {
      // A folder typed or chosen is entered; the dialog stays open and
      // nothing is chosen yet.
      const QStringList typed = selectedFiles();
      if (typed.size() == 1 && QFileInfo(typed.front()).isDir()) {
        QFileDialog::accept();
        return;
      }
      std::vector<std::string> chosen;
      for (const QString& file : selectedFiles()) chosen.push_back(file.toStdString());
      if (owner_->acceptChosen(chosen)) QFileDialog::accept();
    }

   private:
    // What the selection stands for, as the name box shows it: the file it
    // names in the dialog's folder, or for several the quoted names after
    // the folder; the current entry while the box is empty. The current
    // entry alone is not enough: a click on a file can report its folder.
    QString selectedPath(const QString& current) const {
      const QLineEdit* name = findChild<QLineEdit*>("fileNameEdit");
      const QString text = name != nullptr ? name->text().trimmed() : QString();
      if (text.isEmpty()) return current;
      const QDir folder = directory();
      if (text.startsWith('"')) return folder.absolutePath() + '/' + text;
      return QDir::cleanPath(folder.absoluteFilePath(text));
    }
    // Tells the object a new selection (the same one again is not news).
    void report(const QString& path) {
      noteRect();
      if (path.isEmpty() || path == reported_) return;
      reported_ = path;
      owner_->selectionChanged(path.toStdString());
    }
    void noteRect() {
      const QRect frame = frameGeometry();
      owner_->windowRect = RECT{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
    }
    CFileDialog* owner_;
    QString reported_;
    bool watching_ = false;
  };
  Box box(dialog, QString::fromStdString(dialog->title), QString::fromStdString(dialog->initialFolder));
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
  box.initDone();
  if (box.exec() != QDialog::Accepted) return IDCANCEL;
  const int chosen = static_cast<int>(filters.indexOf(box.selectedNameFilter()));
  if (chosen >= 0) dialog->filterIndex = static_cast<DWORD>(chosen + 1);
  return dialog->paths.empty() ? IDCANCEL : IDOK;
}

}  // namespace pal
