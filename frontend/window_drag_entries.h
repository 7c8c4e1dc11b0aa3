#pragma once
// The front end's entries behind the selection tool's window and group
// drags and the dragging tools' feedback and angle choices: each takes the
// engine lock and makes the workspace and view current around the engine
// service (engine/item_commands/window_drags, window_alignment,
// drag_feedback). The records belong to the caller.
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/context/device_area.h"
#include "engine/item_commands/drag_feedback.h"
#include "engine/item_commands/window_drags.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// The view's selection (entries of the workspace's current section) as an
// item list; the caller releases it with releaseItemList. Null for none.
ItemListEntry* engineSelectionItemList(EngineContext* workspace, const Item* selection);

int engineBeginWindowDrag(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                          Point2D point, float tolerance, float step, float gapX, float gapY,
                          WindowDragInfo* record);
void engineWindowDragStep(EngineContext* workspace, EngineView* view, const DeviceArea* device, Point2D cursor,
                          float tolerance, const std::string& typedX, const std::string& typedY,
                          const WindowDragInfo* record, std::string* command, Item** feedback);
void engineEndWindowDrag(EngineContext* workspace, EngineView* view, WindowDragInfo* record);
int engineWindowHandleAt(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                         Point2D point, float tolerance, const BoundingBox* given);

int engineBeginGroupDrag(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                         Point2D point, float tolerance, GroupDragInfo* record);
void engineGroupDragCommand(EngineContext* workspace, EngineView* view, Point2D cursor, float tolerance,
                            GroupDragInfo* record, std::string* text, Item** feedback);
void engineEndGroupDrag(EngineContext* workspace, EngineView* view, GroupDragInfo* record);
bool engineSelectionHasHandleBox(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                                 BoundingBox* box);

Item* engineDragFeedback(EngineContext* workspace, EngineView* view, const zdraginfo_tag& drag, Point2D cursor);
int engineAngleChoices(EngineContext* workspace, EngineView* view, Point2D cursor, AngleChoice* table,
                       int capacity, const std::string& angleText);
std::vector<FileWindowGroup> engineCollectFileWindows(EngineContext* workspace, EngineView* view, int request);

}  // namespace engine
