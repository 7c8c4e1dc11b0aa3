#pragma once
// Tools for the tool and tool-manager tests: a tool of any command id and
// level that counts what is done to it, a tool manager that makes such
// tools for the ids of its table, and a workspace with layer sections.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/variables/variable_access.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/resources/lingpak_loader.h"
#include "tests/engine/layers/layers_fixture.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/app/qn_app.h"
#include "ui/viewcore/tool.h"
#include "ui/viewcore/tool_mgr.h"

namespace tools_test {

// What happened to the tools of one test, in order ("start 100", "end 100" ...).
using ToolLog = std::vector<std::string>;

class CountingTool : public CTool {
 public:
  CountingTool(int id, int level, ToolLog* log) : id_(id), level_(level), log_(log) {}
  ~CountingTool() override { note("delete"); }
  int GetCommandId() override { return id_; }
  int GetLevel() override { return level_; }
  int IsFinished() override { return finished; }
  int Start(CCadView* view) override {
    AttachView(view);
    note("start");
    return 1;
  }
  void End() override { note("end"); }
  void Refresh() override {
    ++refreshes;
    CTool::Refresh();
  }
  void OnOtherToolSelected(int id) override {
    if (log_) log_->push_back("other " + std::to_string(id));
  }
  int RefreshOnResume(int id) override { return id == refreshAfter; }
  void ShowControls(int) override {}

  int finished = 0;
  int refreshes = 0;
  int refreshAfter = -1;

 private:
  void note(const std::string& what) {
    if (log_) log_->push_back(what + " " + std::to_string(id_));
  }
  int id_;
  int level_;
  ToolLog* log_;
};

// A one-shot tool that notes its finished flag while it acts.
class CountingOneShot : public COneShotTool {
 public:
  CountingOneShot(int id, ToolLog* log) : COneShotTool(id), log_(log) {}
  ~CountingOneShot() override {
    if (log_) log_->push_back("delete " + std::to_string(GetCommandId()));
  }
  void Execute() override {
    ++runs;
    finishedWhileRunning = IsFinished();
  }
  int runs = 0;
  int finishedWhileRunning = -1;

 private:
  ToolLog* log_;
};

// Makes counting tools by the table id -> level; 25569 and 25670 are the
// framework's own tools, ids of level 1 are one-shot tools.
class TestToolMgr : public CToolMgr {
 public:
  explicit TestToolMgr(CCadView* view) : CToolMgr(view) {}
  // The tools note their end into the log, which goes before the base.
  ~TestToolMgr() override { ReleaseTools(); }
  CTool* CreateTool(int id) override {
    ++created[id];
    if (id == kNullToolId) return new CNullTool();
    if (id == kRestartToolId) return new CRestartCurTool();
    const auto it = levels.find(id);
    if (it == levels.end()) return nullptr;
    if (it->second == 1) return new CountingOneShot(id, &log);
    return new CountingTool(id, it->second, &log);
  }
  CountingTool* counting() { return dynamic_cast<CountingTool*>(GetCurrentTool()); }

  std::map<int, int> levels{{100, 0}, {101, 0}, {25541, 0}, {25560, 0}, {200, 1},
                            {25908, 1}, {kZoomRectToolId, 3}, {25574, 3}, {25833, 3}, {25834, 3}, {25835, 3}};
  std::map<int, int> created;
  ToolLog log;
};

// A workspace with the main design and layers 1..3 of classes 3, 11 and 16;
// layer 1 holds a distance dimension. "CUROL" is 0.
struct LayeredWorkspace : engine::testing::LayerWorkspace {
  LayeredWorkspace() {
    addLayer("S", 100);
    engine::ItemTreeNode* one = addLayer("O1", 200, 3);
    addLayer("O2", 300, 11);
    addLayer("O3", 400, 16);
    auto* dimension = engine::newDimensionItem(engine::ItemKind::Distance);
    dimension->number = 100;
    add(dimension, one);
    setNumber("ZNOL", 3);
    setNumber("CUROL", 0);
  }
};

// Headless window framework, the English resources and an application
// object (not started) whose settings the tools read.
class ToolTest : public pal_test::App {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  CQNApp app;
  FakeCadView view;
};

}  // namespace tools_test
