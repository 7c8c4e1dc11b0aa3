// The common view's own operations that other parts of the program ask of
// any view: layer visibility, side and grain, the visible rectangle, the
// kind of view, the design angles and the fold-angle warning texts.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/group_entries.h"
#include "frontend/device_entries.h"
#include "frontend/document_entries.h"
#include "frontend/item_type_entries.h"
#include "frontend/layer_table_entries.h"
#include "frontend/plot_option_entries.h"
#include "engine/plot_output/style_sets.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/des_doc.h"
#include "ui/viewcore/variable_warnings.h"
#include "ui/views/des_view.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

// The design document kind: its menu and accelerator resources.
constexpr int kDesignKindId = 12678;
// Returned by GetDesignAngle when the view is not a CDesView or its document is not a CDesDoc.
constexpr float kDefaultDesignAngle = 45.0f;

// The format must take one floating-point number and then one string, in that order. The result is
// cut at 63 characters.
std::string formatted(const char* format, double value, const std::string& unit) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value, unit.c_str());
  return buffer;
}

}  // namespace

// The flags start at 1, so a layer the engine call does not fill in counts as set; a single 0 is
// enough for the answer 0.
int CQNView::AreAllLayerFlagsSet() {
  engine::LayerFlags flags;
  flags.fill(1);
  (void)engine::engineGetLayerFlags(GetWorkspace(), 0, &flags);
  for (uint8_t flag : flags)
    if (flag == 0) return 0;
  return 1;
}

// A negative side code means the back. With no workspace the answer is 0, as for the front.
int CQNView::IsBackSide() {
  engine::EngineContext* workspace = GetWorkspace();
  return workspace && engine::engineDesignSide(workspace) < 0 ? 1 : 0;
}

int CQNView::IsGrainSideways() {
  engine::EngineContext* workspace = GetWorkspace();
  return workspace && engine::engineDesignGrain(workspace) == 2 ? 1 : 0;
}

std::string CQNView::GetViewStyleName() {
  engine::EngineView* plot = GetPlotContext();
  return plot ? plot->display1.name : std::string();
}

// The switch words are appended to the engine's option text, and "OPT" stands for a switch that is
// off: with bridges on, fillStrokes off and the others off, " BRI OPT" is added. The selected
// style is found by address in the style list. With no plot or no match, styleName keeps what the
// caller put in it.
void CQNView::GetPlotOptions(std::string& options, std::string& styleName) {
  engine::EngineView* plot = GetPlotContext();
  (void)engine::engineGetViewOptionText(GetWorkspace(), plot, &options);
  if (!plot) return;
  const engine::ViewDisplaySwitches& switches = plot->displaySwitches;
  if (switches.bridges) options += " BRI";
  if (switches.direction) options += " DN";
  if (switches.counterChannel) options += " COUNTER";
  if (!switches.fillStrokes) options += " OPT";
  const engine::StyleSet* selected = engine::engineViewPlottingStyle(plot);
  for (const engine::StyleSet* style = engine::enginePlottingStyles(); style; style = style->next) {
    if (style == selected) {
      styleName = style->name;
      break;
    }
  }
}

// Works on a copy of the type list, so a refusal by the variable check leaves the stored names as
// they were. Trailing blanks go before the number is added, and n counts from 0: "Label  " with n
// = 2 becomes "Label 3".
void AppendNumberToItemTypes(CQNView* view, int n) {
  engine::EngineContext* workspace = view ? view->GetWorkspace() : nullptr;
  if (!workspace) return;
  std::vector<engine::ItemTypeEntry> types;
  (void)engine::engineListItemTypes(workspace, &types);
  for (engine::ItemTypeEntry& type : types) {
    const size_t end = type.name.find_last_not_of(' ');
    type.name.erase(end == std::string::npos ? 0 : end + 1);
    type.name += " " + std::to_string(n + 1);
  }
  if (WarnTooManyVariables(workspace, view->GetMessageHandler(1))) return;
  (void)engine::engineStoreItemTypes(workspace, types);
}

// An empty default rectangle stands for a view that has no visible area to report.
CFRect CQNView::GetVisibleRect() {
  engine::BoundingBox box{};
  if (!GetVisibleArea(box)) return CFRect();
  return CFRect(box);
}

// The display limit sets a least level that the scene's own level can exceed but not undercut:
// limits 1-2 give 1, 3-4 give 2, 5-8 give 3 and larger ones 4. Scene level 2 with limit 6 compares
// 1 with 3 and returns 3. A limit of 0 or less sets no floor, and unknown scene levels count as 0.
int RenderQualityLevel(int sceneLevel, int displayLimit) {
  int level = 0;
  switch (sceneLevel) {
    case 2: level = 1; break;
    case 3: level = 3; break;
    case 4: level = 4; break;
    default: break;
  }
  if (displayLimit <= 0) return level;
  const int least = displayLimit <= 2 ? 1 : displayLimit <= 4 ? 2 : displayLimit <= 8 ? 3 : 4;
  return std::max(level, least);
}

int GetViewKindId(const CQNView*) { return kDesignKindId; }

bool IsViewActive(const CQNView* view) { return view && view->IsActive(); }

float GetDesignAngle(CQNView* view, int index) {
  if (dynamic_cast<CDesView*>(view) == nullptr) return kDefaultDesignAngle;
  auto* doc = dynamic_cast<documents::CDesDoc*>(view->GetDocument());
  if (!doc) return kDefaultDesignAngle;
  // Only the low byte of the index is used, so 257 asks for the same angle as 1.
  return doc->GetDesignAngleByIndex(index & 0xFF);
}

std::string FormatFoldWarning(int kind, double value, bool inches) {
  switch (kind) {
    case 16:
      // The negated test also rejects NaN, and the empty text tells the caller that there is
      // nothing to warn about.
      if (!(value > 0.0)) return {};
    {
      // The text holds "%1" where the angle goes.
      std::string text = LoadResourceString(20674);
      const size_t at = text.find("%1");
      const std::string angle = formatted("%.1f%s", value, "");
      // A text without the marker still shows the angle, added at the end after a blank.
      return at == std::string::npos ? text + " " + angle : text.replace(at, 2, angle);
    }
    case 17: {
      if (!(value > 0.0)) return {};
      // The value is in millimetres: 12.7 reads " 0.500 " and the unit's text in inches, or "
      // 12.70 " and the unit's text otherwise.
      const std::string length = inches ? formatted(" %5.3f %s", value / 25.4, LoadResourceString(22142))
                                        : formatted(" %4.2f %s", value, LoadResourceString(22143));
      return LoadResourceString(20673) + length;
    }
    // This warning carries no number, so it is returned whatever the value is.
    case 18:
      return LoadResourceString(20672);
    default:
      return {};
  }
}

// Besides returning the command text, this sets the workspace's group mode, so it must not be
// called just to look at the text. Mode 0 is set only when a current part is addressed: section 2,
// part 3 and onPart set give "DELETE (:O2:P3,0..) GROUP". The remaining cases set mode 1 and
// address the section, with ":S" for sections of 0 or less.
std::string BuildDeleteGroupCommand(engine::EngineContext* workspace, int onPart, int section) {
  const std::string reference = section <= 0 ? ":S" : ":O" + std::to_string(section);
  if (workspace == nullptr || workspace->partCount <= 0) {
    engine::engineSetGroupMode(workspace, 1);
    return "DELETE (" + reference + ",0..) GROUP";
  }
  const int part = workspace->currentPartNumber;
  if (part == 0) {
    const std::string name = engine::engineSectionName(workspace, section);
    engine::engineSetGroupMode(workspace, 1);
    // With parts present but none current, the section is addressed by name. An unnamed section
    // gives an empty command, although the group mode has been set by then.
    return name.empty() ? std::string() : "DELETE " + name + " GROUP";
  }
  if (part > 0 && onPart) {
    engine::engineSetGroupMode(workspace, 0);
    return "DELETE (" + reference + ":P" + std::to_string(part) + ",0..) GROUP";
  }
  engine::engineSetGroupMode(workspace, 1);
  return "DELETE (" + reference + ",0..) GROUP";
}

}  // namespace views
