// Every dialog template of the resource library opened as a dialog: each of
// its controls is there, of its kind, showing its text, visible unless the
// template hides it, and inside the dialog; the default button is the
// template's.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"

namespace {
namespace dialog_templates_test {

// Opens each dialog of each loaded resource library modally and compares the live window with the
// template it was built from. A ModalScript catches the dialog while DoModal is blocking, hands it
// to checkDialog and closes it with IDCANCEL. checkDialog looks at the size, caption and default
// button, and walks the template's control statements, using ofItsKind for the window class. The
// library has to be loaded before the loop, which takes its templates from the resource chain.
struct DialogTemplates : pal_test::App {
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
};

std::string upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char may hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Whether the control's object is of the class its statement names.
bool ofItsKind(CWnd& control, const pal::res::DialogControl& statement) {
  // A generic CONTROL statement names its window class separately; the other statements carry the
  // kind in their keyword.
  const std::string kind = upper(statement.kind == "CONTROL" ? statement.className : statement.kind);
  if (kind == "EDITTEXT" || kind == "EDIT") return control.IsKindOf(RUNTIME_CLASS(CEdit));
  if (kind == "COMBOBOX") return control.IsKindOf(RUNTIME_CLASS(CComboBox));
  if (kind == "LISTBOX") return control.IsKindOf(RUNTIME_CLASS(CListBox));
  if (kind == "SYSLISTVIEW32") return control.IsKindOf(RUNTIME_CLASS(CListCtrl));
  if (kind == "SYSTREEVIEW32") return control.IsKindOf(RUNTIME_CLASS(CTreeCtrl));
  if (kind == "MSCTLS_UPDOWN32") return control.IsKindOf(RUNTIME_CLASS(CSpinButtonCtrl));
  if (kind == "MSCTLS_TRACKBAR32") return control.IsKindOf(RUNTIME_CLASS(CSliderCtrl));
  if (kind == "LTEXT" || kind == "RTEXT" || kind == "CTEXT" || kind == "STATIC" || kind == "ICON")
    return control.IsKindOf(RUNTIME_CLASS(CStatic));
  // Searching for part of the word covers the push, default, radio and automatic forms together.
  if (kind.find("BUTTON") != std::string::npos || kind.find("CHECKBOX") != std::string::npos ||
      kind == "GROUPBOX")
    return control.IsKindOf(RUNTIME_CLASS(CButton));
  return true;  // the program's own classes
}

void checkDialog(CDialog& dialog, UINT id, const pal::res::DialogTemplate& dialogTemplate) {
  // Shown and pumped first, so that pending layout is done before sizes and visibility are read.
  dialog.ShowWindow(SW_SHOW);
  pal_test::pump();
  CRect client;
  dialog.GetClientRect(&client);
  CRect expected(0, 0, dialogTemplate.w, dialogTemplate.h);
  // Template sizes are in dialog units, and only the dialog itself can turn them into pixels.
  dialog.MapDialogRect(&expected);
  EXPECT_EQ(client.Width(), expected.Width()) << "dialog " << id;
  EXPECT_EQ(client.Height(), expected.Height()) << "dialog " << id;
  EXPECT_EQ(dialog.GetWindowText(), dialogTemplate.caption) << "dialog " << id;
  // Holds when the template has no DEFPUSHBUTTON statement.
  UINT defaultButton = IDOK;
  for (const pal::res::DialogControl& statement : dialogTemplate.controls) {
    const UINT controlId = statement.id & 0xFFFF;
    if (upper(statement.kind) == "DEFPUSHBUTTON") defaultButton = controlId;
    // Labels often share the ids 0 and 0xFFFF, so GetDlgItem could not tell which one is meant.
    // The mask above turns a 32-bit -1 into 0xFFFF.
    if (controlId == 0 || controlId == 0xFFFF) continue;
    CWnd* control = dialog.GetDlgItem(controlId);
    ASSERT_NE(control, nullptr) << "dialog " << id << " control " << controlId;
    EXPECT_TRUE(ofItsKind(*control, statement)) << "dialog " << id << " control " << controlId << " "
                                                << statement.kind << " " << statement.className;
    const pal::TemplateControlClass kind = pal::templateControlClass(statement.kind, statement.className, statement.style);
    EXPECT_EQ(control->IsWindowVisible() != FALSE, (kind.style & WS_VISIBLE) != 0)
        << "dialog " << id << " control " << controlId;
    CRect rect;
    control->GetWindowRect(&rect);
    POINT topLeft{rect.left, rect.top};
    dialog.ScreenToClient(&topLeft);
    EXPECT_GT(rect.Width(), 0) << "dialog " << id << " control " << controlId;
    EXPECT_GE(topLeft.x, 0) << "dialog " << id << " control " << controlId;
    EXPECT_GE(topLeft.y, 0) << "dialog " << id << " control " << controlId;
    // One pixel beyond the edge is allowed on each axis.
    EXPECT_LE(topLeft.x + rect.Width(), client.Width() + 1) << "dialog " << id << " control " << controlId;
    EXPECT_LE(topLeft.y + rect.Height(), client.Height() + 1) << "dialog " << id << " control " << controlId;
    const std::string type = upper(statement.kind);
    // EDITTEXT contains "TEXT" but is excluded. Statements written as CONTROL contain neither
    // word, so their text is not compared.
    if ((type.find("BUTTON") != std::string::npos || type.find("TEXT") != std::string::npos) &&
        type != "EDITTEXT" && !statement.text.empty())
      EXPECT_EQ(control->GetWindowText(), statement.text) << "dialog " << id << " control " << controlId;
  }
  // The answer holds the button id in its low word and a marker in its high word.
  EXPECT_EQ(LOWORD(dialog.SendMessage(DM_GETDEFID)), defaultButton) << "dialog " << id;
}

TEST_F(DialogTemplates, EveryTemplateOpensWithItsControlsShownInsideIt) {
  const auto& chain = pal::res::resourceChain();
  ASSERT_FALSE(chain.libraries.empty());
  int opened = 0;
  for (const auto& library : chain.libraries) {
    for (const auto& [id, dialogTemplate] : library->dialogs) {
      CDialog dialog(id);
      pal_test::ModalScript script;
      bool seen = false;
      script.expectDialog(id, [&](CDialog& shown) -> INT_PTR {
        seen = true;
        checkDialog(shown, id, dialogTemplate);
        return IDCANCEL;
      });
      (void)dialog.DoModal();
      // Without this check a dialog that never appeared would pass unnoticed, as the comparisons
      // run only in the callback.
      EXPECT_TRUE(seen) << "dialog " << id;
      ++opened;
    }
  }
  // Guards against libraries with few or no dialogs, where the loops would pass having checked
  // almost nothing.
  EXPECT_GT(opened, 30);
}

}  // namespace dialog_templates_test
}  // namespace
