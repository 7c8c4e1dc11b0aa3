/*
 * Fills a drop-down list from a fixed table of formats and hands back the code of the chosen line.
 * Each code travels as the item data of its row, so OnOK needs no second look into the table.
 */
#include "ui/app/new_import_tuning_file_dlg.h"

IMPLEMENT_DYNAMIC(CNewImportTuningFileDlg, CDialog)

// The texts are the format names as the list shows them (the resource
// library's strings of these ids name other things in this edition).
const CNewImportTuningFileDlg::FormatLine CNewImportTuningFileDlg::kFormats[] = {
    {23280, "Trevan", 6}, {23281, "CFF2", 8},    {23283, "DDES", 5},     {18136, "DDES3", 11},
    {23286, "DXF", 4},    {23331, "EPSF", 3},    {23332, "HPGL", 7},     {23491, "QXB", 9},
    {23963, "Elcede", 10}, {18547, "PDF", 13},   {18833, "DWG/DXF", 14}, {0, nullptr, 0},
};

CNewImportTuningFileDlg::CNewImportTuningFileDlg(CWnd* parent) : CDialog(IDD, parent) {}

CNewImportTuningFileDlg::~CNewImportTuningFileDlg() { formatList_.DestroyWindow(); }

void CNewImportTuningFileDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kFormatList, formatList_);
}

BOOL CNewImportTuningFileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The id serves here only to find the end of the table; the text shown comes from the row
  // itself.
  for (const FormatLine* line = kFormats; line->stringId != 0; ++line) {
    const int at = formatList_.AddString(line->text);
    if (at >= 0) (void)formatList_.SetItemData(at, static_cast<DWORD_PTR>(line->formatCode));
  }
  (void)formatList_.SetCurSel(0);
  return TRUE;
}

void CNewImportTuningFileDlg::OnOK() {
  const int selected = formatList_.GetCurSel();
  // Read before the base class closes the dialog. Without a selection the index is negative and
  // the choice stays empty.
  if (selected >= 0) chosenFormat_ = static_cast<std::int32_t>(formatList_.GetItemData(selected));
  CDialog::OnOK();
}
