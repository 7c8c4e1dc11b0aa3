/*
 * Fills a record with something to show, from a design file, a section of the current workspace or
 * a picture, and draws it into a device context. A load or paste resets the display fields, sets
 * the record's cursor, measures or takes over the box and marks the record as having content; a
 * draw pass refuses a record without that mark and otherwise fits the box into the picture.
 * Content read from a file lives in the record's private workspace, while a document's section is
 * only pointed at. The engine status and the interrupt flag are shared by these steps, so they are
 * cleared around them to keep one step's outcome out of the next.
 */
#include "frontend/doc_plot_entries.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace_globals.h"
#include "engine/context/workspace_services.h"
#include "engine/design_plot/view_plot.h"
#include "engine/files/file_kind.h"
#include "engine/geometry/transform.h"
#include "engine/images/picture_import.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/layers/picture_paste.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/sections/boxes.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"
#include "frontend/command_runner.h"
#include "frontend/entry_forms.h"
#include "frontend/plot_entry.h"
#include "frontend/zip_entry.h"
#include "pal/gdi/dc.h"
#include "pal/gdi/gdi_objects.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kZippedModelKind = 60;  // ".zae"
// Shares the answer of pasteFileIntoDocument with the kImport codes, so it must stay different
// from them.
constexpr int kNoThumbnail = 16;
constexpr int kPictureKind = 1;
constexpr int kCounterPlotKind = 4;
// Workspace modes a load gives (the workspace's mode field): a design with
// parts, a design with a folded part (or a foreign 3D file), a layout, a
// counter layout; a workspace in mode 9 is never reset or loaded into.
constexpr int32_t kDesignMode = 1;
constexpr int32_t kFoldedMode = 2;
constexpr int32_t kLayoutMode = 3;
constexpr int32_t kCounterMode = 6;
constexpr int32_t kKeptMode = 9;
// Compared with the record's mode, not with the workspace's.
constexpr int32_t kPrintLikeMode = 4;

// The display fields back to their start values, the plot kind stored.
void resetDisplayFields(DocPlotRecord* record, int32_t plotKind) {
  // A stop asked before the load or paste does not stop it.
  workspaceGlobals().interruptRequested = 0;
  // Cleared first and set again only at the end of a successful load or paste, so a record that
  // failed midway is not drawn.
  record->hasContent = 0;
  record->plotKind = plotKind;
  record->flag = 0;
  record->drawSwitch = 0;
  record->mirrored = 0;
  record->degenerate = 0;
  // 1 means no stretch; the draw pass then leaves the fitted placement as it is.
  record->scaleFactor = 1.0f;
  record->page = 0;
  record->flagPair = {1, 0};
  // A draw pass picks out a single part only for a number above 0, so -1 shows the design without
  // that choice.
  record->partNumber = -1;
  record->drawn = 0;
}

// Makes the workspace current (with the view that is) for its lifetime.
class CurrentWorkspaceScope {
 public:
  explicit CurrentWorkspaceScope(EngineContext* workspace) { pushCurrentContext(workspace, currentView()); }
  ~CurrentWorkspaceScope() { popCurrentContext(); }
  // A copy would pop the context a second time, so copying is ruled out.
  CurrentWorkspaceScope(const CurrentWorkspaceScope&) = delete;
  CurrentWorkspaceScope& operator=(const CurrentWorkspaceScope&) = delete;
};

// The engine's status as the out status (the section's own code when the
// engine left none), the status blanked.
bool failLoad(std::string& outStatus, platform::StatusCode fallback) {
  // Answers false in each case, so a caller can fill the status and leave in one return statement.
  // A pending stop is dropped with the failure.
  workspaceGlobals().interruptRequested = 0;
  EngineStatus& status = engineStatus();
  platform::StatusWord code = takeStatusCodes(status);
  if (code.isBlank()) code = fallback;
  outStatus = code.str();
  return false;
}

// The code of a failed load into the last-error buffer.
void reportLoadFailure(const std::string& code) {
  // failLoad has already blanked the engine status, so the code is put back there for
  // takeEngineErrorCode to pick up.
  engineStatus().statusCode = platform::StatusWord(code);
  takeEngineErrorCode();
}

bool defined(EngineContext* workspace, const char* name) {
  const bool answer = isVariableDefined(&workspace->variables.store, engineStatus().statusCode, name);
  // The status is blanked after the query because loadFileIntoWorkspace tests it again after
  // classifying and would take a code left here for a failed load.
  clearStatus(engineStatus());
  return answer;
}

// The mode a loaded design gives its workspace, the part count read for a
// design with parts.
void classifyLoadedWorkspace(EngineContext* workspace, DocPlotRecord* record) {
  // The order decides when several marks are present: a design with both LAY.CNTR and LAY.N1UPS
  // becomes mode 6 with plot kind 4, not mode 3. A workspace already in folded mode keeps it
  // unless one of the two variables is defined.
  if (defined(workspace, "LAY.CNTR")) {
    workspace->mode = kCounterMode;
    record->plotKind = kCounterPlotKind;
  } else if (defined(workspace, "LAY.N1UPS")) {
    workspace->mode = kLayoutMode;
  } else if (workspace->mode != kFoldedMode) {
    if (lookupSection(workspace, workspace->root, "FOLDED") != nullptr) {
      workspace->mode = kFoldedMode;
    } else {
      workspace->mode = kDesignMode;
      int current = 0;
      workspace->partCount = readPartCount(workspace, current);
      clearStatus(engineStatus());
      // The part boxes are brought up to date only when the count is above 0; a design without
      // parts has none to refresh.
      if (workspace->partCount > 0) refreshPartBoxes(workspace, nullptr, 0);
    }
  }
}

// Steps shared by a load and a paste once the cursor is set: the part, the
// filter and the box of the shown items.
void finishShownSection(DocPlotRecord* record, EngineContext* workspace, int32_t part, const BoundingBox* box) {
  // The caller passes an index among the live parts, while the record keeps the part's number. A
  // negative index means no part and is stored as -1.
  record->partNumber = part < 0 ? -1 : partNumberOfLiveIndex(workspace, part);
  initItemFilter(&record->filter);
  if (box != nullptr) {
    record->box = *box;
  } else {
    record->box = BoundingBox{};
    clearCommandState(engineGlobals());
    // The box is measured through the record's cursor and filter, so both must be set before this
    // call.
    plotExtentsBox(record->cursor, &record->filter, true, identityTransform(), &record->box);
  }
}

}  // namespace

DocPlotRecord::~DocPlotRecord() {
  // The order matters: the release still reads the shown workspace and may empty the private one,
  // so it comes before the workspace itself is released and its members are destructed.
  releaseDocPlotRecord(this);
  releaseWorkspace(&privateWorkspace);
  destructWorkspaceMembers(&privateWorkspace);
}

void constructDocPlotRecord(DocPlotRecord* record) {
  if (record == nullptr) return;
  // The counterpart of destructWorkspaceMembers in the destructor, so it belongs to a new record
  // and not to one in use.
  constructWorkspace(&record->privateWorkspace);
  resetDisplayFields(record, 0);
  record->cursor = SectionCursor{};
  initItemFilter(&record->filter);
  record->shownWorkspace = nullptr;
  record->box = BoundingBox{};
  // White until the caller chooses another colour.
  record->backgroundColour = 0xFFFFFF;
  record->transform = identityTransform();
  record->reservedA.fill(0);
  record->reservedB.fill(0);
  record->itemList.reset();
}

std::unique_ptr<DocPlotRecord> makeDocPlotRecord(const EngineServices& services) {
  auto record = std::make_unique<DocPlotRecord>(services);
  constructDocPlotRecord(record.get());
  return record;
}

std::unique_ptr<DocPlotRecord> makeDocPlotRecord() { return makeDocPlotRecord(engineServices()); }

void releaseDocPlotRecord(DocPlotRecord* record) {
  if (record == nullptr) return;
  // A second call finds hasContent at 0 and does not empty the workspace again; the filter, the
  // item lists and the status are reset either way.
  if (record->hasContent != 0) {
    // Only the record's own workspace is emptied: a document's workspace
    // whose section was shown keeps its design.
    if (record->shownWorkspace == &record->privateWorkspace) releaseWorkspaceData(&record->privateWorkspace);
    record->shownWorkspace = nullptr;
    record->cursor = SectionCursor{};
    record->hasContent = 0;
  }
  resetItemFilter(&record->filter);
  record->itemList.reset();
  record->secondItems.reset();
  workspaceGlobals().interruptRequested = 0;
  EngineStatus& status = engineStatus();
  clearStatus(status);
  status.pendingStatusCode.text[0] = ' ';
}

// Works in two ways. With a path, the file is read into the private workspace; with an empty path,
// a section of the current workspace is shown in place, so the caller must have made the right
// workspace current. On failure the out status holds a code and hasContent stays 0.
bool loadFileIntoWorkspace(const DocPlotLoad& load, int32_t& outFlag, DocPlotRecord* record,
                           std::string& outStatus) {
  outFlag = 0;
  outStatus.clear();
  if (record == nullptr) return failLoad(outStatus, status::UFAOPN);
  resetDisplayFields(record, load.plotKind);
  const bool fromFile = !load.path.empty();
  EngineContext* workspace = fromFile ? &record->privateWorkspace : currentWorkspace();
  if (workspace == nullptr) return failLoad(outStatus, status::UFAINC);
  // A private workspace in mode 9 skips both the reset here and the load below, and goes on to the
  // root test with the design it already holds.
  if (fromFile && workspace->mode != kKeptMode) {
    releaseWorkspaceData(workspace);
    initWorkspace(workspace);
  }
  // Leaves the earlier workspace current again on each return below, the failures included.
  CurrentWorkspaceScope current(workspace);
  record->shownWorkspace = workspace;
  initItemFilter(&record->filter);

  if (!fromFile) {
    // The first source given wins: a ready cursor, then a section path, then the workspace's
    // current section.
    if (load.section != nullptr) {
      record->cursor = *load.section;
    } else if (load.sectionPath != nullptr && load.sectionPath[0] != '\0') {
      SectionCursor named;
      // Both the answer and the section are tested, since a cursor without a section has nothing
      // to draw.
      if (resolveFromWorkspace(workspace, load.sectionPath, &named) != 1 || named.section == nullptr) {
        record->shownWorkspace = nullptr;
        return failLoad(outStatus, status::USNNOT);
      }
      record->cursor = named;
    } else {
      // The cursor is copied, so moving the record's cursor later does not move the workspace's.
      record->cursor = workspace->currentSection;
    }
    if (record->cursor.section == nullptr) {
      record->shownWorkspace = nullptr;
      return failLoad(outStatus, status::UFAINC);
    }
    record->hasContent = 1;
    finishShownSection(record, workspace, load.partNumber, load.box);
    return true;
  }

  // The outcome of the load is judged by the status alone, so a code left by earlier work would
  // make a good file fail.
  clearStatus(engineStatus());
  if (foreign3DFileKind(load.path.c_str()) != 0) {
    workspace->mode = kFoldedMode;
  } else if (workspace->mode != kKeptMode) {
    clearCommandState(engineGlobals());
    WorkspaceLoadRequest request;
    request.fileName = load.path;
    request.kind = load.loaderMode == 1 ? kLoadWithoutCursor : kLoadIntoWorkspace;
    // A path of ":" names no section for the loader, yet it counts as given when the cursor is set
    // below. It therefore shows the root even in a design with a FOLDED section, where an empty
    // path would show FOLDED.
    if (load.sectionPath != nullptr && load.sectionPath[0] != '\0' && std::string_view(load.sectionPath) != ":")
      request.sectionName = load.sectionPath;
    request.runStoredCommands = load.loaderOption == 1;
    WorkspaceLoadResult result;
    loadWorkspaceFile(workspace, request, result);
    outFlag = result.outFlag;
    clearCommandState(engineGlobals());
    EngineStatus& status = engineStatus();
    // Warnings, a stop and damaged records still leave a design to show.
    if (status.statusCode.isWarning() || status.statusCode == status::ZZSTOP) clearStatus(status);
    if (status.pendingStatusCode.isWarning() || status.pendingStatusCode == status::NICODW)
      status.pendingStatusCode.text[0] = ' ';
    // Classifying waits for a blank status: a failed load is released below and needs no mode.
    if (status.statusCode.isBlank() && status.pendingStatusCode.isBlank()) classifyLoadedWorkspace(workspace, record);
  }
  EngineStatus& status = engineStatus();
  // A load may end without a code and without a section tree. It is given a code here so that it
  // takes the same way out as other failures.
  if (status.statusCode.isBlank() && status.pendingStatusCode.isBlank() && workspace->root == nullptr)
    status.statusCode.set(status::FFAOPN);
  if (!status.statusCode.isBlank() || !status.pendingStatusCode.isBlank()) {
    // Drops whatever was read before the failure, so that no half-loaded design stays in the
    // record.
    releaseWorkspaceData(workspace);
    record->shownWorkspace = nullptr;
    return failLoad(outStatus, status::FFAOPN);
  }
  // The root is the starting choice; the FOLDED section replaces it only when the caller named no
  // section at all.
  setSectionCursor(workspace, workspace->root, &record->cursor);
  record->hasContent = 1;
  if (load.section == nullptr && (load.sectionPath == nullptr || load.sectionPath[0] == '\0'))
    if (ItemTreeNode* folded = lookupSection(workspace, workspace->root, "FOLDED"))
      setSectionCursor(workspace, folded, &record->cursor);
  finishShownSection(record, workspace, load.partNumber, load.box);
  return true;
}

// A zipped model counts as a picture because pasteFileIntoDocument can show its thumbnail.
bool isPreviewPicture(const std::string& path) {
  return imageFileKind(path) != kPictureOther || foreign3DFileKind(path.c_str()) == kZippedModelKind;
}

// Imports the picture into the workspace's paste section, takes the resulting node out of it and
// defines that node as a section under the root, where the ordinary drawing finds it. Answers a
// kImport code, or kNoThumbnail for a zipped model without one.
int pasteFileIntoDocument(DocPlotRecord* record, const std::string& path) {
  if (record == nullptr) return kImportUnreadable;
  resetDisplayFields(record, kPictureKind);
  EngineContext* workspace = &record->privateWorkspace;
  releaseWorkspaceData(workspace);
  initWorkspace(workspace);
  CurrentWorkspaceScope current(workspace);
  // The import works in a workspace with a current section, so one left empty by the reset gets a
  // root named "S" and a cursor on it.
  if (workspace->currentSection.section == nullptr) {
    if (workspace->root == nullptr) workspace->root = newNamedSectionNode("S");
    setSectionCursor(workspace, workspace->root, &workspace->currentSection);
  }
  // Two names are kept apart: the picture to import and the temporary file to delete. The second
  // stays empty for an ordinary picture, so the caller's own file is not removed.
  std::string picture = path;
  std::string thumbnail;
  if (foreign3DFileKind(path.c_str()) == kZippedModelKind) {
    // The JPEG is tried first and the PNG only when that fails.
    if (!extractZipEntryToTempFile(path, "thumbnail.jpg", thumbnail) &&
        !extractZipEntryToTempFile(path, "thumbnail.png", thumbnail)) {
      releaseWorkspaceData(workspace);
      return kNoThumbnail;
    }
    picture = thumbnail;
  }
  const int result = importPictureFile(workspace, picture, 0.0f, 0.0f, 1.0f, false);
  // Deleted before the result is looked at, so the temporary file goes away after a failed import
  // too. The error code form keeps a failed delete from throwing.
  if (!thumbnail.empty()) {
    std::error_code ignored;
    std::filesystem::remove(thumbnail, ignored);
  }
  ItemTreeNode* entry = result == kImportPlaced ? getPasteEntry(workspace, 0) : nullptr;
  // A failed import, a missing paste entry and a failed detach all leave a null node and share the
  // branch below.
  ItemTreeNode* node = entry != nullptr ? detachSectionNode(pasteSection(workspace), entry->firstNumber) : nullptr;
  if (node == nullptr) {
    releaseWorkspaceData(workspace);
    clearStatus(engineStatus());
    // An import reported as placed but without a node becomes kImportUnreadable, so kImportPlaced
    // is answered only when there is something to show.
    return result == kImportPlaced ? kImportUnreadable : result;
  }
  // The node must be detached by now, or it would go with the paste section that is freed here.
  freePasteSection(workspace);
  defineSection(node, "D", kPastedPictureNumber, workspace->root);
  setSectionCursor(workspace, workspace->root, &record->cursor);
  finishShownSection(record, workspace, -1, nullptr);
  // Whether the record's placement mirrors or flattens the picture; a flat
  // one keeps the ratio of its surviving scales.
  const Transform2D& t = record->transform;
  // A negative determinant means the placement turns the picture over: a = -1, d = 1 and b = c = 0
  // give -1, so mirrored is 1.
  record->mirrored = transformDeterminant(t) < 0.0f ? 1 : 0;
  TransformAnalysis analysis;
  analyseTransform(t, analysis);
  record->degenerate = analysis.classCode == 2 ? 1 : 0;
  record->scaleFactor = 1.0f;
  if (record->degenerate != 0) {
    // The larger of |a| and |c| is the divisor, so a division by zero cannot occur. With a = 4, b
    // = 2, c = 2 and d = 1 the factor is 1 / 4 = 0.25; with a and c both 0 it stays 1.
    const float a = std::fabs(t.a), b = std::fabs(t.b), c = std::fabs(t.c), d = std::fabs(t.d);
    if (c <= a && a > 0.0f)
      record->scaleFactor = d / a;
    else if (c > 0.0f)
      record->scaleFactor = b / c;
  }
  record->shownWorkspace = workspace;
  record->hasContent = 1;
  return kImportPlaced;
}

bool engineLoadFileForPreview(const DocPlotLoad& load, DocPlotRecord* record, int32_t& outFlag,
                              std::string& outStatus) {
  EntryFrame frame(kLocked, nullptr, nullptr);
  const bool loaded = loadFileIntoWorkspace(load, outFlag, record, outStatus);
  // Reported while the frame is still held, because the code travels through the shared engine
  // status.
  if (!loaded) reportLoadFailure(outStatus);
  return loaded;
}

bool engineLoadFileIntoWorkspace(EngineContext* workspace, const DocPlotLoad& load, DocPlotRecord* record,
                                 std::string& outStatus) {
  // An empty path in the load shows a section of the current workspace, so the frame is opened
  // with the caller's workspace.
  EntryFrame frame(kContext, workspace, nullptr);
  int32_t flag = 0;
  const bool loaded = loadFileIntoWorkspace(load, flag, record, outStatus);
  if (!loaded) reportLoadFailure(outStatus);
  return loaded;
}

int enginePasteFile(DocPlotRecord* record, const std::string& path) {
  EntryFrame frame(kLocked, nullptr, nullptr);
  return pasteFileIntoDocument(record, path);
}

void engineReleaseDocPlotWorkspace(DocPlotRecord* record) {
  EntryFrame frame(kLocked, nullptr, nullptr);
  releaseDocPlotRecord(record);
}

namespace {

// What a pass borrows of the engine and gives back: the plotting record
// (plot-in-progress, print and the picture switches), the current workspace
// and view. The interrupt flag is cleared before and after the pass.
class DocPlotPassScope {
 public:
  // The member picture_ is built before this body runs, so it holds the switches as they were
  // before the changes below, and it gives them back after the destructor's body has ended.
  DocPlotPassScope(EngineContext* workspace, EngineView* view, bool highlight, bool printLike) {
    pushCurrentContext(workspace, view);
    PlotGlobals& g = plotGlobals();
    g.plotInProgress = highlight ? 1 : 0;
    // Only ever switched on here; an ordinary pass leaves the option as it finds it.
    if (printLike) g.printOption = 1;
    workspaceGlobals().interruptRequested = 0;
  }
  ~DocPlotPassScope() {
    workspaceGlobals().interruptRequested = 0;
    popCurrentContext();
  }
  DocPlotPassScope(const DocPlotPassScope&) = delete;
  DocPlotPassScope& operator=(const DocPlotPassScope&) = delete;

 private:
  PictureGlobalsScope picture_;  // restores every plotting switch
};

}  // namespace

// Draws either the record's content or, given items, a highlight over it. A highlight pass paints
// no background, applies no plot style and picks out no part, so what the first pass drew stays
// visible beneath it. Answers 1 when the engine status is good at the end, else 0.
int drawDocPlotPass(DocPlotRecord* record, const std::string* name, pal::Dc* dc, int32_t width, int32_t height,
                    const Item* items, int option) {
  (void)option;
  if (record == nullptr || dc == nullptr || width <= 0 || height <= 0) return 0;
  const bool highlight = (name != nullptr && !name->empty()) || items != nullptr;
  // Filled before the content is tested, so a record without content still shows a blank page
  // although the answer is 0.
  if (!highlight) dc->FillRect(pal::RECT{0, 0, width, height}, pal::CreateSolidBrush(record->backgroundColour));
  EngineContext* workspace = record->shownWorkspace;
  if (record->hasContent == 0 || workspace == nullptr || record->cursor.section == nullptr) return 0;
  // Items by name alone are not drawn: nothing in the engine lists items by
  // a name.
  if (highlight && items == nullptr) return 0;

  // Declared before the scope so that it is destroyed after it: the context is popped while the
  // view still exists.
  EngineViewPtr view(newEngineView());
  DocPlotPassScope borrowed(workspace, view.get(), highlight, record->mode == kPrintLikeMode);
  // The start state empties the view register: the scope has saved it.
  initEngineView(view.get());
  setCurrentView(view.get());
  clearStatus(engineStatus());
  clearCommandState(engineGlobals());
  view->displayWidth = width;
  view->displayHeight = height;
  view->windowBox = BoundingBox{0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)};
  if (!highlight && record->hasPlotStyle != 0) {
    int32_t number = 0;
    view->display1.plotStyles = findStyleSet(record->plotStyleName, number);
    // A style that is not found must not leave a code, since the status decides the answer of the
    // whole pass.
    clearStatus(engineStatus());
  }
  // A fixed transform is used as the caller set it. Otherwise each pass fits the same box anew,
  // and with the same width and height a highlight lands exactly on the first pass.
  if (record->fixedTransform == 0) {
    Transform2D fitted = fitDesignToPicture(record->box, width, height, record->fitMargin);
    if (record->scaleFactor != 1.0f) {
      // The scale factor stretches y about the centre of the picture.
      const float centre = static_cast<float>(height) / 2;
      fitted.d *= record->scaleFactor;
      // With a height of 200, a factor of 0.5 and oy at 180, the centre is 100 and oy becomes 100
      // + 80 * 0.5 = 140. Scaling d alone would shift the picture away from the centre.
      fitted.oy = centre + (fitted.oy - centre) * record->scaleFactor;
    }
    record->transform = fitted;
  }
  std::unique_ptr<PlotContext> plot(newPlotContext(std::make_shared<CScreenPlot>(dc)));
  plot->mode = kDeviceModeScreen;
  plot->windowWalk = 1;
  plot->viewBox = view->windowBox;

  // The shown workspace may belong to a document, so its part number is borrowed for the plot and
  // put back afterwards. Nothing between the two places may return early.
  int32_t savedPart = workspace->currentPartNumber;
  const bool onePart = !highlight && record->partNumber > 0;
  if (onePart) workspace->currentPartNumber = record->partNumber;
  // A highlight pass draws its list as a temporary section of its own,
  // placed as the first pass.
  ItemTreeNode* listSection = nullptr;
  SectionCursor listCursor;
  if (highlight) {
    listSection = newNamedSectionNode("");
    itemListBox(items, &listSection->box);
    int16_t number = 0;
    // Stops at the most items one tree may hold; items beyond that are left out of the highlight.
    for (const Item* item = items; item != nullptr && number < kMaxItemsPerTree; item = item->next) {
      Item* copy = copyItem(item);
      if (copy == nullptr) continue;
      copy->next = nullptr;
      // The copies are numbered afresh in list order, so items numbered 7, 7 and 9 become 1, 2 and
      // 3 and none shares a number. The caller's items keep their own numbers and links.
      copy->number = ++number;
      insertItemInSection(workspace, copy, listSection, nullptr);
    }
    setSectionCursor(workspace, listSection, &listCursor);
  }
  {
    ItemFilter filter;
    initItemFilter(&filter);
    // The plot works on a copy, which leaves the record's filter as it was for the next pass.
    copyItemFilter(&record->filter, &filter);
    ViewPlotRequest request;
    request.cursor = highlight ? &listCursor : &record->cursor;
    request.filter = &filter;
    request.commandMode = true;
    request.placement = record->transform;
    request.settings = &view->display1;
    request.passFlag = onePart;
    (void)plotViewContents(view.get(), plot.get(), request);
    resetItemFilter(&filter);
  }
  // Freed only after the plot, as the list cursor points into this section.
  if (listSection != nullptr) freeItemTree(&listSection);
  workspace->currentPartNumber = savedPart;
  plot->surface->Flush();
  record->drawn = 1;
  // The plot's own result is dropped, so the status is read here, before it is cleared for the
  // next caller. The drawn mark above is set whatever the outcome.
  const bool ok = engineStatus().statusCode.ok();
  clearStatus(engineStatus());
  return ok ? 1 : 0;
}

int drawDocPlot(DocPlotRecord* record, int32_t page, pal::Dc* dc, int32_t width, int32_t height, int option) {
  if (record == nullptr) return 0;
  record->page = page;
  const int first = drawDocPlotPass(record, nullptr, dc, width, height, nullptr, option);
  // The highlight pass runs only when a name or items are set, and its answer then replaces that
  // of the first pass.
  if (record->secondName.empty() && !record->secondItems) return first;
  return drawDocPlotPass(record, &record->secondName, dc, width, height, record->secondItems.get(), option);
}

int engineDocPlotPage(DocPlotRecord* record, int32_t page, pal::Dc* dc, int32_t width, int32_t height, int option) {
  EntryFrame frame(kLocked, nullptr, nullptr);
  return drawDocPlot(record, page, dc, width, height, option);
}

void engineSetDocPlotPage(DocPlotRecord* record, int32_t page) {
  // Only stores the number; drawDocPlot overwrites it with its own page argument.
  if (record != nullptr) record->page = page;
}

bool setDocPlotName(const std::string& name, DocPlotRecord* record) {
  if (record == nullptr) return false;
  EngineLockGuard lock(engineLock());
  int32_t number = 0;
  // Only the name is kept, and each pass looks the style set up again. An unknown name leaves the
  // record's earlier style in place.
  const bool found = findStyleSet(name, number) != nullptr;
  clearStatus(engineStatus());
  if (!found) return false;
  record->hasPlotStyle = 1;
  record->plotStyleName = name;
  return true;
}

// The request names no record. Loads, pastes and draw passes clear the flag as they begin, so a
// request made earlier does not stop them.
void engineRequestStop() {
  EngineLockGuard lock(engineLock());
  workspaceGlobals().interruptRequested = 1;
}

void engineClearStopRequest() {
  EngineLockGuard lock(engineLock());
  workspaceGlobals().interruptRequested = 0;
}

}  // namespace engine
