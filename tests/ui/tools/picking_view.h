#pragma once
// PickingDesView: a design view for the selection tool's tests. The design
// views of this edition neither make the selection tool nor pick (their
// selection requests answer 0); this one does both, the way the views that
// select answer the tool: its tool manager makes the selection tool under
// its command id beside the design tools, and a click, box or polygon
// request picks the entries of the workspace's current section and makes
// them the selection, or adds them to it. Everything else is the design
// view's own.
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/views/des_view.h"

namespace tools_test {

class PickingDesView : public views::CDesView {
  DECLARE_DYNCREATE(PickingDesView)

 public:
  PickingDesView();

  // Both answer the number of entries picked; a click on a selected entry
  // without replace takes it out again.
  int SelectInBox(const SelectBoxRequest& request) override;
  int SelectAtPoint(const SelectPointRequest& request) override;

 private:
  void takePicked(const std::vector<int16_t>& picked, bool replace, bool toggle);

  std::unique_ptr<CToolMgr> pickingTools_;
};

}  // namespace tools_test
