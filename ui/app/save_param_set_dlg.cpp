/*
 * Puts the questions that come up while defaults are saved to the user, and hands the answers back
 * through four handlers registered with the defaults code. For a parameter set's file the handler
 * runs a modal CSaveParamSetDlg, whose result becomes Write, WriteAll or Skip. The other handlers
 * use the standard file dialog and message boxes. Texts are wide on the defaults side and UTF-8 in
 * the dialogs, so each handler converts on the way. The handlers stay registered until
 * removeDefaultsQuestions clears them.
 */
#include "ui/app/save_param_set_dlg.h"

#include <utility>

#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"

IMPLEMENT_DYNAMIC(CSaveParamSetDlg, CDialog)

BEGIN_MESSAGE_MAP(CSaveParamSetDlg, CDialog)
  ON_COMMAND(CSaveParamSetDlg::kYesToAll, &CSaveParamSetDlg::OnYesToAll)
END_MESSAGE_MAP()

namespace {

constexpr UINT kDefaultsExtensionString = 26815;  // "zip"
constexpr UINT kDefaultsFilterString = 26818;     // zip, defaults and all files

// The text with each "%n" insert replaced by its value (inserts are taken
// from the pattern only, never from the values).
std::string withInserts(const std::string& pattern, const std::string& first, const std::string& second) {
  // One pass over the pattern: "Save %1 to %2?" with "A%2" and "b.def" gives "Save A%2 to b.def?".
  // A "%" at the end or before any other character is copied as it stands.
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      out += pattern[i + 1] == '1' ? first : second;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

CSaveParamSetDlg::CSaveParamSetDlg(std::string setName, std::string filePath, CWnd* parent)
    : CDialog(IDD, parent), setName_(std::move(setName)), filePath_(std::move(filePath)) {}

BOOL CSaveParamSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The question is composed here, so Question() is empty until the dialog has been initialised.
  question_ = withInserts(LoadResourceString(kQuestionString), setName_, filePath_);
  // The template's text shows the question; without it the dialog makes one.
  if (questionText_.GetSafeHwnd() == nullptr && !questionText_.SubclassDlgItem(kQuestionText, this)) {
    // A client area 300 wide and 120 high gives a text box from (8, 8) to (292, 80), leaving the
    // lowest 40 free.
    CRect client;
    GetClientRect(&client);
    (void)questionText_.Create(question_, WS_VISIBLE, CRect(8, 8, client.right - 8, client.bottom - 40), this,
                               kQuestionText);
  }
  // Needed for the subclassed control too, which still shows the template's own text.
  questionText_.SetWindowText(question_);
  return TRUE;
}

// The command id doubles as the dialog's result, which the switch on DoModal() below tests for.
void CSaveParamSetDlg::OnYesToAll() { EndDialog(static_cast<int>(kYesToAll)); }

void installDefaultsQuestions() {
  defaults::setSetSaveQuestionHandler([](const defaults::WText& setName, const defaults::WText& setFile) {
    CSaveParamSetDlg dialog(platform::wstringToUtf8(setName), platform::wstringToUtf8(setFile));
    switch (dialog.DoModal()) {
      case IDOK: return defaults::SetSaveAnswer::Write;
      case CSaveParamSetDlg::kYesToAll: return defaults::SetSaveAnswer::WriteAll;
      // No, closing the dialog and a dialog that could not be shown all end here, so only an
      // explicit yes writes the file.
      default: return defaults::SetSaveAnswer::Skip;
    }
  });
  // A container saved without a path asks for one: a defaults file or its
  // zip-compressed form, with the question before overwriting.
  defaults::setSaveAsPathHandler([](defaults::WText& path) {
    CFileDialog dialog(FALSE, LoadResourceString(kDefaultsExtensionString), std::string(), OFN_OVERWRITEPROMPT,
                       LoadFileDialogFilter(kDefaultsFilterString));
    // On cancel the caller's path is left as it was.
    if (dialog.DoModal() != IDOK || dialog.GetPathName().empty()) return false;
    path = platform::utf8ToWide(dialog.GetPathName().c_str());
    return true;
  });
  defaults::setQuestionHandler([](const defaults::WText& text, const defaults::WText& caption) {
    return MessageBox(nullptr, platform::wstringToUtf8(text), platform::wstringToUtf8(caption),
                      MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
  });
  defaults::setDefaultsWarningHandler([](const defaults::WText& text, const defaults::WText& caption) {
    (void)MessageBox(nullptr, platform::wstringToUtf8(text), platform::wstringToUtf8(caption),
                     MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
  });
}

void removeDefaultsQuestions() {
  defaults::setSetSaveQuestionHandler(nullptr);
  defaults::setSaveAsPathHandler(nullptr);
  defaults::setQuestionHandler(nullptr);
  defaults::setDefaultsWarningHandler(nullptr);
}
