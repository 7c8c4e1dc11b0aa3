/*
 * Carries the user's toolbar choices from the application profile into the single process-wide
 * look that ToolbarLookState holds. The order is Load, then Apply; Apply writes only to the look
 * before windows exist, and afterwards can also switch the labels of live toolbars.
 */
#include "ui/controls/toolbar_appearance.h"
#include "ui/app/ui_slacks.h"

#include <cmath>

namespace {

// Load and Save share this key, so its spelling is part of the stored data: changing it would make
// Load miss saved values and fall back to defaults.
constexpr const char* kSection = "AppApearance";

// The wait cursor for the length of a scope.
struct WaitCursorScope {
  CCmdTarget target;
  WaitCursorScope() { target.BeginWaitCursor(); }
  ~WaitCursorScope() { target.EndWaitCursor(); }
};

double ratioOfSize(int size) {
  if (size < 1) return 1.0;
  if (size == 1) return 1.33;
  if (size == 2) return 1.66;
  return 2.0;
}

}  // namespace

ToolbarLook& ToolbarLookState() {
  static ToolbarLook look;
  return look;
}

void ToolbarAppearanceSettings::Load() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  largeToolbars = static_cast<int>(app->GetProfileInt(kSection, "LargeToolbars", 0));
  toolLabels = app->GetProfileInt(kSection, "ToolbarToolLabels", 0) != 0 ? 1 : 0;
  honorDisplayZoom = app->GetProfileInt(kSection, "HonorWindowsDisplayZoom", 1) != 0 ? 1 : 0;
}

void ToolbarAppearanceSettings::Save() const {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  (void)app->WriteProfileInt(kSection, "LargeToolbars", largeToolbars);
  (void)app->WriteProfileInt(kSection, "ToolbarToolLabels", toolLabels);
  (void)app->WriteProfileInt(kSection, "HonorWindowsDisplayZoom", honorDisplayZoom);
}

void ToolbarAppearanceSettings::Apply(bool beforeWindows, CToolbarRegistry* toolbars) const {
  ToolbarLook& look = ToolbarLookState();
  if (beforeWindows) {
    // Size 0 leaves the look's large-image fields as they were.
    if (largeToolbars > 0) {
      look.largeImageRatio = ratioOfSize(largeToolbars);
      look.largeIcons = true;
    }
    look.toolLabels = toolLabels;
    look.imageScaling = honorDisplayZoom != 0;
    return;
  }
  // The destructor ends the wait cursor on each return below.
  WaitCursorScope wait;
  if (largeToolbars == 0) {
    look.largeIcons = false;
  } else {
    const double ratio = ratioOfSize(largeToolbars);
    if (look.largeIcons && std::fabs(look.largeImageRatio - ratio) > kSameImageRatio) look.largeIcons = false;
    look.largeImageRatio = ratio;
    look.largeIcons = true;
  }
  // An unchanged setting spares the toolbars the label call.
  if (toolLabels == look.toolLabels) return;
  look.toolLabels = toolLabels;
  if (toolbars == nullptr) return;
  for (const auto& [id, toolbar] : toolbars->ToolBars()) {
    (void)id;
    if (toolbar != nullptr && IsWindow(toolbar->GetSafeHwnd())) toolbar->SetTextLabels(toolLabels != 0);
  }
}
