// The platform's file dialog tells its object the file the user selects
// (the name box and the preview follow it), and for several selected files
// a name list in quotes, as the prompt's own name box shows them.
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>
#include <QTimer>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "pal/qt_wnd/file_dialog.h"
#include "pal/qt_wnd/modal.h"
#include "test_classes.h"

namespace wnd_test {
namespace {
namespace file_dialog_test {

namespace fs = std::filesystem;

class Recording : public pal::CFileDialog {
 public:
  using pal::CFileDialog::CFileDialog;
  void OnFileNameChange() override { seen.push_back(GetPathName()); }
  std::vector<std::string> seen;
};

struct FileDialog : pal_test::App {};

TEST_F(FileDialog, TheSelectedFileReachesTheObject) {
  const fs::path folder = fs::temp_directory_path() / ("file_dialog_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const char* name : {"a.xrq", "b.xrq"}) std::ofstream(folder / name) << "x";
  Recording dialog(TRUE, std::string(), std::string(), pal::OFN_ALLOWMULTISELECT | pal::OFN_FILEMUSTEXIST,
                   std::string("All\0*.*\0", 8));
  dialog.initialFolder = folder.string();
  // The platform's own dialog, not the fixture's script.
  pal::ModalHandler saved = pal::setModalHandler(nullptr);
  // Clicks on the list: the view's current row moves, one file and then two.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* view = box->findChild<QTreeView*>("treeView");
    auto* model = box->findChild<QFileSystemModel*>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(model, nullptr);
    // The folder typed and Enter pressed: the dialog stays in it.
    auto* name = box->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(folder.string()));
    QMetaObject::invokeMethod(box, "accept");
    ASSERT_TRUE(box->isVisible());
    QItemSelectionModel* selection = view->selectionModel();
    const QModelIndex a = model->index(QString::fromStdString((folder / "a.xrq").string()));
    const QModelIndex b = model->index(QString::fromStdString((folder / "b.xrq").string()));
    selection->setCurrentIndex(a, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(b, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    box->reject();
  });
  EXPECT_EQ(dialog.DoModal(), pal::IDCANCEL);
  pal::setModalHandler(saved);
  fs::remove_all(folder);
  ASSERT_GE(dialog.seen.size(), 2u);
  EXPECT_NE(std::find(dialog.seen.begin(), dialog.seen.end(), (folder / "a.xrq").string()), dialog.seen.end());
  EXPECT_EQ(dialog.seen.front(), (folder / "a.xrq").string());
  EXPECT_EQ(dialog.seen.back(), (folder / "\"a.xrq\" \"b.xrq\"").string());
}

}  // namespace file_dialog_test
}  // namespace
}  // namespace wnd_test
