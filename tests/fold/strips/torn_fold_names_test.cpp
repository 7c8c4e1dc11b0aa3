// The folds of a torn design's pieces: shared names told apart along the
// source fold, saved visibility and saved fold states taken back by name.
#include "fold/strips/torn_fold_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/variables/variable_access.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {
namespace torn_fold_names_test {

Fold* namedFold(const char* name, float x0, float x1) {
  Fold* f = newFold();
  f->start = {x0, 0};
  f->end = {x1, 0};
  f->middle = {(x0 + x1) / 2, 0};
  f->lineItems = engine::makeLine(f->start, f->end);
  f->lineItems->typeCode = 2;
  f->name = copyText(name);
  f->angle = kFlatFoldAngle;
  return f;
}

// A design of piece group 1 followed by its pieces and a design of another
// group; the designs are freed with their folds.
struct Pieces {
  std::vector<SceneDesign*> designs;
  explicit Pieces(int count) {
    for (int k = 0; k < count; ++k) {
      SceneDesign* d = new SceneDesign;
      d->pieceGroup = 1;
      if (!designs.empty()) designs.back()->nextDesign = d;
      designs.push_back(d);
    }
  }
  ~Pieces() {
    for (SceneDesign* d : designs) {
      freeFoldList(&d->folds);
      delete d;
    }
  }
};

void setNumber(engine::EngineContext& w, const std::string& name, float value) {
  ASSERT_NE(engine::defineVariable(&w.variables.store, engine::engineStatus().statusCode, name), 0) << name;
  ASSERT_EQ(engine::setNumberVariable(&w.variables.store, engine::engineStatus().statusCode, name, value), 1)
      << name;
}

void setText(engine::EngineContext& w, const std::string& name, const char* text) {
  ASSERT_NE(engine::defineVariable(&w.variables.store, engine::engineStatus().statusCode, name), 0) << name;
  ASSERT_EQ(engine::setStringVariable(&w.variables.store, engine::engineStatus().statusCode, name, text), 1)
      << name;
}

TEST(NameAndShowPieceFolds, SharedNamesAreRankedAlongTheSourceFold) {
  struct Case {
    const char* name;
    const char* first;  // the piece fold nearer the source fold's start
    const char* second;
  } cases[] = {
      {"(A,1.00)", "(A,1.00)#1", "(A,1.00)#2"},
      {"(A,1.00)#3", "(A,1.00)#1", "(A,1.00)#2"},
      {"#A", "#A#1", "#A#2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pieces model(4);
    model.designs[0]->folds = namedFold(c.name, 0, 100);
    model.designs[1]->folds = namedFold(c.name, 60, 100);  // listed first, but further along
    model.designs[2]->folds = namedFold(c.name, 0, 60);
    model.designs[3]->pieceGroup = 2;
    model.designs[3]->folds = namedFold(c.name, 0, 10);
    nameAndShowPieceFolds(nullptr, nullptr, model.designs[0]);
    EXPECT_STREQ(model.designs[0]->folds->name, c.name);
    EXPECT_STREQ(model.designs[2]->folds->name, c.first);
    EXPECT_STREQ(model.designs[1]->folds->name, c.second);
    EXPECT_STREQ(model.designs[3]->folds->name, c.name);  // another group
  }
}

TEST(NameAndShowPieceFolds, PiecesTakeBackTheirSavedVisibilityAndFolds) {
  // Piece 1 is saved design 2 (visible, its fold at 1.0); piece 2 has no
  // number and stands for saved design 3 by its place (hidden, its fold at
  // 2.0). With saved animations each takes its saved visibility and only
  // the visible one its fold; without them the flags stay as they were.
  for (const bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "with animations" : "without animations");
    engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
    engine::EngineContext& source = *workspace;
    engine::engineStatus().statusCode.clear();
    ASSERT_EQ(engine::defineVariable(&source.variables.store, engine::engineStatus().statusCode, "FOLDA."),
              1);
    const char* names[] = {"(A,1.00)", "(B,1.00)"};
    for (int n = 2; n <= 3; ++n) {
      const std::string prefix = "FOLDA.D" + std::to_string(n) + ".";
      ASSERT_EQ(engine::defineVariable(&source.variables.store, engine::engineStatus().statusCode, prefix),
                1);
      setNumber(source, prefix + "NFOLDS", 1);
      setNumber(source, prefix + "INVIS", n == 3 ? 1.0f : 0.0f);
      setText(source, prefix + "I1$", names[n - 2]);
      setNumber(source, prefix + "A1", float(n - 1));
    }
    if (animated)
      ASSERT_EQ(engine::defineVariable(&source.variables.store, engine::engineStatus().statusCode, "ANIM."),
                1);
    Pieces model(3);
    model.designs[1]->designNumber = 2;
    model.designs[1]->state[kStateHidden] = 1;
    model.designs[1]->folds = namedFold(names[0], 0, 10);
    model.designs[2]->folds = namedFold(names[1], 0, 10);
    nameAndShowPieceFolds(nullptr, &source, model.designs[0]);
    EXPECT_EQ(model.designs[1]->state[kStateHidden], animated ? 0 : 1);
    EXPECT_EQ(model.designs[2]->state[kStateHidden], animated ? 1 : 0);
    EXPECT_FLOAT_EQ(model.designs[1]->folds->angle, animated ? 1.0f : kFlatFoldAngle);
    EXPECT_FLOAT_EQ(model.designs[2]->folds->angle, animated ? kFlatFoldAngle : 2.0f);
  }
}

}  // namespace torn_fold_names_test
}  // namespace
}  // namespace fold
