/*
 * Checks the life of a workspace: its start values, how its file name is split, what release
 * frees, how sub-workspaces are chained and found, and what a clone takes from its source.
 * Workspaces that are local objects go through constructWorkspace before use and releaseWorkspace
 * to drop what they own, while those from makeWorkspace are held by a WorkspacePtr. State shared
 * by the process, namely the serial counter, the status record and the variable and parser
 * records, is reached through the engine's accessors, so the tests compare it relatively or swap
 * it for local records. Ownership is the common thread: a list, tree or chain link has one owner,
 * and tests that keep one back free or unlink it themselves.
 */
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/context/workspace_services.h"
#include "engine/geometry/item_list.h"
#include "engine/parser/parser_state.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"

namespace engine {
namespace {
namespace workspace_test {

// Appending to a null head makes the first item the head, so the list needs no separate creation.
// The caller owns the result: it is either hung on a part whose outline the release frees, or
// handed to freeItemList.
Item* twoLines() {
  Item* list = nullptr;
  appendItem(&list, newItemOf<LineItem>());
  appendItem(&list, newItemOf<LineItem>());
  return list;
}

TEST(Workspace, StartValues) {
  EngineContext a{engine::engineServices()};
  constructWorkspace(&a);
  EXPECT_EQ(a.status, 0);
  EXPECT_FLOAT_EQ(a.tolerance, 0.005f);
  EXPECT_FLOAT_EQ(a.unitFactor, 1.0f);
  EXPECT_EQ(a.currentSection.section, nullptr);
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
  EXPECT_EQ(a.partCount, 0);
  EXPECT_EQ(a.isolateCurrentPart, 0);
  EXPECT_EQ(a.selectedPart, -1);
  EXPECT_EQ(a.currentPartNumber, 0);
  EXPECT_EQ(a.selectionMode, 0);
  EXPECT_FALSE(a.activeParts.has_value());
  // ASSERT rather than EXPECT, so the first wrong entry ends the test instead of repeating the
  // failure for the rest of the table.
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
  EngineContext b{engine::engineServices()};
  constructWorkspace(&b);
  // Other tests in the same process may have made workspaces before, so the absolute serial is
  // unknown. What can be checked is the step of one between two neighbours and a lower bound of 1.
  EXPECT_EQ(b.serial, a.serial + 1);
  EXPECT_GE(a.serial, 1);
}

TEST(Workspace, FileName) {
  struct Case {
    const char* name;
    const char* title;
  };
  // The title is what follows the last separator, and backslash, slash and drive colon all count
  // as one: "D:tray.xrq" has no slash but still gives "tray.xrq". A bare name is its own title.
  for (Case c : {Case{"C:\\designs\\box.xrq", "box.xrq"}, Case{"box.xrq", "box.xrq"},
                 Case{"/home/u/box.xrq", "box.xrq"}, Case{"D:tray.xrq", "tray.xrq"}}) {
    // A new workspace for each case, so a name left by the case before cannot make this one pass.
    EngineContext w{engine::engineServices()};
    constructWorkspace(&w);
    setWorkspaceFileName(&w, c.name);
    EXPECT_EQ(w.filePath, c.name);
    EXPECT_EQ(w.fileTitle, c.title);
    setWorkspaceFileName(&w, nullptr);  // nothing changes
    EXPECT_EQ(w.filePath, c.name);
  }
}

TEST(Workspace, ReleaseFreesEverythingOnce) {
  EngineContext w{engine::engineServices()};
  constructWorkspace(&w);
  w.root = newNamedSectionNode("");
  Item* line = newItemOf<LineItem>();
  line->number = 100;
  insertItemInSection(&w, line, w.root, nullptr);
  // A count above zero switches the freeing of part outlines on but does not bound it: with 2
  // parts here, the outline at index 250 is freed as well as the one at 1. The workspace with no
  // parts further down keeps its outline at index 3.
  w.partCount = 2;
  w.parts[1].outline = twoLines();
  w.parts[250].outline = twoLines();
  Item* keep = twoLines();
  w.parts[0].outline = keep;  // index 0 is never freed by release
  w.scratch.resize(64);
  // Joins the chain headed by w, so releasing w frees it too. The pointer must not be used after
  // that release.
  EngineContext* sub = getWorkspaceForFile(&w, "C:\\d\\lid.xrq");
  sub->root = newNamedSectionNode("");
  insertItemInSection(sub, newItemOf<LineItem>(), sub->root, nullptr);
  sub->kind = 0;  // kept by the chain, not by section references

  // Asserted to be stored, since otherwise the check after the release that the name is undefined
  // would pass without proving anything.
  ASSERT_EQ(setNumberVariable(&w.variables.store, engine::engineStatus().statusCode, "NPARTS", 2.0f), 1);
  releaseWorkspace(&w);
  EXPECT_FALSE(isVariableDefined(&w.variables.store, engine::engineStatus().statusCode, "NPARTS"));
  EXPECT_EQ(w.root, nullptr);
  EXPECT_EQ(w.parts[1].outline, nullptr);
  EXPECT_EQ(w.parts[250].outline, nullptr);
  EXPECT_EQ(w.parts[0].outline, keep);
  EXPECT_EQ(w.nextWorkspace, nullptr);
  EXPECT_TRUE(w.scratch.empty());
  // A released workspace is marked with its own outline state, not the start value 0. It takes
  // initWorkspace to bring the 0 back, as the end of this test shows.
  EXPECT_EQ(w.outlineState, kOutlineStateCleared);
  // Relies on the first release having cleared the pointers it freed. The outline at index 0 is
  // still set at this point and survives this call too, so it is freed by hand next.
  releaseWorkspace(&w);  // a second release frees nothing twice
  freeItemList(&w.parts[0].outline);

  // With no parts, the part lists are left alone.
  EngineContext single{engine::engineServices()};
  constructWorkspace(&single);
  single.parts[3].outline = twoLines();
  releaseWorkspace(&single);
  EXPECT_NE(single.parts[3].outline, nullptr);
  freeItemList(&single.parts[3].outline);
  initWorkspace(&w);  // usable again
  EXPECT_EQ(w.outlineState, 0);
}

TEST(Workspace, SubWorkspaceChain) {
  EngineContext top{engine::engineServices()};
  constructWorkspace(&top);
  // New sub-workspaces go to the tail, giving top, a, b. The path is cut to its title, which keeps
  // the case it was given in.
  EngineContext* a = getWorkspaceForFile(&top, "C:\\x\\Part.XRQ");
  EngineContext* b = getWorkspaceForFile(&top, "lid.xrq");
  EXPECT_EQ(a->fileTitle, "Part.XRQ");
  EXPECT_EQ(a->parentWorkspace, &top);
  EXPECT_EQ(a->kind, kExternalWorkspaceKind);
  EXPECT_EQ(top.nextWorkspace, a);
  EXPECT_EQ(a->nextWorkspace, b);
  // Found again without regard to case, also from inside the chain.
  EXPECT_EQ(getWorkspaceForFile(&top, "D:\\other\\part.xrq"), a);
  // The search begins at the head even when asked from b, which is why a is found although it
  // stands before b.
  EXPECT_EQ(getWorkspaceForFile(b, "PART.XRQ"), a);
  // A plain search returns null for an unknown title, where getWorkspaceForFile would add a new
  // workspace to the chain.
  EXPECT_EQ(findWorkspaceByName(&top, "none.xrq"), nullptr);

  // Releasing a sub-workspace leaves the chain it sits in alone.
  releaseWorkspace(a);
  EXPECT_EQ(top.nextWorkspace, a);
  EXPECT_EQ(a->nextWorkspace, b);

  destroyWorkspace(a);  // unlinked and freed
  EXPECT_EQ(top.nextWorkspace, b);
  // Releasing the head, unlike releasing a member, takes the rest of the chain with it, here b.
  // The head itself is a local object, so it is released and not destroyed.
  releaseWorkspace(&top);
  EXPECT_EQ(top.nextWorkspace, nullptr);
}

// A source with every setting away from its start value and every owned
// member holding something.
void fillEveryField(EngineContext* w, EngineContext* sub) {
  w->status = 7;
  w->tolerance = 0.25f;
  w->unitFactor = 25.4f;
  w->root = newNamedSectionNode("");
  // Both cursors point into the tree that w owns. A clone without that tree must not inherit them,
  // or they would refer to sections of another workspace.
  w->currentSection.workspace = w;
  w->currentSection.section = w->root;
  w->savedCursor.section = w->root;
  // A failing ASSERT returns from this helper alone, which is why it has to return void; the
  // calling test carries on.
  ASSERT_EQ(setStringVariable(&w->variables.store, engine::engineStatus().statusCode, "BOARD$", "E-FLUTE"),
            1);
  w->filter.texts = 0;
  setFilterCategoryValue(kCatLinType, 5, &w->filter);
  w->filter.windows = newCategoryRange(kCatWindow, 0, 0);
  w->filter.level = 2;
  w->frontEndState.text = "front";
  w->textDefaults.size = 4.0f;
  w->serial = 1234;
  w->partCount = 2;
  w->currentPartNumber = 2;
  w->isolateCurrentPart = 1;
  w->selectedPart = 1;
  w->selectionMode = 4;
  w->parts[1].outline = twoLines();
  w->parts[1].boxStale = 0;
  w->parts[1].outlineStale = 2;
  w->parts[1].deletedCache = 1;
  w->parts[1].typeCache = 3;
  // The second value is xmax, so the clone test expects 2 there.
  w->parts[1].box = BoundingBox{1, 2, 3, 4};
  w->activeParts = std::vector<PartNumberRange>{{1, 2}};
  w->textUnit = 2.0f;
  w->mode = 6;
  w->outlineState = 1;
  // Linked by hand, without the parent pointer that getWorkspaceForFile sets. The caller holds sub
  // in a WorkspacePtr of its own, so it has to cut this link before w is destroyed; a head frees
  // its chain, and sub would be freed twice.
  w->nextWorkspace = sub;
  w->fileTitle = "box.xrq";
  w->filePath = "C:\\d\\box.xrq";
  w->kind = 1;
  w->useCount = 3;
  w->markerFlag = 1;
  w->scratch.assign(16, 1);
  w->overlayLocks[4] = 1;
  w->currentLayer = 8;
  w->bridgeSettings.autoMode = 1;
  w->lineTypeWorkspaces.push_back({sub, 3});
  w->lineTypes.push_back(LineTypeEntry{});
  w->lineTypes.back().name = "CREASE";
  w->extensionGap = 1.5f;
  w->extensionLength = 20.0f;
  w->fixedExtensionSearch = 1;
  w->tolerancePrefix = "+";
  w->toleranceSeparator = "/";
  w->fonts.built = true;
  w->storedCommands.push_back({"LINE 0,0 10,0", 12, 1, 1});
  w->storedCommandGroups = 1;
  w->storedTextLines.push_back("; built");
  w->rebuilding = 1;
}

// The clone has every setting of the source and none of its owned members:
// no tree, cursors into it, part outlines, chain, uses, scratch or
// variables, and range lists of its own.
TEST(Workspace, CloneCopiesEverySettingAndNoOwnedMember) {
  WorkspacePtr source = makeWorkspace(engine::engineServices());
  WorkspacePtr sub = makeWorkspace(engine::engineServices());
  fillEveryField(source.get(), sub.get());
  WorkspacePtr copy = makeWorkspace(engine::engineServices());
  // Source first, target second. The target is already a complete workspace, and its own start
  // values are overwritten by the settings of the source.
  cloneWorkspace(source.get(), copy.get());
  // The sub-workspace has a handle of its own: out of the source's chain.
  source->nextWorkspace = nullptr;
  const EngineContext& c = *copy;

  EXPECT_EQ(c.status, 7);
  EXPECT_FLOAT_EQ(c.tolerance, 0.25f);
  EXPECT_FLOAT_EQ(c.unitFactor, 25.4f);
  EXPECT_EQ(c.filter.texts, 0);
  EXPECT_EQ(c.filter.level, 2);
  EXPECT_EQ(c.frontEndState.text, "front");
  EXPECT_FLOAT_EQ(c.textDefaults.size, 4.0f);
  // The serial is copied like a setting, replacing the one the target got when it was made. A
  // serial therefore does not tell a clone from its source.
  EXPECT_EQ(c.serial, 1234);
  EXPECT_EQ(c.partCount, 2);
  EXPECT_EQ(c.currentPartNumber, 2);
  EXPECT_EQ(c.isolateCurrentPart, 1);
  EXPECT_EQ(c.selectedPart, 1);
  EXPECT_EQ(c.selectionMode, 4);
  // Flags, caches and boxes of a part cross over although its outline list does not, so a cloned
  // part can carry an outlineStale of 2 with a null outline.
  EXPECT_EQ(c.parts[1].boxStale, 0);
  EXPECT_EQ(c.parts[1].outlineStale, 2);
  EXPECT_EQ(c.parts[1].deletedCache, 1);
  EXPECT_EQ(c.parts[1].typeCache, 3);
  EXPECT_FLOAT_EQ(c.parts[1].box.xmax, 2.0f);
  ASSERT_TRUE(c.activeParts.has_value());
  EXPECT_EQ(c.activeParts->size(), 1u);
  EXPECT_FLOAT_EQ(c.textUnit, 2.0f);
  EXPECT_EQ(c.mode, 6);
  EXPECT_EQ(c.outlineState, 1);
  EXPECT_EQ(c.fileTitle, "box.xrq");
  EXPECT_EQ(c.filePath, source->filePath);
  EXPECT_EQ(c.kind, 1);
  EXPECT_EQ(c.markerFlag, 1);
  EXPECT_EQ(c.overlayLocks[4], 1);
  EXPECT_EQ(c.currentLayer, 8);
  EXPECT_EQ(c.bridgeSettings.autoMode, 1);
  ASSERT_EQ(c.lineTypeWorkspaces.size(), 1u);  // goes with the clone
  // The entry is copied with its pointer: source and clone name the same sub-workspace, not a
  // duplicate of it.
  EXPECT_EQ(c.lineTypeWorkspaces[0].workspace, sub.get());
  ASSERT_EQ(c.lineTypes.size(), 1u);
  EXPECT_EQ(c.lineTypes[0].name, "CREASE");
  EXPECT_FLOAT_EQ(c.extensionGap, 1.5f);
  EXPECT_FLOAT_EQ(c.extensionLength, 20.0f);
  EXPECT_EQ(c.fixedExtensionSearch, 1);
  EXPECT_EQ(c.tolerancePrefix, "+");
  EXPECT_EQ(c.toleranceSeparator, "/");
  EXPECT_TRUE(c.fonts.built);
  ASSERT_EQ(c.storedCommands.size(), 1u);
  EXPECT_EQ(c.storedCommands[0].text, "LINE 0,0 10,0");
  EXPECT_EQ(c.storedCommandGroups, 1);
  EXPECT_EQ(c.storedTextLines, std::vector<std::string>{"; built"});
  EXPECT_EQ(c.rebuilding, 1);

  // The range lists are copies: equal values, nodes of its own.
  ASSERT_NE(findFilterCategory(&c.filter, kCatLinType), nullptr);
  EXPECT_NE(c.filter.categories, source->filter.categories);
  EXPECT_EQ(findFilterCategory(&c.filter, kCatLinType)->low, 5);
  ASSERT_NE(c.filter.windows, nullptr);
  EXPECT_NE(c.filter.windows, source->filter.windows);

  // None of the owned members, nor anything pointing into them.
  EXPECT_EQ(c.root, nullptr);
  EXPECT_EQ(c.currentSection.section, nullptr);
  EXPECT_EQ(c.currentSection.workspace, nullptr);
  EXPECT_EQ(c.savedCursor.section, nullptr);
  EXPECT_FALSE(isVariableDefined(&copy->variables.store, engine::engineStatus().statusCode, "BOARD$"));
  // Still defined in the source, so cloning left the variable where it was instead of moving it.
  EXPECT_TRUE(isVariableDefined(&source->variables.store, engine::engineStatus().statusCode, "BOARD$"));
  for (const PartEntry& part : c.parts) EXPECT_EQ(part.outline, nullptr);
  EXPECT_EQ(c.nextWorkspace, nullptr);
  EXPECT_EQ(c.parentWorkspace, nullptr);
  // The source was given 3 uses; those belong to whoever refers to the source, so the clone starts
  // at 0.
  EXPECT_EQ(c.useCount, 0);
  EXPECT_TRUE(c.scratch.empty());
}

// A workspace's variables answer the built-in names of the services it holds,
// and a clone those of its source; without them a name is only a table entry.
TEST(Workspace, TheVariablesAnswerTheBuiltinNamesOfTheServicesHeld) {
  EngineServices named;
  // Returning 0 declines a name and leaves it to the variable table. For "L" the hook reports it
  // as found and supplies 42.
  named.variables.number = [](VariableWorkspace*, platform::StatusWord&, const VariableName& name, int& found,
                              float& value) {
    if (variableNameText(name) != "L") return 0;
    found = 1;
    value = 42.0f;
    return 1;
  };
  WorkspacePtr source = makeWorkspace(named);
  WorkspacePtr plain = makeWorkspace(builtinServices());
  WorkspacePtr copy = makeWorkspace(builtinServices());
  cloneWorkspace(source.get(), copy.get());
  // Gives -1 when the name has no value, a number the hook does not supply, so an unanswered name
  // cannot be mistaken for a built-in one.
  const auto read = [](EngineContext& w) {
    float value = -1.0f;
    return getNumberVariable(&w.variables.store, engineStatus().statusCode, "L", value) ? value : -1.0f;
  };
  EXPECT_FLOAT_EQ(read(*source), 42.0f);
  // The copy was made with the built-in services and would read -1 like the plain workspace; 42
  // shows that cloning replaced its services with those of the source.
  EXPECT_FLOAT_EQ(read(*copy), 42.0f);
  EXPECT_FLOAT_EQ(read(*plain), -1.0f);
}

// A workspace's variables read and report into the engine's records, and a
// clone into the records of its source.
TEST(Workspace, TheVariablesUseTheEngineRecordsAndACloneItsSources) {
  WorkspacePtr source = makeWorkspace(builtinServices());
  EXPECT_EQ(source->variables.store.records.variables, &variableGlobals());
  EXPECT_EQ(source->variables.store.records.parser, &parserState());
  auto own = std::make_unique<VariableGlobals>();
  ParserState parser;
  // Swapped before cloning, so that the clone can be told apart from a new workspace, which would
  // point at the engine's own records.
  source->variables.store.records = VariableRecords{own.get(), &parser};
  WorkspacePtr copy = makeWorkspace(builtinServices());
  cloneWorkspace(source.get(), copy.get());
  EXPECT_EQ(copy->variables.store.records.variables, own.get());
  EXPECT_EQ(copy->variables.store.records.parser, &parser);
  // Locals are destroyed in reverse order of declaration, so the records would go before source,
  // which was declared ahead of them. Resetting both workspaces here ends them while the records
  // they point to still exist.
  copy.reset();
  source.reset();
}

}  // namespace workspace_test
}  // namespace
}  // namespace engine
