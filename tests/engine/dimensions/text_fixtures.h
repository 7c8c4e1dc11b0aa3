#pragma once
// Shared set-up of the text tests: a workspace with fonts, and dimensions.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"

namespace engine::testing_text {

struct Workspace {
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& ws = *owned;

  // Font group i: "TYPES.F<i>." with its number, name and source.
  void addFont(int i, int number, const std::string& name, const std::string& source) {
    VariableWorkspace* vars = &ws.variables.store;
    defineVariable(vars, engine::engineStatus().statusCode, "TYPES.");
    char group[32];
    std::snprintf(group, sizeof group, "TYPES.F%d.", i);
    defineVariable(vars, engine::engineStatus().statusCode, group);
    setNumberVariable(vars, engine::engineStatus().statusCode, std::string(group) + "TCODE",
                      static_cast<float>(number));
    setStringVariable(vars, engine::engineStatus().statusCode, std::string(group) + "NAME$", name);
    setStringVariable(vars, engine::engineStatus().statusCode, std::string(group) + "WNAME$", source);
  }
};

// A dimension of the kind with its four points and its value text at t.
inline DimensionItem makeDimension(int kind, Point2D p1, Point2D p2, Point2D p3, Point2D p4,
                                   Point2D t = {}, std::string_view text = {}) {
  DimensionItem dim;
  dim.kind = static_cast<ItemKind>(kind);
  dim.dimensionKind = kind;
  dim.points = {p1, p2, p3, p4};
  dim.placement.position = t;
  dim.placement.size = 2.5f;
  const size_t n = std::min(text.size(), static_cast<size_t>(kDimensionTextLength));
  text.copy(dim.text.data(), n);
  dim.textLength = static_cast<int16_t>(n);
  return dim;
}

}  // namespace engine::testing_text
