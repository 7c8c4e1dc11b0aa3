#include "ui/viewcore/stage.h"

#include <algorithm>
#include <array>

#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/tool.h"

namespace {

// The command that never stays remembered: the stage's default takes over.
constexpr int kForgottenToolId = 25599;

constexpr std::array<int, 20> kStayingTools{25600, 25631, 25541, 25544, 25546, 25615, 25616, 25545, 25547, 25548,
                                            25708, 25709, 25612, 25707, 25710, 25669, 25863, 25871, 25937, 25963};

}  // namespace

bool StaysCurrentOnActivation(int commandId) {
  if ((commandId >= 24898 && commandId <= 24999) || (commandId >= 17500 && commandId <= 17999)) return true;
  return std::find(kStayingTools.begin(), kStayingTools.end(), commandId) != kStayingTools.end();
}

void CStage::Deactivate() {
  if (view_ == nullptr) return;
  if (CTool* tool = view_->GetCurrentTool(0)) SetSavedToolId(tool->GetCommandId());
}

void CStage::Activate() {
  if (!ready_) return;
  ready_ = 0;
  reloadBar_ = 0;
  const int remembered = GetSavedToolId();
  if (remembered == kForgottenToolId || !IsCommandEnabled(remembered)) SetSavedToolId(GetDefaultToolId());
  if (view_ != nullptr) {
    if (CTool* tool = view_->GetCurrentTool(0)) {
      const int id = tool->GetCommandId();
      if (StaysCurrentOnActivation(id)) {
        if (tool->IsSuspended()) tool->Suspend(0);
      } else {
        view_->SelectTool(id, 1);
      }
    } else {
      view_->SelectTool(GetDefaultToolId(), 1);
    }
  }
  ready_ = 1;
}
