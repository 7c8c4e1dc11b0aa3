/*
 * Loads design files into engine preview records and draws them, either directly in a control or
 * through a worker for a pane. The control keeps its own record from load to clear and draws it in
 * its paint. The pane's paint stops the previous job, fills the background and starts a new job;
 * the worker files its picture and description in a mailbox keyed by window, then posts messages
 * whose handlers collect them on the interface thread. One job slot serves the panes, and a
 * separate lock guards the mailboxes. Mail must be filed before its message is posted, and the
 * done event comes last.
 */
#include "ui/documents/doc_plot_ctrl.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <map>
#include <mutex>
#include <thread>

#include "frontend/app_entries.h"
#include "frontend/command_runner.h"
#include "frontend/doc_plot_entries.h"
#include "frontend/document_entries.h"
#include "defaults/startup_plotting_style.h"
#include "pal/gdi/gdi_objects.h"
#include "pal/qt_wnd/paint_dc.h"
#include "platform/status_codes.h"
#include "platform/strings.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/doc_support.h"
#include "ui/documents/qn_doc.h"

namespace documents {

namespace {

// The button face of the control's own background.
constexpr COLORREF kButtonFace = 0xF0F0F0;
constexpr UINT kStrNoPreview = 19462;

// The shared preview block: the window a preview is made for, what to
// preview, the one preview record, and the done event. The interface thread
// fills it before the worker starts; the worker only reads it, writes the
// record and signals the event. Whichever lets go of it last releases the
// record (a worker that did not stop in time keeps it until it ends).
struct PreviewJob {
  // Serves the worker as the mailbox key and as the address for posted messages.
  HWND window = nullptr;
  std::string path;
  int kind = 0;
  int width = 1;
  int height = 1;
  bool hasPlotStyle = false;
  std::string plotStyle;
  COLORREF background = 0xFFFFFF;
  std::unique_ptr<engine::DocPlotRecord> preview = engine::makeDocPlotRecord();
  // Atomic because the interface thread sets it while the worker reads it between its steps,
  // without taking lock_.
  std::atomic<bool> stopRequested{false};

  // Runs when the last shared_ptr to the job goes, on whichever thread that is. The workspace is
  // released here, before the member destructor frees the record that refers to it.
  ~PreviewJob() { engine::engineReleaseDocPlotWorkspace(preview.get()); }

  void signalDone() {
    // Setting the flag under the lock keeps a waiter from missing the signal between testing done_
    // and going to sleep.
    std::lock_guard<std::mutex> hold(lock_);
    done_ = true;
    signal_.notify_all();
  }
  bool isDone() {
    std::lock_guard<std::mutex> hold(lock_);
    return done_;
  }
  bool waitDone(DWORD ms) {
    std::unique_lock<std::mutex> hold(lock_);
    // The predicate returns at once when the job is already done and ignores spurious wakeups;
    // false means the time ran out.
    return signal_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return done_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable signal_;
  bool done_ = false;
};

std::shared_ptr<PreviewJob>& sharedJob() {
  static std::shared_ptr<PreviewJob> job;
  return job;
}

// What a worker made for its window, kept until the interface thread takes
// it when the posted message arrives (a window gone by then never takes it;
// the next preview for the window drops it).
struct PreviewMail {
  std::unique_ptr<pal::RasterDc> picture;
  bool failed = false;
  int answer = 0;
  std::string failureCode;
  std::unique_ptr<PreviewDescription> description;
};

// Held around each use of mailboxes(), since the worker and the interface thread both change the
// map.
std::mutex& mailLock() {
  static std::mutex lock;
  return lock;
}
std::map<HWND, PreviewMail>& mailboxes() {
  static std::map<HWND, PreviewMail> boxes;
  return boxes;
}

// Erasing a window that has no mailbox does nothing, so callers need not check first.
void dropMail(HWND window) {
  std::lock_guard<std::mutex> hold(mailLock());
  mailboxes().erase(window);
}

// The answer of a file that has no preview of its own (a picture file that
// would be pasted): the pane says there is none.
constexpr int kNoPreviewAnswer = 16;

// The worker: loads the file into the job's record and draws it off-screen,
// then posts the picture (or the reason there is none) and the description
// to the window. It never touches a window itself.
void runPreviewJob(std::shared_ptr<PreviewJob> job) {
  // The raw pointer stays valid for the whole run because the job was passed by value and this
  // thread holds a share of it.
  engine::DocPlotRecord* preview = job->preview.get();
  // Pictures (bitmaps, the thumbnail of a ZAE archive) are pasted into the
  // preview; one the picture loader cannot show (PDF, AI) has no preview.
  const bool pasted = engine::isPreviewPicture(job->path);
  std::string failure;
  int answer = 0;
  if (pasted) {
    answer = engine::enginePasteFile(preview, job->path);
  } else {
    engine::DocPlotLoad load;
    load.path = job->path;
    load.loaderOption = 1;
    int32_t flag = 0;
    // The loader's bool becomes 1 or 0 so that both branches report success as 1, the value tested
    // below.
    answer = engine::engineLoadFileForPreview(load, preview, flag, failure) ? 1 : 0;
  }
  // A picture file that fails to paste gets the "no preview" answer whatever code the paste
  // returned. This must come before the stop test, so that a stopped job ends with 0 and not 16.
  if (pasted && answer != 1) answer = kNoPreviewAnswer;
  if (job->stopRequested) answer = 0;
  std::unique_ptr<pal::RasterDc> picture;
  if (answer == 1) {
    if (job->hasPlotStyle) engine::engineSetDocPlotName(job->plotStyle, preview);
    // The colour and the plot style go into the record before the page is drawn, because the
    // drawing call receives only the record.
    preview->backgroundColour = static_cast<int32_t>(job->background);
    picture = std::make_unique<pal::RasterDc>(job->width, job->height, job->background);
    // A stop that arrives during the drawing also discards the picture. The answer stays 1 here,
    // so the mail is not marked as failed and the pane shows no reason text.
    if (engine::engineDocPlotPage(preview, 0, picture.get(), job->width, job->height, 0) != 1 || job->stopRequested)
      picture.reset();
  }
  // Depends on the record's content and not on the picture, so a design that loaded but could not
  // be drawn can still fill the labels.
  const bool told = preview->hasContent != 0 && !job->stopRequested;
  {
    // The mail is complete before either message is posted, so a handler that runs at once finds
    // its results. The index operator creates the mailbox when the window has none.
    std::lock_guard<std::mutex> hold(mailLock());
    PreviewMail& mail = mailboxes()[job->window];
    mail.picture = std::move(picture);
    mail.failed = answer != 1;
    mail.answer = answer;
    mail.failureCode = job->stopRequested ? std::string(status::ZZSTOP.view()) : failure;
    if (told) mail.description = std::make_unique<PreviewDescription>(ReadPreviewDescription(preview->shownWorkspace));
  }
  // A stopped job posts nothing: its results are not wanted, and StopPreview drops the mail after
  // its wait.
  if (!job->stopRequested) pal::PostMessage(job->window, CDocPlotWnd::kPreviewDrawnMessage, 0, 0);
  if (told) {
    PreviewDescription* record = nullptr;
    {
      std::lock_guard<std::mutex> hold(mailLock());
      record = mailboxes()[job->window].description.get();
    }
    // The mailbox still owns the record; the pointer only tells the handler which record is meant.
    // If the mail was dropped in between, the pointer is null and the handler ignores the message.
    pal::PostMessage(job->window, CDocPlotWnd::kDescriptionReadyMessage, 0, reinterpret_cast<LPARAM>(record));
  }
  // A stop asked of this preview must not stop the next engine command.
  if (job->stopRequested) engine::engineClearStopRequest();
  // Last step, after the engine's stop request is cleared: StopPreview waits for this signal, and
  // the next preview may start as soon as it returns.
  job->signalDone();
}

COLORREF applicationBackground() {
  auto* app = dynamic_cast<CQNApp*>(AfxGetApp());
  // The value -1 means that no colour is set, so it is replaced by white like a missing
  // application.
  if (app == nullptr || app->GetBackgroundColor() == static_cast<COLORREF>(-1)) return 0xFFFFFF;
  return app->GetBackgroundColor();
}

void showLabel(HWND label, bool shown, const std::string* text = nullptr) {
  if (label == nullptr || !IsWindow(label)) return;
  CWnd* window = CWnd::FromHandle(label);
  if (window == nullptr) return;
  // Without a text the label keeps the one it has, which is how the caption labels are shown and
  // hidden. A label being hidden also keeps its old text.
  if (shown && text != nullptr) window->SetWindowText(*text);
  window->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

}  // namespace

CDocPlotCtrl::CDocPlotCtrl() = default;

// No repaint is asked for, as the control is going away. The virtual call reaches this class's own
// ClearPreview, since derived parts are already destroyed.
CDocPlotCtrl::~CDocPlotCtrl() { ClearPreview(false); }

bool CDocPlotCtrl::LoadPreview(const std::string& path, const std::string& section, const std::string& name,
                               int option) {
  ClearPreview(true);
  std::string bare = section;
  // A lone quote character is left as it is. For longer sections each end is handled separately:
  // "Lid" in quotes becomes Lid, a quote at only one end is also removed, and a pair of quotes
  // with nothing between them becomes empty, which names no section.
  if (bare.size() > 1) {
    if (bare.front() == '"') bare.erase(0, 1);
    if (!bare.empty() && bare.back() == '"') bare.pop_back();
  }
  return LoadPreviewSource(path, nullptr, bare, name, option);
}

bool CDocPlotCtrl::LoadPreviewSource(const std::string& path, CQNDoc* document, const std::string& section,
                                     const std::string& /*name*/, int /*option*/) {
  if (path.empty() && document == nullptr) return false;
  // An existing record is reused once its workspace has been released; otherwise a new one is
  // made.
  if (preview_)
    engine::engineReleaseDocPlotWorkspace(preview_.get());
  else
    preview_ = engine::makeDocPlotRecord();
  engine::DocPlotLoad load;
  load.plotKind = previewKind;
  // A document takes precedence over a path: the path is blanked, and the load below copies the
  // document's workspace.
  load.path = document != nullptr ? std::string() : path;
  load.loaderOption = 1;
  // Borrowed from the caller's string, which outlives the load calls below.
  load.sectionPath = section.empty() ? nullptr : section.c_str();
  int answer = 0;
  std::string failure;
  int32_t flag = 0;
  if (document != nullptr)
    answer = engine::engineLoadFileIntoWorkspace(&document->workspace, load, preview_.get(), failure) ? 1 : 0;
  else if (engine::isPreviewPicture(path))
    answer = engine::enginePasteFile(preview_.get(), path);
  else
    answer = engine::engineLoadFileForPreview(load, preview_.get(), flag, failure) ? 1 : 0;
  if (answer != 1) {
    preview_.reset();
    return false;
  }
  return true;
}

void CDocPlotCtrl::ClearPreview(bool invalidate) {
  if (preview_) {
    // The workspace goes first, because the engine finds it through the record that the next line
    // frees.
    engine::engineReleaseDocPlotWorkspace(preview_.get());
    preview_.reset();
  }
  // The control is also used as a loader without a window, and then there is nothing to
  // invalidate.
  if (invalidate && GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

bool CDocPlotCtrl::DrawPreview(pal::Dc& dc, int width, int height) {
  if (!preview_) return false;
  // The control's own colour wins, then the application's if one is set; with neither, the record
  // keeps the background it already has.
  if (useOwnBackground != 0) {
    preview_->backgroundColour = static_cast<int32_t>(backgroundColour);
  } else if (auto* app = dynamic_cast<CQNApp*>(AfxGetApp());
             app != nullptr && app->GetBackgroundColor() != static_cast<COLORREF>(-1)) {
    preview_->backgroundColour = static_cast<int32_t>(app->GetBackgroundColor());
  }
  return engine::engineDocPlotPage(preview_.get(), preview_->page, &dc, width, height, drawOption) == 1;
}

void CDocPlotCtrl::PaintPreview() {
  // Constructed before the paintEnabled test, so a control with painting switched off still begins
  // and ends its paint.
  pal::CPaintDC dc(this);
  if (paintEnabled == 0) return;
  CRect client;
  GetClientRect(&client);
  // Filled even without a preview, so an empty control shows a plain button face.
  dc.FillRect(client, pal::CreateSolidBrush(kButtonFace));
  if (preview_) {
    defaults::CStartupDefaultPlottingStyle style(nullptr);
    if (defaults::LoadStartupPlottingStyle(style))
      (void)engine::engineSetDocPlotName(style.Text(defaults::kPsName), preview_.get());
  }
  (void)DrawPreview(dc, client.Width(), client.Height());
}

// The workspace belongs to the record, so the pointer is good only until the next load or clear.
engine::EngineContext* CDocPlotCtrl::PreviewWorkspace() const {
  return preview_ ? preview_->shownWorkspace : nullptr;
}

// ---- the preview pane ----------------------------------------------------------

PreviewDescription ReadPreviewDescription(engine::EngineContext* workspace) {
  PreviewDescription out;
  if (workspace == nullptr) return out;
  // The names and the targets are parallel arrays: entry i of one is read into entry i of the
  // other.
  const char* texts[] = {"DBREC.DESC$", "DBREC.SDSC1$", "DBREC.SDSC2$", "DBREC.SDSC3$"};
  std::string* targets[] = {&out.description, &out.subDescriptions[0], &out.subDescriptions[1],
                            &out.subDescriptions[2]};
  for (int i = 0; i < 4; ++i)
    if (!engine::engineGetStringVariable(workspace, texts[i], *targets[i])) targets[i]->clear();
  out.hasLength = engine::engineGetNumberVariable(workspace, "L", out.length);
  out.hasWidth = engine::engineGetNumberVariable(workspace, "W", out.width);
  out.hasDepth = engine::engineGetNumberVariable(workspace, "D", out.depth);
  return out;
}

PreviewLabelTexts LayOutPreviewLabels(const PreviewDescription& description,
                                      const std::function<std::string(double)>& formatLength) {
  // Works on plain values without touching a window. With a length of 600, no width and a depth of
  // 300, and a formatter that prints whole numbers, the caption is "L x D:" and the value "600 x
  // 300".
  PreviewLabelTexts out;
  out.descriptionShown = !description.description.empty();
  // One non-empty short description is enough to show the whole group, empty ones included.
  for (const std::string& sub : description.subDescriptions) out.subDescriptionsShown |= !sub.empty();
  const struct {
    bool present;
    const char* letter;
    float value;
  } sizes[] = {{description.hasLength, "L", description.length},
               {description.hasWidth, "W", description.width},
               {description.hasDepth, "D", description.depth}};
  for (const auto& size : sizes) {
    if (!size.present) continue;
    // sizeShown doubles as the "not the first size" mark, so the separator goes only between sizes
    // that are present.
    if (out.sizeShown) {
      out.sizeCaption += " x ";
      out.sizeValue += " x ";
    }
    out.sizeShown = true;
    out.sizeCaption += size.letter;
    out.sizeValue += formatLength ? formatLength(size.value) : std::string();
  }
  if (out.sizeShown) out.sizeCaption += ":";
  return out;
}

void FillPreviewBackground(pal::Dc& dc, int width, int height, const std::string& text) {
  const pal::RECT all{0, 0, width, height};
  dc.FillRect(all, pal::CreateSolidBrush(applicationBackground()));
  if (text.empty()) return;
  // The length passed on is that of the converted UTF-16 text, which can differ from the UTF-8
  // byte count.
  const std::u16string wide = platform::utf8ToWide(text.c_str());
  dc.TextOutW(0, 0, wide.c_str(), static_cast<int>(wide.size()));
}

void FillPreviewBackground(CWnd* window, const std::string& text) {
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
  CRect client;
  window->GetClientRect(&client);
  if (CDC* dc = window->GetClientDc()) FillPreviewBackground(*dc, client.Width(), client.Height(), text);
}

BEGIN_MESSAGE_MAP(CDocPlotWnd, CWnd)
  ON_MESSAGE(CDocPlotWnd::kDescriptionReadyMessage, &CDocPlotWnd::OnDescriptionReady)
  ON_MESSAGE(CDocPlotWnd::kPreviewDrawnMessage, &CDocPlotWnd::OnPreviewDrawn)
END_MESSAGE_MAP()

CDocPlotWnd::~CDocPlotWnd() {
  // Stopping comes before dropping the mail, because a worker that finishes during the wait still
  // files its results. The remembered handle is used since the window itself may be gone by now.
  StopPreview();
  if (previewTarget_ != nullptr) dropMail(previewTarget_);
}

void CDocPlotWnd::SetFile(const std::string& file, const HWND* given, int kind) {
  path = file;
  // When given, the array must hold kLabelCount handles; null keeps the labels set earlier.
  if (given != nullptr)
    for (int i = 0; i < kLabelCount; ++i) labels[static_cast<size_t>(i)] = given[i];
  previewKind = kind;
  // No loading happens here: the repaint starts the preview, and without a window the values wait
  // for the first paint.
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CDocPlotWnd::StopPreview() {
  // workerRunning means that a preview was started and not yet stopped. It stays 1 after the
  // worker has finished, so that its job and mail are still cleared here.
  if (workerRunning == 0) return;
  std::shared_ptr<PreviewJob> job = std::move(sharedJob());
  sharedJob().reset();
  if (job && !job->isDone()) {
    // Set before the engine is told to stop, so a worker whose load is broken off by the request
    // finds the flag, reports a stop and clears the request.
    job->stopRequested = true;
    engine::engineRequestStop();
    (void)job->waitDone(kStopWaitMs);
  }
  // The record goes with the last holder of the job: here, or the worker
  // that is still running.
  job.reset();
  // After the wait, since the worker files its mail before it signals done.
  if (previewTarget_ != nullptr) dropMail(previewTarget_);
  workerRunning = 0;
}

bool CDocPlotWnd::PreviewPending() const {
  if (workerRunning != 0 && sharedJob() && !sharedJob()->isDone()) return true;
  if (previewTarget_ == nullptr) return false;
  std::lock_guard<std::mutex> hold(mailLock());
  // An emptied mailbox may stay in the map, so its contents are tested and not just its presence.
  const auto it = mailboxes().find(previewTarget_);
  return it != mailboxes().end() &&
         (it->second.picture || it->second.failed || it->second.description);
}

void CDocPlotWnd::startPreview(int width, int height) {
  // Everything the worker needs is copied into the job before it starts, so it never reads the
  // pane's members.
  auto job = std::make_shared<PreviewJob>();
  job->window = m_hWnd;
  job->path = path;
  job->kind = previewKind;
  // A client area with no width or height still gives a bitmap of at least 1 x 1.
  job->width = std::max(width, 1);
  job->height = std::max(height, 1);
  job->background = applicationBackground();
  defaults::CStartupDefaultPlottingStyle style(nullptr);
  if (defaults::LoadStartupPlottingStyle(style)) {
    job->hasPlotStyle = true;
    job->plotStyle = style.Text(defaults::kPsName);
  }
  // Remembered because the mail must still be found under this handle after the window is
  // destroyed.
  previewTarget_ = m_hWnd;
  dropMail(previewTarget_);
  sharedJob() = job;
  workerRunning = 1;
  // The inline case runs the same function on this thread. Its results are posted too, so they are
  // shown once the message loop turns, after this paint. The detached thread holds its own share
  // of the job, which may therefore outlive the pane.
  if (PreviewRunsInline(path) == 3)
    runPreviewJob(job);
  else
    std::thread(runPreviewJob, job).detach();
}

void CDocPlotWnd::paintWindow() {
  pal::CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Each paint loads the file anew, so the old job has to be ended before startPreview fills the
  // shared slot.
  StopPreview();
  FillPreviewBackground(dc, client.Width(), client.Height(), std::string());
  shownText_.clear();
  if (!path.empty()) startPreview(client.Width(), client.Height());
}

LRESULT CDocPlotWnd::OnPreviewDrawn(WPARAM, LPARAM) {
  PreviewMail mail;
  {
    std::lock_guard<std::mutex> hold(mailLock());
    const auto it = mailboxes().find(m_hWnd);
    if (it == mailboxes().end()) return 0;
    // Results are moved out under the lock and drawn after it is released. Clearing failed lets
    // PreviewPending turn false, while the description stays for its own message.
    mail.picture = std::move(it->second.picture);
    mail.failed = it->second.failed;
    mail.answer = it->second.answer;
    mail.failureCode = it->second.failureCode;
    it->second.failed = false;
  }
  CRect client;
  GetClientRect(&client);
  CDC* dc = GetClientDc();
  if (dc == nullptr) return 0;
  if (mail.picture) {
    dc->BitBlt(0, 0, client.Width(), client.Height(), *mail.picture, 0, 0, SRCCOPY);
  } else if (mail.failed) {
    // No preview: string 19462 for a file without one, else the engine's
    // message for the code; a stop or a plain read failure leaves it blank.
    std::string reason;
    if (mail.answer == kNoPreviewAnswer)
      reason = loadString(kStrNoPreview);
    else if (!mail.failureCode.empty() && mail.failureCode != status::ZZSTOP.view() && mail.failureCode != status::UIO000.view())
      reason = engine::engineMessageTextForCode(mail.failureCode);
    FillPreviewBackground(*dc, client.Width(), client.Height(), reason);
    shownText_ = reason;
  }
  return 0;
}

LRESULT CDocPlotWnd::OnDescriptionReady(WPARAM, LPARAM lParam) {
  std::unique_ptr<PreviewDescription> record;
  {
    // Only the record this window's worker left is taken (and freed here).
    std::lock_guard<std::mutex> hold(mailLock());
    const auto it = mailboxes().find(m_hWnd);
    if (it == mailboxes().end() || lParam == 0 ||
        it->second.description.get() != reinterpret_cast<PreviewDescription*>(lParam))
      return 0;
    // The handler now owns the record, and the labels are filled outside the lock so that a worker
    // filing mail is not held up.
    record = std::move(it->second.description);
  }
  ShowDescription(*record);
  return 0;
}

void CDocPlotWnd::ShowDescription(const PreviewDescription& description) {
  const PreviewLabelTexts shown =
      LayOutPreviewLabels(description, [](double value) { return FormatLength(value, -1); });
  showLabel(labels[0], shown.descriptionShown);
  showLabel(labels[1], shown.descriptionShown, &description.description);
  // Pair i has its caption at 2 + 2i and its text at 3 + 2i: for i = 1 these are labels 4 and 5.
  for (int i = 0; i < 3; ++i) {
    showLabel(labels[static_cast<size_t>(2 + 2 * i)], shown.subDescriptionsShown);
    showLabel(labels[static_cast<size_t>(3 + 2 * i)], shown.subDescriptionsShown,
              &description.subDescriptions[static_cast<size_t>(i)]);
  }
  showLabel(labels[8], shown.sizeShown, &shown.sizeCaption);
  showLabel(labels[9], shown.sizeShown, &shown.sizeValue);
}

}  // namespace documents
