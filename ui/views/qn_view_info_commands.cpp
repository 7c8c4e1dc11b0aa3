// The view's commands that open the print, board information and design
// information dialogs, and the print items dialog of its stage bar.
#include "ui/views/board_info_dlg.h"
#include "ui/views/design_info_dlg.h"
#include "ui/views/print_dlg.h"
#include "ui/views/print_items_dlg.h"
#include "ui/views/qn_view.h"

namespace views {

void CQNView::OnPrint() { PrintView(*this); }

void CQNView::OnBoardInfo() { ShowBoardInformation(*this); }

int CQNView::StagePrintItemsDialog() { return ShowPrintItems(*this); }

void CQNView::OnDesignInfo() {
  CDesignInfoDlg dialog(this);
  dialog.DoModal();
}

}  // namespace views
