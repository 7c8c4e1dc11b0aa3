#include "engine/context/workspace.h"

#include <gtest/gtest.h>

#include "engine/context/workspace_services.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

Item* twoLines() {
  Item* list = nullptr;
  appendItem(&list, newItemOf<LineItem>());
  appendItem(&list, newItemOf<LineItem>());
  return list;
}

TEST(Workspace, StartValues) {
  EngineContext a;
  constructWorkspace(&a);
  EXPECT_EQ(a.status, 0);
  EXPECT_FLOAT_EQ(a.tolerance, 0.005f);
  EXPECT_FLOAT_EQ(a.unitFactor, 1.0f);
  EXPECT_EQ(a.currentSection.section, nullptr);
  EXPECT_EQ(a.sectionSetting, 100);
  EXPECT_EQ(a.snap.endPoints, 1);
  EXPECT_EQ(a.snap.midPoints + a.snap.divisionPoints + a.snap.offset, 0);
  EXPECT_FLOAT_EQ(a.snap.offsetDistance, 1.0f);
  EXPECT_TRUE(filterAcceptsAll(&a.filter));
  EXPECT_EQ(a.filter.categories, nullptr);
  const TextDefaults& t = a.textDefaults;
  EXPECT_FLOAT_EQ(t.size, 2.5f);
  EXPECT_EQ(t.rotation, 0.0f);
  EXPECT_EQ(t.slant, 0.0f);
  EXPECT_EQ(t.textType, 1);
  EXPECT_EQ(t.justification, 6);
  EXPECT_EQ(t.textSetting, 85);
  EXPECT_EQ(t.numberFormat, 99);
  EXPECT_FLOAT_EQ(t.dimensionFactor, 1.0f);
  EXPECT_EQ(t.lineType, 1);
  EXPECT_EQ(t.pointage, 2);
  EXPECT_EQ(t.font, 0);
  EXPECT_EQ(a.arrowDefaults.type, 34);
  EXPECT_FLOAT_EQ(a.arrowDefaults.width, 5.08f);
  EXPECT_FLOAT_EQ(a.arrowDefaults.length, 5.08f);
  EXPECT_EQ(a.partCount, 0);
  EXPECT_EQ(a.isolateCurrentPart, 0);
  EXPECT_EQ(a.selectedPart, -1);
  EXPECT_EQ(a.currentPartNumber, 0);
  EXPECT_EQ(a.selectionMode, 0);
  EXPECT_EQ(a.staleOutlineCount, 0);
  EXPECT_EQ(a.modificationTime, 0);
  EXPECT_FALSE(a.activeParts.has_value());
  for (const PartEntry& part : a.parts) {
    ASSERT_TRUE(boxIsVoid(part.box));
    ASSERT_EQ(part.boxStale, 1);
    ASSERT_EQ(part.outline, nullptr);
    ASSERT_TRUE(boxIsVoid(part.outlineBox));
    ASSERT_EQ(part.outlineStale, 0);
    ASSERT_EQ(part.deletedCache, -1);
    ASSERT_EQ(part.typeCache, -1);
  }
  EXPECT_FLOAT_EQ(a.textUnit, 1.0f);
  EXPECT_EQ(a.mode, 0);
  EXPECT_EQ(a.outlineState, 0);
  EXPECT_EQ(a.nextWorkspace, nullptr);
  EXPECT_EQ(a.parentWorkspace, nullptr);
  EXPECT_EQ(a.useCount, 0);
  EXPECT_EQ(a.root, nullptr);
  EXPECT_TRUE(a.fileTitle.empty());

  // Each workspace made takes the next serial number.
  EngineContext b;
  constructWorkspace(&b);
  EXPECT_EQ(b.serial, a.serial + 1);
  EXPECT_GE(a.serial, 1);
}

TEST(Workspace, FileName) {
  struct Case {
    const char* name;
    const char* title;
  };
  for (Case c : {Case{"C:\\designs\\box.xrq", "box.xrq"}, Case{"box.xrq", "box.xrq"},
                 Case{"/home/u/box.xrq", "box.xrq"}, Case{"D:tray.xrq", "tray.xrq"}}) {
    EngineContext w;
    constructWorkspace(&w);
    setWorkspaceFileName(&w, c.name);
    EXPECT_EQ(w.filePath, c.name);
    EXPECT_EQ(w.fileTitle, c.title);
    setWorkspaceFileName(&w, nullptr);  // nothing changes
    EXPECT_EQ(w.filePath, c.name);
  }
}

TEST(Workspace, ReleaseFreesEverythingOnce) {
  EngineContext w;
  constructWorkspace(&w);
  w.root = newNamedSectionNode("");
  Item* line = newItemOf<LineItem>();
  line->number = 100;
  insertItemInSection(&w, line, w.root, nullptr);
  w.partCount = 2;
  w.parts[1].outline = twoLines();
  w.parts[250].outline = twoLines();
  Item* keep = twoLines();
  w.parts[0].outline = keep;  // index 0 is never freed by release
  w.scratch.resize(64);
  EngineContext* sub = getWorkspaceForFile(&w, "C:\\d\\lid.xrq");
  sub->root = newNamedSectionNode("");
  insertItemInSection(sub, newItemOf<LineItem>(), sub->root, nullptr);
  sub->kind = 0;  // kept by the chain, not by section references

  ASSERT_EQ(setNumberVariable(&w.variables.store, "NPARTS", 2.0f), 1);
  releaseWorkspace(&w);
  EXPECT_FALSE(isVariableDefined(&w.variables.store, "NPARTS"));
  EXPECT_EQ(w.root, nullptr);
  EXPECT_EQ(w.parts[1].outline, nullptr);
  EXPECT_EQ(w.parts[250].outline, nullptr);
  EXPECT_EQ(w.parts[0].outline, keep);
  EXPECT_EQ(w.nextWorkspace, nullptr);
  EXPECT_TRUE(w.scratch.empty());
  EXPECT_EQ(w.outlineState, kOutlineStateCleared);
  releaseWorkspace(&w);  // a second release frees nothing twice
  freeItemList(&w.parts[0].outline);

  // With no parts, the part lists are left alone.
  EngineContext single;
  constructWorkspace(&single);
  single.parts[3].outline = twoLines();
  releaseWorkspace(&single);
  EXPECT_NE(single.parts[3].outline, nullptr);
  freeItemList(&single.parts[3].outline);
  initWorkspace(&w);  // usable again
  EXPECT_EQ(w.outlineState, 0);
}

TEST(Workspace, SubWorkspaceChain) {
  EngineContext top;
  constructWorkspace(&top);
  EngineContext* a = getWorkspaceForFile(&top, "C:\\x\\Part.XRQ");
  EngineContext* b = getWorkspaceForFile(&top, "lid.xrq");
  EXPECT_EQ(a->fileTitle, "Part.XRQ");
  EXPECT_EQ(a->parentWorkspace, &top);
  EXPECT_EQ(a->kind, kExternalWorkspaceKind);
  EXPECT_EQ(top.nextWorkspace, a);
  EXPECT_EQ(a->nextWorkspace, b);
  // Found again without regard to case, also from inside the chain.
  EXPECT_EQ(getWorkspaceForFile(&top, "D:\\other\\part.xrq"), a);
  EXPECT_EQ(getWorkspaceForFile(b, "PART.XRQ"), a);
  EXPECT_EQ(findWorkspaceByName(&top, "none.xrq"), nullptr);

  // Releasing a sub-workspace leaves the chain it sits in alone.
  releaseWorkspace(a);
  EXPECT_EQ(top.nextWorkspace, a);
  EXPECT_EQ(a->nextWorkspace, b);

  destroyWorkspace(a);  // unlinked and freed
  EXPECT_EQ(top.nextWorkspace, b);
  releaseWorkspace(&top);
  EXPECT_EQ(top.nextWorkspace, nullptr);
}

TEST(Workspace, CloneCopiesSettingsNotContents) {
  EngineContext source;
  constructWorkspace(&source);
  source.unitFactor = 25.4f;
  source.textDefaults.size = 4.0f;
  source.root = newNamedSectionNode("");
  source.parts[1].outline = twoLines();
  source.partCount = 1;
  ASSERT_EQ(setStringVariable(&source.variables.store, "BOARD$", "E-FLUTE"), 1);
  EngineContext copy;
  constructWorkspace(&copy);
  cloneWorkspace(&source, &copy);
  EXPECT_FALSE(isVariableDefined(&copy.variables.store, "BOARD$"));  // not shared
  EXPECT_TRUE(isVariableDefined(&source.variables.store, "BOARD$"));
  EXPECT_FLOAT_EQ(copy.unitFactor, 25.4f);
  EXPECT_FLOAT_EQ(copy.textDefaults.size, 4.0f);
  EXPECT_EQ(copy.root, nullptr);
  EXPECT_EQ(copy.parts[1].outline, nullptr);
  releaseWorkspace(&source);
  releaseWorkspace(&copy);
}

}  // namespace
}  // namespace engine
