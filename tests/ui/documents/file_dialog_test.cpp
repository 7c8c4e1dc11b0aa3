// The application's file dialog: where each prompt starts, the extension
// swap of save prompts, the name control's policy, the dialog's placement
// kept by the application, and the resource-name edit's Return key.
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "pal/qt_wnd/monitors.h"
#include "pal/registry.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/file_dialog.h"

namespace docs_test {
namespace {
namespace file_dialog_test {

using documents::CFileDlg;
using documents::GetSavedFilterIndex;
using documents::RunOpenFileDialog;
using documents::SetSavedFilterIndex;

struct FileDialogTest : DocumentsTest {
  void SetUp() override {
    DocumentsTest::SetUp();
    pal::setTestMonitors({{RECT{0, 0, 1600, 1200}, RECT{0, 0, 1600, 1160}}});
    StringTable strings;
    strings[21546] = "Older design (*.DES)";
    strings[21547] = ".DES";
    strings[21548] = "DDES 2 design (*.DS2)";
    strings[21549] = ".DS2";
  }
  void TearDown() override {
    pal::setModalHandler({});
    pal::setTestMonitors({});
    for (int kind = 0; kind < 12; ++kind) SetSavedFilterIndex(kind, 0);
    DocumentsTest::TearDown();
  }
  // Answers the next prompts: the start entry and buffer each one showed are
  // kept; with an entry the prompt ends with OK on it, else it is cancelled.
  void answer(DWORD chosenEntry, std::vector<std::string> paths) {
    pal::setModalHandler([this, chosenEntry, paths](pal::ModalRequest& request) -> pal::INT_PTR {
      auto& dialog = static_cast<CFileDlg&>(*request.fileDialog);
      startEntries.push_back(dialog.filterIndex);
      buffers.push_back(dialog.FileBufferSize());
      if (chosenEntry == 0) return IDCANCEL;
      dialog.filterIndex = chosenEntry;
      dialog.paths = paths;
      return IDOK;
    });
  }
  std::vector<DWORD> startEntries;
  std::vector<size_t> buffers;
};

TEST_F(FileDialogTest, EachKindStartsOnItsEntryAndRemembersTheChosenOne) {
  const documents::CFileextList three{2, 3, 5};
  answer(2, {"/d/a/ONE.DES", "/d/b/TWO.DES"});
  documents::SetLastFileFolder("/start");
  // Kind 0 remembers; a multi-select prompt gets a name buffer of 2262.
  EXPECT_EQ(RunOpenFileDialog("Open", three, false, 0, true),
            (std::vector<std::string>{"/d/a/ONE.DES", "/d/b/TWO.DES"}));
  EXPECT_EQ(GetSavedFilterIndex(0, 3), 1);
  EXPECT_EQ(documents::GetLastFileFolder(), "/d/a/");
  EXPECT_EQ(buffers.back(), 2262u);
  // Kind 10 starts on the last entry, kind 9 and kind 12 on the first; kind
  // 12 is not remembered.
  for (int kind : {10, 9, 12, 0}) (void)RunOpenFileDialog("Open", three, false, kind, false);
  EXPECT_EQ(startEntries, (std::vector<DWORD>{1, 3, 1, 1, 2}));
  EXPECT_EQ(buffers.back(), 260u);
  EXPECT_EQ(GetSavedFilterIndex(12, 3), 0);
  // A remembered entry past a shorter list starts on its first entry.
  SetSavedFilterIndex(4, 2);
  (void)RunOpenFileDialog("Open", {2}, false, 4, false);
  EXPECT_EQ(startEntries.back(), 1u);
  // Cancelled: the folder and the entry stay.
  answer(0, {});
  SetSavedFilterIndex(0, 2);
  EXPECT_TRUE(RunOpenFileDialog("Open", three, false, 0, false).empty());
  EXPECT_EQ(GetSavedFilterIndex(0, 3), 2);
  EXPECT_EQ(documents::GetLastFileFolder(), "/d/a/");
}

TEST_F(FileDialogTest, ASavePromptGivesTheTypedNameTheNewTypesExtension) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The list holds .DS2 (code 2) and .DES (code 3); the user picks .DES.
  const Case cases[] = {
      {"BOX.DS2", "BOX.DES"}, {"box.ds2", "box.DES"},  // the extension compared in capitals
      {"BOX.", "BOX."},        {"BOX.TXT", "BOX.TXT"},  // ends in its point; no type's extension
      {"BOX", "BOX.DES"},      {"A.B.DS2", "A.B.DES"},
  };
  for (const Case& c : cases) {
    CFileDlg dialog({2, 3}, FALSE, "Save", "", "", 0);
    dialog.typeChanged(2, c.typed);
    EXPECT_EQ(dialog.GetFileTypeCode(), 3) << c.typed;
    EXPECT_EQ(dialog.typedName, c.shown) << c.typed;
    EXPECT_EQ(dialog.ResourceNameText(), c.shown) << c.typed;
  }
  std::string name = "BOX.ds2";
  CFileDlg dialog({2, 3}, FALSE, "Save", "", "", 0);
  EXPECT_EQ(dialog.StripKnownExtension(name), 2);
  EXPECT_EQ(name, "BOX");
  name = "BOX";
  EXPECT_EQ(dialog.StripKnownExtension(name), 0);
  // An open prompt leaves the name as typed.
  CFileDlg open({2, 3}, TRUE, "Open", "", "", 0);
  open.typeChanged(2, "BOX.DS2");
  EXPECT_EQ(open.typedName, "BOX.DS2");
  EXPECT_EQ(open.GetFileTypeCode(), 3);
}

TEST_F(FileDialogTest, TheNameControlFollowsTheRecentNamesPolicy) {
  auto setPolicy = [](DWORD value) {
    pal::HKEY key = nullptr;
    ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, documents::kCommonDialogPolicyKey, pal::KEY_ALL_ACCESS,
                                  &key),
              0);
    pal::RegSetValueEx(key, u"NoFileMRU", pal::REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    pal::RegCloseKey(key);
  };
  CFileDlg without({}, TRUE, "Open", "", "", 0);
  EXPECT_EQ(without.GetFileNameControlId(), 1148);
  setPolicy(1);
  EXPECT_EQ(without.GetFileNameControlId(), 1148) << "asked once per dialog";
  CFileDlg with({}, TRUE, "Open", "", "", 0);
  EXPECT_EQ(with.GetFileNameControlId(), 1152);
  setPolicy(2);
  CFileDlg other({}, TRUE, "Open", "", "", 0);
  EXPECT_EQ(other.GetFileNameControlId(), 1148);
  pal::RegDeleteTree(pal::HKEY_CURRENT_USER, u"SOFTWARE\\Microsoft");
}

TEST_F(FileDialogTest, AnOpenDialogTakesAndGivesBackItsPlacement) {
  // Without the application: to the right edge of the work area.
  {
    CFileDlg dialog({}, TRUE, "Open", "", "", 0);
    dialog.windowRect = RECT{100, 80, 700, 480};
    dialog.initDone();
    EXPECT_EQ(CRect(dialog.windowRect), CRect(1000, 80, 1600, 480));
  }
  documents::CDocApp app;
  // Nothing saved yet: the dialog stays where the platform put it.
  {
    CFileDlg dialog({}, TRUE, "Open", "", "", 0);
    dialog.windowRect = RECT{100, 80, 700, 480};
    dialog.initDone();
    EXPECT_EQ(CRect(dialog.windowRect), CRect(100, 80, 700, 480));
  }
  app.SetFileDlgPlacement(1200, 900, 500, 500);
  app.SetFileDlgPreviewRect(50, 60, 300, 200);
  CFileDlg dialog({}, TRUE, "Open", "", "", 0);
  dialog.windowRect = RECT{100, 80, 700, 480};
  dialog.initDone();
  // At the saved place with its own size, kept on the monitor's work area.
  EXPECT_EQ(CRect(dialog.windowRect), CRect(1000, 760, 1600, 1160));
  EXPECT_EQ(CRect(dialog.previewRect), CRect(50, 60, 350, 260));
  dialog.windowRect = RECT{10, 20, 610, 420};
  dialog.previewRect = RECT{700, 20, 1000, 420};
  dialog.OnDestroy();
  int x, y, width, height;
  app.GetFileDlgPlacement(x, y, width, height);
  EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{10, 20, 600, 400}));
  app.GetFileDlgPreviewRect(x, y, width, height);
  EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{700, 20, 300, 400}));

  // A save dialog neither takes nor gives a placement.
  CFileDlg save({}, FALSE, "Save", "", "", 0);
  save.windowRect = RECT{100, 80, 700, 480};
  save.initDone();
  EXPECT_EQ(CRect(save.windowRect), CRect(100, 80, 700, 480));
  save.OnDestroy();
  app.GetFileDlgPlacement(x, y, width, height);
  EXPECT_EQ(x, 10);
}

TEST_F(FileDialogTest, ReturnInTheResourceNameEditGoesToItsParent) {
  struct Parent : CWnd {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == documents::CResViewFileNameEditCtrl::kReturnMessage) seen.push_back({wParam, lParam});
      return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> seen;
  } parent;
  ASSERT_TRUE(parent.CreateEx(0, "", "", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
  documents::CResViewFileNameEditCtrl edit;
  ASSERT_TRUE(edit.CreateEx(0, "", "", WS_CHILD, RECT{0, 0, 50, 20}, &parent, 3148));
  EXPECT_EQ(edit.SendMessage(WM_GETDLGCODE, VK_RETURN, 0), 0);
  EXPECT_EQ(parent.seen, (std::vector<std::pair<WPARAM, LPARAM>>{{3148, 0}}));
  (void)edit.SendMessage(WM_GETDLGCODE, 'A', 0);
  EXPECT_EQ(parent.seen.size(), 1u);
  edit.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace file_dialog_test
}  // namespace
}  // namespace docs_test
