#pragma once
// Usage events of views: their category comes from the kind of the view's
// workspace and their "documentid" from its file name; tool events carry
// the tool and the side of the view's design.
#include <string>
#include <vector>

#include "ui/app/usage_tracking.h"

class CCadView;

// The category of a view's workspace kind; "N/A" without a view.
std::string GetViewCategory(CCadView* view);
// The event in the view's category, or in "Feature" without a view.
void TrackEvent(CCadView* view, const std::string& event, const std::vector<NameValuePair>& extra);
// "Start feature" / "Start view feature": the feature type, and the command
// id (an integer) and name when the id is not 0; without a view in the
// category "Feature" / "View".
void TrackFeatureStart(CCadView* view, const std::string& featureType, int commandId,
                       const std::vector<NameValuePair>& extra = {});
void TrackViewFeatureStart(CCadView* view, const std::string& featureType, int commandId,
                           const std::vector<NameValuePair>& extra = {});
// "Start tool" for the given tool, with the side of the view's design when
// withSide is set; otherwise "ec_s@ToolSide" "N/A" and, unless the caller
// gave one, "ec_s@ToolData" "N/A".
void SendToolEvent(CCadView* view, int toolId, const std::string& toolName, bool withSide,
                   const std::vector<NameValuePair>& extra = {});
// "Start tool" for the view's current tool (the null tool without a view).
void TrackToolStart(CCadView* view, bool withSide, const std::vector<NameValuePair>& extra = {});
