#include "ui/viewcore/usage_events.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/context/workspace.h"
#include "frontend/document_entries.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/tool.h"

std::string GetViewCategory(CCadView* view) {
  if (view == nullptr) return "N/A";
  const engine::EngineContext* workspace = view->GetWorkspace();
  switch (workspace ? workspace->mode : 0) {
    case 0:
    case 1:
      return view->IsCanvasView() ? "Structural Design / Canvas" : "Structural Design";
    case 2:
      return "3D";
    case 3:
      return "Manufacturing";
    case 4:
    case 5:
      return "Embedded Design";
    case 6:
      return "Counter Layout";
    default:
      return "Unknown Design Type";
  }
}

namespace {

std::string viewDocumentName(CCadView* view) {
  const engine::EngineContext* workspace = view ? view->GetWorkspace() : nullptr;
  return workspace ? workspace->fileTitle : std::string();
}

UsageEvent eventHead(CCadView* view, const std::string& categoryWithoutView, const std::string& event,
                     const std::vector<NameValuePair>& extra) {
  if (view != nullptr) return BuildEventPairs(GetViewCategory(view), event, viewDocumentName(view), extra);
  return BuildEventPairs(categoryWithoutView, event, std::string(), extra);
}

void trackFeature(CCadView* view, const char* event, const char* categoryWithoutView, const std::string& featureType,
                  int commandId, const std::vector<NameValuePair>& extra) {
  UsageEvent pairs = eventHead(view, categoryWithoutView, event, extra);
  pairs.push_back(std::make_shared<NameValuePair>("ec_s@FeatureType", featureType));
  if (commandId != 0) {
    pairs.push_back(std::make_shared<NameValuePair>("ec_s@FeatureID", static_cast<int32_t>(commandId)));
    pairs.push_back(std::make_shared<NameValuePair>("ec_s@FeatureName", GetToolName(commandId)));
  }
  postUsageEvent(GetApplicationServicesState(), pairs);
}

// The side of the view's design for tool events.
std::string toolSideText(CCadView* view) {
  if (view->GetWnd() == nullptr) return "N/A";
  engine::EngineContext* workspace = view->GetWorkspace();
  const bool negative = workspace != nullptr && engine::engineDesignSide(workspace) < 0;
  const int kind = workspace ? workspace->mode : 0;
  if (kind == 3 || kind == 6) return negative ? "DieSide" : "Non-DieSide";
  if (kind == 2) return "N/A";
  return negative ? "Outside" : "Inside";
}

}  // namespace

void TrackEvent(CCadView* view, const std::string& event, const std::vector<NameValuePair>& extra) {
  postUsageEvent(GetApplicationServicesState(), eventHead(view, "Feature", event, extra));
}

void TrackFeatureStart(CCadView* view, const std::string& featureType, int commandId,
                       const std::vector<NameValuePair>& extra) {
  trackFeature(view, "Start feature", "Feature", featureType, commandId, extra);
}

void TrackViewFeatureStart(CCadView* view, const std::string& featureType, int commandId,
                           const std::vector<NameValuePair>& extra) {
  trackFeature(view, "Start view feature", "View", featureType, commandId, extra);
}

void SendToolEvent(CCadView* view, int toolId, const std::string& toolName, bool withSide,
                   const std::vector<NameValuePair>& extra) {
  UsageEvent pairs = eventHead(view, "Tool", "Start tool", extra);
  pairs.push_back(std::make_shared<NameValuePair>("ec_i@ToolID", static_cast<int32_t>(toolId)));
  pairs.push_back(std::make_shared<NameValuePair>("ec_s@ToolName", toolName));
  if (withSide && view != nullptr) {
    pairs.push_back(std::make_shared<NameValuePair>("ec_s@ToolSide", toolSideText(view)));
  } else {
    bool hasToolData = false;
    for (const auto& pair : pairs) hasToolData = hasToolData || (pair && pair->name == "ec_s@ToolData");
    pairs.push_back(std::make_shared<NameValuePair>("ec_s@ToolSide", "N/A"));
    if (!hasToolData) pairs.push_back(std::make_shared<NameValuePair>("ec_s@ToolData", "N/A"));
  }
  postUsageEvent(GetApplicationServicesState(), pairs);
}

void TrackToolStart(CCadView* view, bool withSide, const std::vector<NameValuePair>& extra) {
  const int toolId = view != nullptr ? view->GetCurrentToolId() : kNullToolId;
  SendToolEvent(view, toolId, GetToolName(toolId), withSide, extra);
}

