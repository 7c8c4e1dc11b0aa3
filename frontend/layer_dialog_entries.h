#pragma once
// Front-end entries the layer selection dialog asks: whether a layer's
// section holds anything, and the workspace's current item type. Each takes
// the engine lock for the call.
namespace engine {

struct EngineContext;
struct EngineView;

// 1 when the section (":O<n>" or ":S") is missing, has an empty box or holds
// no items, also when the look-up fails; 0 otherwise. With the workspace and
// view current for the look-up.
int engineIsSectionEmpty(EngineContext* workspace, EngineView* view, const char* sectionPath);

// The workspace's current item type ("TYPES.CITEM2", else "TYPES.CITEM");
// 0 when it has none or without a workspace.
int engineGetCurrentItemType(EngineContext* workspace);

}  // namespace engine
