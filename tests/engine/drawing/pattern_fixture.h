/*
 * Gives the pattern tests a workspace to fill with a line type, and turns the resulting item lists
 * into plain coordinates for comparison. A test writes the members first, then calls entry() to
 * build the table from them, and passes lines from lineOf to the code under test. expectPieces
 * checks the list that comes back, in order and within a tolerance.
 */
#pragma once
// Workspaces with one user line type (code 41) and the lines and pieces of
// the pattern tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/variables/variable_access.h"
#include "testkit/line_type_defs.h"
#include "testkit/geometry_kit.h"

namespace engine::testing {

struct TypeWorkspace {
  EngineContext* ws = newWorkspace(engine::engineServices());
  TypeWorkspace() {
    testkit::setLineTypeCount(ws, 1);
    set("TCODE", 41.0f);
  }
  // The contents of the workspace are released before the record that holds them is freed.
  ~TypeWorkspace() {
    releaseWorkspace(ws);
    freeWorkspaceRecord(&ws);
  }
  // The destructor frees `ws`, so a copy would free it a second time.
  TypeWorkspace(const TypeWorkspace&) = delete;
  TypeWorkspace& operator=(const TypeWorkspace&) = delete;
  void set(const std::string& name, float value) const {
    ASSERT_TRUE(testkit::setLineTypeMember(ws, 1, name, value));
  }
  void text(const std::string& name, const std::string& value) const {
    ASSERT_TRUE(testkit::setLineTypeText(ws, 1, name, value));
  }
  void top(const std::string& name, float value) const {
    defineVariable(&ws->variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, value), 1);
  }
  // A cut-and-gap type.
  void cutAndGap(float cut, float gap, float land, int landEnd, int gapType = 0) const {
    set("GENTP", 1.0f);
    text("NAME$", "Perf");
    set("CUT", cut);
    set("GAP", gap);
    set("LAND", land);
    set("LANEND", float(landEnd));
    set("GAPTP", float(gapType));
  }
  // Loads the table anew, so that members written since an earlier load are picked up.
  const LineTypeEntry& entry() const {
    loadLineTypeTable(ws);
    const LineTypeEntry* e = findLineType(ws, 41);
    EXPECT_NE(e, nullptr);
    return *e;
  }
};

inline LineItem* lineOf(Point2D a, Point2D b, int16_t type = 41) {
  return testkit::line(a, b, {.type = type, .number = 100});
}

struct Piece {
  float x1, y1, x2, y2;
  int type;
};

inline std::vector<Piece> piecesOf(const Item* list) {
  std::vector<Piece> out;
  for (const Item* item = list; item; item = item->next) {
    // Goes through asLine, so the list may hold lines and arcs but no other kind of item.
    const SegmentGeom& g = asLine(item)->geometry;
    out.push_back({g.start.x, g.start.y, g.end.x, g.end.y, item->typeCode});
  }
  return out;
}

inline void expectPieces(const Item* list, const std::vector<Piece>& want, float tolerance = 1e-3f) {
  const std::vector<Piece> got = piecesOf(list);
  // A different count ends the comparison here, which keeps the loop from indexing past the end of
  // `got`.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x1, want[i].x1, tolerance);
    EXPECT_NEAR(got[i].y1, want[i].y1, tolerance);
    EXPECT_NEAR(got[i].x2, want[i].x2, tolerance);
    EXPECT_NEAR(got[i].y2, want[i].y2, tolerance);
    EXPECT_EQ(got[i].type, want[i].type);
  }
}

}  // namespace engine::testing
