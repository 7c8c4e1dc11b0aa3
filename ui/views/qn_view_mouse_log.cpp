// The click log of the common view: recording what the user does into a
// text file, replaying such a file into the view through its own mouse
// handlers, saving the gold design a replay is checked against, and feeding
// one click typed into a dialog. Everything runs on the user-interface
// thread; replay blocks it during its pauses.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pal/clock.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/usage_tracking.h"
#include "ui/documents/qn_doc.h"
#include "frontend/gold_compare_entry.h"
#include "ui/views/mouse_click_dlg.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

constexpr UINT kProductNameString = 110;
constexpr UINT kTextFilterString = 22956;
constexpr UINT kTextExtensionString = 22957;
constexpr UINT kStartLoggingString = 24473;
constexpr UINT kEndLoggingString = 24474;
constexpr UINT kSaveGoldString = 25289;
// Replay sleeps for these lengths after a tool selection, after each step of a drag and after a
// release, so a long drag costs one kMovePause per point that ReleaseMoves returns.
constexpr DWORD kToolPause = 100;
constexpr DWORD kMovePause = 50;
constexpr DWORD kReleasePause = 100;
// Narrower windows are never taken as a value (small icons and spin arrows).
constexpr int kNarrowWindow = 24;

// A file dialog takes its default extension without the dot, so ".txt" becomes "txt"; text with no
// leading dot and empty text come back unchanged.
std::string extensionWithoutDot(const std::string& extension) {
  return !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
}

// The command's own resource string doubles as the event's DiagType, and its first line alone is
// sent. A new command passed here therefore needs a string under its own id.
void trackHelpEvent(const std::string& helpType, int commandId) {
  TrackEvent("Help", {{"ec_s@HelpType", helpType}, {"ec_s@DiagType", FirstLine(LoadResourceString(static_cast<UINT>(commandId)))}});
}

// Null when the main window is missing or is not a CMainFrame, so replay tests the result before
// each use and can run with no dialog at all.
CPlayMouseLogDlg* playDialog() {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  return frame != nullptr ? frame->GetPlayMouseLogDialog() : nullptr;
}

void closePlayDialog() {
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->DestroyPlayMouseLogDialog();
}

// Windows of these two kinds are walked into and never listed themselves; a window of another kind
// is judged as one control, and its children are not visited.
bool isContainer(CWnd* window) {
  return window->IsKindOf(RUNTIME_CLASS(CDialog)) || window->IsKindOf(RUNTIME_CLASS(CDockablePane));
}

int windowWidth(CWnd* window) {
  CRect rect;
  window->GetWindowRect(&rect);
  return rect.Width();
}

}  // namespace

// ---- the tool-control pane ----

void CQNView::CollectPromptControls(CWnd* root, PromptEntry* entries, int& count) {
  // A hidden window ends the walk for its whole subtree, so controls the current tool does not
  // show are neither logged nor set by replay.
  if (root == nullptr || root->GetSafeHwnd() == nullptr || !root->IsWindowVisible()) return;
  if (isContainer(root)) {
    for (CWnd* child = root->GetWindow(GW_CHILD); child != nullptr && count < kMaxPromptEntries;
         child = child->GetWindow(GW_HWNDNEXT))
      CollectPromptControls(child, entries, count);
    return;
  }
  // A label opens a new entry with no value yet. It then falls through to the width test below,
  // where a label wider than kNarrowWindow becomes its own value for the time being.
  if (root->IsKindOf(RUNTIME_CLASS(CStatic))) {
    if (count < kMaxPromptEntries) entries[count++] = PromptEntry{root, nullptr, 0, 0};
  } else if (auto* button = dynamic_cast<CButton*>(root)) {
    // The mask keeps the low word, where the button styles live, and drops the general window
    // styles in the high word.
    const DWORD type = button->GetStyle() & 0xFFFF;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
      if (count < kMaxPromptEntries)
        entries[count++] = PromptEntry{root, root, 1, static_cast<uint8_t>(button->GetCheck() != 0 ? 1 : 0)};
      return;
    }
  }
  // A wide window holds the value of the latest label; a wide label stands
  // as its own value until a following control takes its place.
  if (root->IsKindOf(RUNTIME_CLASS(CBitmapButton)) || windowWidth(root) <= kNarrowWindow || count == 0) return;
  entries[count - 1].value = root;
}

CWnd* CQNView::toolControlPane() { return static_cast<CWnd*>(GetFrameObject()); }

// Drops labels that never got a value by moving the kept entries forward in place: with values at
// 0 and 2 but none at 1, entry 2 moves to 1 and the result is 2. Callers count on this, because
// replay uses entry.value without a null test. Entries past the returned count are stale.
int CQNView::collectValueEntries(CWnd* pane, PromptEntry* entries) {
  int count = 0;
  CollectPromptControls(pane, entries, count);
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (entries[i].value != nullptr) entries[kept++] = entries[i];
  return kept;
}

// ---- recording ----

void CQNView::writeClickLog(const std::string& text) {
  // The text is flushed after each write, so the file holds everything up to the last event even
  // if the program stops abruptly. Outside a recording the call does nothing, which lets callers
  // write without checking first.
  if (recording_ == 0 || !clickLog_ || text.empty()) return;
  (void)std::fwrite(text.data(), 1, text.size(), clickLog_.get());
  (void)std::fflush(clickLog_.get());
}

void CQNView::endRecording() {
  recording_ = 0;
  clickLog_.reset();
}

// The pixel is turned into design coordinates and divided by the unit factor, so the logged
// numbers depend on neither zoom nor scroll position. With a factor of 25.4, a design x of 50.8 is
// logged as 2; documentToPixel multiplies it back during replay.
void CQNView::LogMouseClick(int button, const CPoint& point, UINT flags, int down) {
  if (recording_ == 0) return;
  const CCoord design = DeviceToDesign(CCoord(static_cast<float>(point.x), static_cast<float>(point.y)));
  float unit = GetUnitFactor();
  // Written as a negated comparison so that NaN, as well as zero and negative factors, falls back
  // to 1 before the division.
  if (!(unit > 0.0f)) unit = 1.0f;
  writeClickLog(FormatMouseLine(button, flags, down != 0, design.x / unit, design.y / unit));
}

// Uses the same collection as the replay of a "prompts:" line, so the labels written here are the
// ones replay looks up. A change to how controls are collected affects both directions.
void CQNView::LogPrompts() {
  if (recording_ == 0) return;
  CWnd* pane = toolControlPane();
  if (pane == nullptr) return;
  PromptEntry entries[kMaxPromptEntries];
  const int count = collectValueEntries(pane, entries);
  writeClickLog(FormatPromptsLine(entries, count));
}

void CQNView::LogCurrentTool() {
  if (recording_ == 0) return;
  writeClickLog(FormatToolLine(GetCurrentToolId()));
}

void CQNView::OnUpdateRecordClicks(CCmdUI* pCmdUI) {
  pCmdUI->SetText(FirstLine(LoadResourceString(recording_ != 0 ? kEndLoggingString : kStartLoggingString)));
}

// While a recording runs, the play command offers to save the gold file instead, matching the
// branch in OnPlayClickLog. At other times its text is the string stored under the command's own
// id.
void CQNView::OnUpdatePlayClickLog(CCmdUI* pCmdUI) {
  pCmdUI->SetText(FirstLine(LoadResourceString(recording_ != 0 ? kSaveGoldString : kPlayClickLogCommand)));
}

// One command toggles the recording. Stopping asks first, and any answer but Yes keeps it running;
// starting needs a chosen file, and a failure on the way leaves recording_ at 0 with no open log.
void CQNView::OnRecordClicks() {
  if (recording_ != 0) {
    const std::string question = "End recording tools to file " + clickLogPath_;
    if (ShowMessageBox(question, LoadResourceString(kProductNameString), MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO,
                       this) == IDYES)
      endRecording();
  } else {
    CFileDialog dialog(FALSE, extensionWithoutDot(LoadResourceString(kTextExtensionString)), "", OFN_OVERWRITEPROMPT,
                       LoadFileDialogFilter(kTextFilterString), this);
    if (dialog.DoModal() == IDOK && !dialog.GetPathName().empty()) {
      const std::string path = dialog.GetPathName();
      // The old file is removed before the new one is opened. A file that does not exist yet gives
      // ENOENT, the normal case for a new name, so only other errors stop the start; errno is
      // cleared so an earlier value cannot be mistaken for this call's.
      errno = 0;
      if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        (void)ShowMessageBox("Failed to delete file " + path + ".\n" + std::strerror(errno),
                             LoadResourceString(kProductNameString), MB_TASKMODAL | MB_ICONERROR | MB_OK, this);
      } else {
        // writeClickLog needs both this flag and an open file, so the flag has to be taken back
        // below when the open fails.
        recording_ = 1;
        clickLog_.reset(std::fopen(path.c_str(), "w"));
        if (!clickLog_) {
          const std::string reason = std::string(std::strerror(errno)).substr(0, 1024);
          (void)ShowMessageBox("Failed to open file " + path + ".\n" + reason,
                               LoadResourceString(kProductNameString), MB_TASKMODAL | MB_ICONQUESTION, this);
          recording_ = 0;
        } else {
          clickLogPath_ = path;
          const CDocument* doc = GetDocument();
          // The header names the recorded document. Its first word matches no branch in
          // PlayClickLog, so replay passes over it. The tool line that follows lets a replay start
          // in the tool that was active here.
          writeClickLog("Clicklog path: " + (doc != nullptr ? doc->GetPathName() : std::string()) + "\n");
          LogCurrentTool();
        }
      }
    }
  }
  // Reached on every path, so a cancelled dialog or a failed open is counted as a use too.
  trackHelpEvent("Mouse Click Log", static_cast<int>(kRecordClicksCommand));
}

// ---- the gold file ----

void CQNView::SaveGoldFile() {
  CDocument* doc = GetDocument();
  if (doc == nullptr) return;
  const bool canvas = GetViewKindId(this) == 152;
  const std::string extension = LoadResourceString(canvas ? 19709 : 22298);
  std::string filter = LoadResourceString(canvas ? 19710 : 22297);
  // The dialog filter is a description and a pattern, each ended by a NUL character. The NULs are
  // added as single characters because a C string literal would end at them.
  filter += '\0' + std::string("*") + extension + '\0';
  // The flag covers both the dialog and the save. No path returns between here and the reset at
  // the end; a new early exit would have to clear it.
  goldSaving_ = 1;
  CFileDialog dialog(FALSE, extensionWithoutDot(extension), GoldFileName(doc->GetPathName(), doc->GetTitle(), extension),
                     OFN_PATHMUSTEXIST, filter, this);
  if (dialog.DoModal() == IDOK && !dialog.GetPathName().empty()) {
    const std::string path = dialog.GetPathName();
    (void)doc->OnSaveDocument(path.c_str());
    char tolerance[32];
    // The tolerance line has to come before the gold line: replay compares as soon as it meets
    // "Gold", using the tolerance read so far.
    std::snprintf(tolerance, sizeof tolerance, "Tolerance: %5.3f\n", kGoldTolerance);
    writeClickLog(tolerance);
    writeClickLog("Gold file: " + path + "\n");
  }
  goldSaving_ = 0;
}

// ---- replay ----

void CQNView::OnPlayClickLog() {
  // During a recording this command saves the gold file, so a log cannot be replayed into the view
  // while its clicks are being recorded.
  if (recording_ != 0) {
    SaveGoldFile();
    return;
  }
  CFileDialog dialog(TRUE, extensionWithoutDot(LoadResourceString(kTextExtensionString)), "", OFN_FILEMUSTEXIST,
                     LoadFileDialogFilter(kTextFilterString), this);
  if (dialog.DoModal() != IDOK || dialog.GetPathName().empty()) return;
  PlayClickLog(dialog.GetPathName(), nullptr);
}

// The way back from LogMouseClick: logged units times the unit factor give design coordinates,
// which the view's current zoom and position turn into a pixel. The same log therefore hits the
// same design points at another zoom.
CPoint CQNView::documentToPixel(double x, double y) {
  const double unit = GetUnitFactor();
  const CCoord device = DesignToDevice(CCoord(static_cast<float>(x * unit), static_cast<float>(y * unit)));
  return CPoint(LogPixel(device.x), LogPixel(device.y));
}

// A file handed in is taken over and closed on return, and path then serves only as the text shown
// in the dialog; with a null file, path is opened for reading. A failed open closes the play
// dialog, while a replay that ran leaves it open with its last message.
void CQNView::PlayClickLog(const std::string& path, std::FILE* file) {
  CPlayMouseLogDlg* dialog = playDialog();
  std::unique_ptr<std::FILE, FileCloser> log(file != nullptr ? file : std::fopen(path.c_str(), "r"));
  if (dialog != nullptr) dialog->ShowRunningLog(path);
  if (!log) {
    closePlayDialog();
    return;
  }
  double tolerance = kGoldTolerance;
  CPoint lastPress(0, 0);
  int toolId = 0;
  bool toolSelected = false;
  std::string line;
  // Each pass reads and carries out one line, and lines with an unknown first word are skipped.
  // The end of the file is tested after the line is handled, so a last line without a newline
  // still takes effect. A break inside a branch ends the whole replay, not just that line.
  for (;;) {
    (void)ReadLogLine(log.get(), line);
    const std::vector<std::string> words = SplitLogWords(line);
    const std::string first = words.empty() ? std::string() : words.front();
    if (first == "Tool") {
      // The id is the third word; a missing or non-numeric one gives 0, which is still passed to
      // SelectTool and clears the dialog's text.
      toolId = words.size() > 2 ? std::atoi(words[2].c_str()) : 0;
      toolSelected = true;
      SelectTool(toolId, 0);
      if (dialog != nullptr) dialog->SetLowerText(toolId > 0 ? "Current tool: " + ToolShortName(toolId) : "");
      pal::Sleep(kToolPause);
    } else if (first == "Mouse") {
      LoggedClick click;
      if (ParseMouseLine(line, click)) {
        const CPoint point = documentToPixel(click.x, click.y);
        // Judged by the tool the log last named, not by the view's current tool. For these two
        // tools the capture is taken after a left press and dropped after the left release.
        const bool zoomTool = toolSelected && (toolId == kZoomRectangleTool || toolId == kCentreZoomTool);
        if (click.direction == "Down") {
          // The pointer is moved to the spot first, so the tool sees the position before the
          // press, as with a real mouse. The pixel is kept as the start of the drag that the
          // release may replay.
          OnMouseMove(click.flags, point);
          lastPress = point;
          if (click.button == "Left") {
            OnLButtonDown(click.flags, point);
            if (zoomTool) TakeCapture();
          } else if (click.button == "Middle") {
            OnMButtonDown(click.flags, point);
          }
        } else {
          // Any direction other than "Down" counts as a release. The steps between press and
          // release are sent as moves, then one more move to the exact end point; with no steps,
          // the release arrives without any move.
          const std::vector<CPoint> moves = ReleaseMoves(lastPress, point);
          for (const CPoint& move : moves) {
            OnMouseMove(click.flags, move);
            pal::Sleep(kMovePause);
          }
          if (!moves.empty()) OnMouseMove(click.flags, point);
          if (click.button == "Left") {
            OnLButtonUp(click.flags, point);
            if (zoomTool) DropCapture();
          } else if (click.button == "Middle") {
            OnMButtonUp(click.flags, point);
          }
          UpdateAllViews(nullptr, 0, nullptr);
          // Replay keeps the message loop from running, so a paint left in the queue would wait
          // until the end. RDW_UPDATENOW paints each result before the pause.
          CWnd::RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
          pal::Sleep(kReleasePause);
        }
      }
    } else if (first == "prompts:") {
      CWnd* pane = toolControlPane();
      // Without the pane there is nothing to set, and the replay stops here.
      if (pane == nullptr) break;
      PromptEntry entries[kMaxPromptEntries];
      const int count = collectValueEntries(pane, entries);
      const size_t keyword = line.find("prompts:");
      // The 8 is the length of "prompts:", so parsing starts right after the keyword. A label that
      // the pane does not show now is passed over and the remaining prompts are still applied.
      for (const LoggedPrompt& prompt : ParsePromptsText(line.substr(keyword + 8))) {
        const int index = FindPromptByLabel(entries, count, prompt.label);
        if (index < 0) continue;
        PromptEntry& entry = entries[index];
        if (entry.isCheckBox) {
          entry.value->SendMessage(BM_SETCHECK, static_cast<WPARAM>(std::atoi(prompt.value.c_str())));
        }
        // Value edits that apply an expression as if entered are not part
        // of this edition's panes; other value windows keep their text.
      }
    } else if (first == "Tolerance:") {
      // Holds for the gold lines that follow; without a number the earlier value stays.
      if (words.size() > 1) tolerance = std::strtod(words[1].c_str(), nullptr);
    } else if (first == "Gold") {
      // The rest of the line after the word "file:" is the gold path.
      std::string goldPath;
      // The path is cut from the raw line, not from the split words, so blanks inside it survive.
      // For "Gold file: out/my box.x" the search finds "file:" at 5, the blank at 10 and the path
      // at 11; the name taken from it is "my box.x".
      const size_t gold = line.find("Gold");
      size_t at = line.find_first_not_of(' ', gold + 4);
      if (at != std::string::npos) {
        at = line.find(' ', at);
        if (at != std::string::npos) {
          at = line.find_first_not_of(' ', at);
          if (at != std::string::npos) goldPath = line.substr(at);
        }
      }
      // The gold file is looked up by its name in the folder of the view's
      // workspace file, where the recording saved it.
      const size_t separator = goldPath.find_last_of("/\\");
      const std::string goldName = separator == std::string::npos ? goldPath : goldPath.substr(separator + 1);
      const int result = engine::compareWithGoldFile(GetWorkspace(), goldName, static_cast<float>(tolerance), 1);
      if (dialog != nullptr)
        dialog->SetLowerText(std::string(GoldResultText(result)) + " " +
                             (goldPath.empty() ? std::string() : "Gold file: " + goldPath));
    } else if (first == "dir") {
      CWnd* pane = toolControlPane();
      // The fourth word is the label and the fifth the new text. Unlike a "prompts:" line, a short
      // line or an unknown label ends the replay.
      if (pane == nullptr || words.size() < 5) break;
      PromptEntry entries[kMaxPromptEntries];
      const int count = collectValueEntries(pane, entries);
      const int index = FindPromptByLabel(entries, count, words[3]);
      if (index < 0) break;
      entries[index].value->SetWindowText(words[4]);
    } else if (first == "current") {
      // This line sets nothing; it only ends the replay when the pane is missing.
      if (toolControlPane() == nullptr) break;
    }
    if (std::feof(log.get()) || std::ferror(log.get())) break;
  }
}

// ---- one typed click ----

void CQNView::OnSimulateClick() {
  CMouseClickDlg dialog(this, this);
  const INT_PTR button = dialog.DoModal();
  // DoModal returns which button to simulate. Any other result, such as cancel, sends nothing to
  // the view but is still tracked below.
  if (button == IDOK || button == CMouseClickDlg::kMiddleButton || button == CMouseClickDlg::kRightButton) {
    const CPoint release = documentToPixel(dialog.releaseXValue, dialog.releaseYValue);
    // A separate press point matters only for the left button, which then drags from press to
    // release. Without one, both happen at the release point.
    const CPoint press = dialog.pressGiven != 0 ? documentToPixel(dialog.pressXValue, dialog.pressYValue) : release;
    UINT flags = 0;
    if (dialog.ctrl != 0) flags |= MK_CONTROL;
    if (dialog.shift != 0) flags |= MK_SHIFT;
    if (button == IDOK) {
      OnMouseMove(flags, press);
      OnLButtonDown(flags, press);
      OnLButtonUp(flags, release);
    } else if (button == CMouseClickDlg::kMiddleButton) {
      OnMouseMove(flags, release);
      OnMButtonDown(flags, release);
      OnMButtonUp(flags, release);
    } else {
      OnMouseMove(flags, release);
    }
  }
  trackHelpEvent("Simulate Mouse Click", static_cast<int>(kSimulateClickCommand));
}

}  // namespace views
