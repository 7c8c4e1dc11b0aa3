// The question before a parameter set's own file is written, as the
// defaults tree asks it through the application's dialog; the choice of a
// new import tuning file's format.
#include "ui/app/save_param_set_dlg.h"
#include "ui/app/new_import_tuning_file_dlg.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "defaults/defaults_tree.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/resources/lingpak_loader.h"

namespace {
namespace save_param_set_dlg_test {

// Drives the defaults questions from the asking side: a test installs the application's dialogs,
// scripts the modal that should appear, calls the defaults function and compares its answer. The
// scripted callback runs inside the modal call, so a script is set up before the question and its
// pending() count is read afterwards. The installed questions are shared state that outlasts a
// test body, so each test installs them itself and the fixture takes them down. The second fixture
// runs the format dialog directly through DoModal and needs no installed questions.
class SaveParamSet : public pal_test::App {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  // Runs even when an ASSERT has left the test body early, so the next test does not start with
  // dialogs still behind the defaults calls. The questions go before the base fixture tears down
  // the application they belong to.
  void TearDown() override {
    removeDefaultsQuestions();
    pal_test::App::TearDown();
  }
};

TEST_F(SaveParamSet, TheQuestionNamesTheSetAndItsFileAndEachButtonGivesItsAnswer) {
  installDefaultsQuestions();
  struct Case {
    const char* button;
    UINT command;
    defaults::SetSaveAnswer answer;
  } cases[] = {{"Yes", IDOK, defaults::SetSaveAnswer::Write},
               {"Yes to all", CSaveParamSetDlg::kYesToAll, defaults::SetSaveAnswer::WriteAll},
               {"No", IDCANCEL, defaults::SetSaveAnswer::Skip}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    pal_test::ModalScript script;
    std::string question;
    script.expectDialog(CSaveParamSetDlg::IDD, [&](CDialog& dialog) -> INT_PTR {
      auto& ask = dynamic_cast<CSaveParamSetDlg&>(dialog);
      question = ask.Question();
      EXPECT_EQ(ask.GetDlgItem(CSaveParamSetDlg::kQuestionText)->GetWindowText(), question);
      // Stands in for the click: the command carries the button's id, and the dialog's own handler
      // turns it into the answer. For "Yes to all" that is kYesToAll, which must come back as
      // WriteAll and not as Write.
      ask.SendMessage(WM_COMMAND, c.command, 0);
      return -1;  // never used: the button ended the dialog
    });
    // A "%2" inside a value stays as it is.
    EXPECT_EQ(defaults::askSetSave(u"Press %2", u"/sets/Press.adf"), c.answer);
    EXPECT_EQ(script.pending(), 0u);
    // Guards against filling the text in one value after another: the "%2" in the set's name would
    // then be taken for the path's place and the path would appear twice.
    EXPECT_EQ(question, "Saves the parameter set Press %2 to /sets/Press.adf.");
  }
}

// A container saved without a path asks for one in the save-as file dialog:
// the defaults forms as its filter, the question before overwriting; Cancel
// leaves the container unsaved (13).
TEST_F(SaveParamSet, ASaveWithoutAPathAsksForTheFile) {
  installDefaultsQuestions();
  for (bool chosen : {false, true}) {
    std::vector<std::pair<std::string, std::string>> filter;
    DWORD flags = 0;
    // A handler of its own instead of a ModalScript, because the test reads the request's file
    // dialog fields. It takes the place of the current handler, which is kept to be put back.
    pal::ModalHandler previous = pal::setModalHandler([&](pal::ModalRequest& request) -> pal::INT_PTR {
      EXPECT_EQ(request.kind, pal::ModalKind::FileDialog);
      // The lines below go through request.fileDialog, so a request of another kind is cancelled
      // here after the failed expectation.
      if (request.kind != pal::ModalKind::FileDialog) return IDCANCEL;
      EXPECT_FALSE(request.fileDialog->openFileDialog);
      filter = request.fileDialog->FilterEntries();
      flags = request.fileDialog->flags;
      if (!chosen) return IDCANCEL;
      // Filling paths and returning IDOK plays the user's choice. The folder does not exist, and
      // the path is still expected back unchanged: asking only names the file.
      request.fileDialog->paths = {"/nonexistent-folder/saved.adf"};
      return IDOK;
    });
    defaults::WText path;
    const bool asked = defaults::askSaveAsPath(path);
    // Put back before the expectations, since the handler refers to locals of this loop round and
    // an ASSERT below may leave the test.
    pal::setModalHandler(previous);
    EXPECT_EQ(asked, chosen);
    EXPECT_EQ(path, chosen ? u"/nonexistent-folder/saved.adf" : u"");
    // An ASSERT, because the next lines index the entries. The third entry is counted but its
    // pattern is left open.
    ASSERT_EQ(filter.size(), 3u);
    EXPECT_EQ(filter[0].second, "*.zip");
    EXPECT_EQ(filter[1].second, "*.adf");
    EXPECT_NE(flags & OFN_OVERWRITEPROMPT, 0u);
  }
}

// Installing first and then removing shows that the removal really takes the dialogs away, not
// just that a fresh process has none. Each question then falls back to the answer that changes
// nothing: Skip, false, and no path.
TEST_F(SaveParamSet, WithoutTheDialogsEveryQuestionIsAnsweredNo) {
  installDefaultsQuestions();
  removeDefaultsQuestions();
  pal_test::ModalScript script;  // any dialog or box would fail the test
  EXPECT_EQ(defaults::askSetSave(u"Press", u"/sets/Press.adf"), defaults::SetSaveAnswer::Skip);
  EXPECT_FALSE(defaults::askYesNo(u"Overwrite?"));
  defaults::WText path;
  EXPECT_FALSE(defaults::askSaveAsPath(path));
}

TEST_F(SaveParamSet, TheYesNoQuestionsAreTheApplicationsBoxes) {
  installDefaultsQuestions();
  for (int code : {IDYES, IDNO}) {
    pal_test::ModalScript script;
    script.expectMessageBox("Overwrite the file?", code);
    EXPECT_EQ(defaults::askYesNo(u"Overwrite the file?"), code == IDYES);
    EXPECT_EQ(script.pending(), 0u);
  }
}

}  // namespace save_param_set_dlg_test
}  // namespace

namespace {
namespace new_import_tuning_file_dlg_test {

class NewImportTuningFile : public pal_test::App {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
};

// The pick is a row of the list while the result is that row's item data: row 9 is "PDF" and gives
// 13, row 10 is "DWG/DXF" and gives 14. With -1 the preselected row 0, "Trevan", gives 6. Cancel
// gives no value although row 3 was selected before it.
TEST_F(NewImportTuningFile, TheListOpensOnTheFirstFormatAndOkGivesTheChosenCode) {
  struct Case {
    int pick;  // -1: confirm at once
    UINT command;
    std::optional<std::int32_t> chosen;
  } cases[] = {{-1, IDOK, 6}, {9, IDOK, 13}, {10, IDOK, 14}, {3, IDCANCEL, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pick);
    pal_test::ModalScript script;
    std::vector<std::pair<std::string, DWORD_PTR>> lines;
    // Neither a row nor the -1 a combo box reports for no selection, so a callback that never ran
    // shows up as a failure.
    int selected = -2;
    script.expectDialog(CNewImportTuningFileDlg::IDD, [&](CDialog& dialog) -> INT_PTR {
      auto& ask = dynamic_cast<CNewImportTuningFileDlg&>(dialog);
      CComboBox& list = ask.FormatList();
      lines.clear();
      for (int i = 0; i < list.GetCount(); ++i) lines.emplace_back(list.GetLBText(i), list.GetItemData(i));
      selected = list.GetCurSel();
      if (c.pick >= 0) (void)list.SetCurSel(c.pick);
      ask.SendMessage(WM_COMMAND, c.command, 0);
      return -1;
    });
    CNewImportTuningFileDlg dialog;
    (void)dialog.DoModal();
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(selected, 0);
    // Compared in order, because rows and codes do not run in parallel: "DDES" is row 2 with code
    // 5, "DDES3" row 3 with code 11. Moving a row without its item data would give a wrong format.
    const std::vector<std::pair<std::string, DWORD_PTR>> expected = {
        {"Trevan", 6}, {"CFF2", 8}, {"DDES", 5},   {"DDES3", 11},  {"DXF", 4},     {"EPSF", 3},
        {"HPGL", 7},   {"QXB", 9},  {"Elcede", 10}, {"PDF", 13},   {"DWG/DXF", 14},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(dialog.ChosenFormat(), c.chosen);
  }
}

}  // namespace new_import_tuning_file_dlg_test
}  // namespace
