// The 3D view's design configurations: the names it offers for the
// configuration target and going to one of them.
#include <cstddef>
#include <string>
#include <vector>

#include "frontend/configuration_entries.h"
#include "pal/qt_wnd/afx.h"
#include "ui/viewcore/usage_events.h"
#include "ui/views/scene_configurations.h"
#include "ui/views/three_d_view.h"

namespace views {

// Fills names with display names and returns how many of them are built in. A null design is
// replaced by the view's configuration target; with no design or no workspace the list stays empty
// and the result is 0.
int C3DView::GetConfigurationNames(std::vector<std::string>* names, fold::SceneDesign* design) {
  names->clear();
  if (design == nullptr) (void)GetConfigurationTarget(this, &design);
  engine::EngineContext* workspace = GetWorkspace();
  if (design == nullptr || workspace == nullptr) return 0;
  for (std::string& name : engine::engineListDesignConfigurations(workspace, design, false))
    if (IsConfigurationAvailable(name, this, design)) names->push_back(std::move(name));
  int builtIn = 0;
  // Availability was tested on the engine's key, so the conversion to display names waits until
  // the filter is done. With five names left, two of them built in, the caller gets five entries
  // and the result 2.
  for (std::string& name : *names) {
    KeyToDisplayName(name);
    if (IsBuiltInDisplayName(name)) ++builtIn;
  }
  return builtIn;
}

void C3DView::GoToConfiguration(int index) {
  fold::SceneDesign* design = nullptr;
  if (GetConfigurationTarget(this, &design) != kConfigurationOneDesign) return;
  std::vector<std::string> names;
  (void)GetConfigurationNames(&names, design);
  // The index counts within the filtered list just rebuilt, not within the engine's full list. The
  // test for a negative index comes before the cast, which would turn -1 into a huge number.
  if (index < 0 || static_cast<std::size_t>(index) >= names.size() || names[index].empty()) return;
  std::string key = names[index];
  DisplayNameToKeyUtf8(key);
  // A refusal by the engine leaves the document unmodified and the pictures as they were.
  if (!engine::engineGotoDesConfiguration(GetWorkspace(), GetPlotContext(), design, key)) return;
  if (CDocument* document = GetDocument()) document->SetModifiedFlag(TRUE);
  (void)DiscardViewCaches();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (CDocument* document = GetDocument()) document->UpdateAllViews(nullptr, 0, nullptr);
  TrackViewFeatureStart(this, "Go to Configuration", kGoToConfigurationFeatureCommand);
}

C3DView* C3DView::GetFrameActiveView() {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  CFrameWnd* child = main != nullptr ? main->GetActiveFrame() : nullptr;
  return child != nullptr ? dynamic_cast<C3DView*>(child->GetActiveView()) : nullptr;
}

}  // namespace views
