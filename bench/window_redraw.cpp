// The design window beside a plain Qt window drawing the same lines: the
// time from the start to the first drawn picture of the bundled sample, and
// the time from a wheel notch to the settled picture of a generated design of
// 190,000 lines and arcs (sections of 250 in groups of 100).
//
// BM_ProgramStart starts a new program (this one again, which loads the
// libraries the program loads) that starts the application as the program
// does (the resource library, the engine, the main window with its bars, the
// sample opened in its design view) and reports once the view has painted
// and nothing is left to run; BM_PlainProgramStart starts a program linking
// Qt alone (bench/anchors/plain_qt_window.cpp) whose one window, as large as
// the design view, draws the sample's lines with QPainter, read from a file
// of plain segments; BM_PlainMainProgramStart starts the same plain window
// inside a plain Qt main window with a menu bar, a toolbar and a status bar
// showing text (bench/anchors/plain_qt_main_window.cpp), so that Qt loads
// its fonts and measures text before the first picture as the design
// window's frame makes it do. Each is timed from the fork to the report.
// BM_WindowStart and BM_PlainWindowStart run the same starts in processes
// forked from this one, whose libraries are loaded and which has started
// nothing: the start's own work without the loading.
//
// BM_WheelNotch sends a wheel notch to the design view of the 190,000-item
// design and waits until its picture is drawn and nothing is left to run;
// BM_PlainWheelNotch does the same to the plain window, which zooms by the
// same factor about the pointer and draws every segment again. Both windows
// are as large as the design view. Set QT_QPA_PLATFORM=offscreen (or a
// DISPLAY) to choose where the windows go.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/plain_window.h"
#include "bench/temporary_file.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "engine/workspace/workspace_load.h"
#include "frontend/engine_start.h"
#include "frontend/load_entry.h"
#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/modal.h"
#include "pal/single_instance.h"
#include "testkit/sample_designs.h"
#include "ui/documents/doc_app.h"
#include "ui/views/canvas_control_bar.h"
#include "ui/views/program_templates.h"
#include "ui/views/scene_parts_bar.h"

namespace {

constexpr int kItems = 190000;
using bench::PlainWindow;
using bench::Segment;
using bench::StartReport;

// The argument that makes this program run the design window's start and report.
constexpr const char* kStartArgument = "--start-window";
// The argument that makes this program write the segments the design view
// draws of a design (the next argument) to a file (the one after) and end.
constexpr const char* kSegmentsArgument = "--write-segments";

const std::string& grandDesign() {
  static const std::string path = bench::writeTemporaryFile("window", testkit::writeGroupedDesign(kItems));
  return path;
}

// The benchmark's own process, whose forked processes share its files.
const pid_t kBenchProcess = getpid();

// The segments of a design lie in a file of their own under /tmp, removed
// when the benchmark's process ends.
std::string segmentsPath(const std::string& design) {
  static std::vector<std::string> written;
  static struct Remover {
    ~Remover() {
      for (const std::string& p : written) std::remove(p.c_str());
    }
  } remover;
  const std::string name = design.substr(design.rfind('/') + 1);
  const std::string path = "/tmp/zoreza-bench-segments-" + std::to_string(kBenchProcess) + "-" + name;
  if (std::find(written.begin(), written.end(), path) == written.end()) written.push_back(path);
  return path;
}

// Pumps the framework's and Qt's queues until the watched widget has painted
// since `paints` was taken and a round leaves nothing to run.
struct PaintWatch : QObject {
  QWidget* widget = nullptr;
  int paints = 0;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && (widget == nullptr || object == widget)) ++paints;
    return false;
  }
};

PaintWatch& paintWatch() {
  static PaintWatch* watch = [] {
    auto* w = new PaintWatch;
    qApp->installEventFilter(w);
    return w;
  }();
  return *watch;
}

void settle(int since) {
  PaintWatch& watch = paintWatch();
  for (int round = 0; round < 10000; ++round) {
    const int ran = pal::pumpMessages();
    if (watch.paints > since && ran == 0) return;
  }
}

// The lines and arcs the design view draws of a loaded design: the items of
// the workspace's current section (the section the view plots) and of the
// sections within it, in outer coordinates.
std::vector<Segment> drawnSegments(engine::EngineContext& workspace) {
  std::vector<Segment> segments;
  if (workspace.currentSection.section == nullptr) return segments;
  engine::ItemWalk* walk = nullptr;
  engine::startItemWalk(workspace.currentSection, nullptr, engine::kPointTolerance, nullptr, false,
                        engine::identityTransform(), true, &walk);
  while (engine::Item* item = engine::nextWalkItem(&walk)) {
    if (item->kind == engine::ItemKind::Line) {
      const auto& g = static_cast<engine::LineItem*>(item)->geometry;
      segments.push_back({g.start.x, g.start.y, g.end.x, g.end.y, g.radius, g.centre.x, g.centre.y, g.sweep});
    }
    engine::freeItem(&item);
  }
  engine::endItemWalk(&walk);
  return segments;
}

// Writes the segments the design view draws of `design` to `path` as plain
// records, in this process (which starts the engine): 0 when written, 1 when
// the design did not load or draws no line (an anchor drawing nothing would
// be timed against the window's picture).
int writeDesignSegments(const std::string& design, const std::string& path) {
  std::string message;
  if (!engine::startEngine(message)) return 1;
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  engine::initWorkspace(&workspace);
  engine::LoadEntryOutcome outcome;
  if (engine::engineLoadWorkspaceFile(0, design, "", &workspace, engine::WorkspaceLoadRequest{}, outcome) != 1)
    return 1;
  const std::vector<Segment> segments = drawnSegments(workspace);
  if (segments.empty()) return 1;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(segments.data()),
            static_cast<std::streamsize>(segments.size() * sizeof(Segment)));
  out.close();
  return out ? 0 : 1;
}

// The segments of a design in outer coordinates, written by a process of
// their own (the engine started there and nowhere else).
bool writeSegments(const std::string& design) {
  const std::string path = segmentsPath(design);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  _exit(writeDesignSegments(design, path));
}

std::vector<Segment> readSegments(const std::string& design) { return bench::readSegmentFile(segmentsPath(design)); }

// The application as the program starts it (the program's own set-up of
// the application object, its bars and its hand-over server), with the
// design opened; every box it shows is answered at once. Null when it did
// not start.
documents::CDocApp* startApplication(const std::string& design) {
  pal::ensureGuiApplication();
  paintWatch();
  auto* app = new documents::CDocApp;
  app->m_start.files.emplace_back(design);
  app->SetTemplateRegistrar([](CQNApp& a) { views::RegisterProgramTemplates(a); });
  views::InstallCanvasControlBar();
  views::InstallScenePartsBar();
  app->m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  static pal::SingleInstanceServer server;
  const std::string folder = pal::singleInstanceFolder();
  if (!folder.empty()) (void)server.listen(folder + "/" + pal::singleInstanceSocketName("Zoreza.bench"));
  pal::setModalHandler([](pal::ModalRequest&) -> INT_PTR { return IDOK; });
  if (!app->InitInstance()) return nullptr;
  return app;
}

QWidget* designViewWidget(documents::CDocApp& app) {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  CFrameWnd* child = frame ? frame->GetActiveFrame() : nullptr;
  CView* view = child && child != frame ? child->GetActiveView() : nullptr;
  return view ? static_cast<QWidget*>(view->nativeWidget()) : nullptr;
}

// The size of the design view at the last start, which the plain window takes.
StartReport& lastReport() {
  static StartReport last{'d', 1000, 700};
  return last;
}

void report(int fd, const QWidget& widget) { bench::reportStart(fd, widget); }

// Forks a process that runs `start` (or, with a program, replaces itself by
// it): the time until it reports its first settled picture, or -1 when it
// failed.
double timeStartInChild(int (*start)(int reportFd), const std::vector<std::string>& program, StartReport& got) {
  int fds[2];
  if (pipe(fds) != 0) return -1.0;
  std::vector<std::string> words = program;
  for (std::string& word : words)
    if (word == "FD") word = std::to_string(fds[1]);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto begin = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (program.empty()) _exit(start(fds[1]));
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  const bool drawn = child > 0 && read(fds[0], &got, sizeof got) == sizeof got && got.drawn == 'd';
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  close(fds[0]);
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return drawn ? seconds : -1.0;
}

int startZoreza(int fd) {
  documents::CDocApp* app = startApplication(ZOREZA_SAMPLE_FILE);
  if (app == nullptr) return 1;
  QWidget* view = designViewWidget(*app);
  if (view == nullptr) return 1;
  paintWatch().widget = view;
  settle(0);
  report(fd, *view);
  return 0;
}

int startPlain(int fd) {
  static int argc = 1;
  static char name[] = "plain";
  static char* argv[] = {name, nullptr};
  QApplication qt(argc, argv);
  PlainWindow window(readSegments(ZOREZA_SAMPLE_FILE));
  window.resize(lastReport().width, lastReport().height);
  bench::showAndReportFirstPicture(window, window, fd);
  return 0;
}

// Times the starts; the design window's (`design`) leave their view's size
// for the plain window's.
void runStart(benchmark::State& state, bool design, int (*start)(int), const std::vector<std::string>& program = {}) {
  for (auto _ : state) {
    StartReport got;
    const double seconds = timeStartInChild(start, program, got);
    if (design && seconds >= 0.0) lastReport() = got;
    if (seconds < 0.0) {
      state.SkipWithError("the window did not come up");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["width"] = lastReport().width;
  state.counters["height"] = lastReport().height;
}

// From the start of a new program to its first settled picture: this
// benchmark's own program started again to run the design window's start
// (it loads the libraries the program loads), beside the plain window's
// program, which loads Qt alone.
void BM_ProgramStart(benchmark::State& state) {
  runStart(state, true, nullptr, {"/proc/self/exe", kStartArgument, "FD"});
}
BENCHMARK(BM_ProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainProgramStart(benchmark::State& state) {
  if (!writeSegments(ZOREZA_SAMPLE_FILE)) return state.SkipWithError("the sample's segments were not written");
  runStart(state, false, nullptr,
           {ZOREZA_PLAIN_WINDOW, segmentsPath(ZOREZA_SAMPLE_FILE), std::to_string(lastReport().width),
            std::to_string(lastReport().height), "FD"});
}
BENCHMARK(BM_PlainProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainMainProgramStart(benchmark::State& state) {
  if (!writeSegments(ZOREZA_SAMPLE_FILE)) return state.SkipWithError("the sample's segments were not written");
  runStart(state, false, nullptr,
           {ZOREZA_PLAIN_MAIN_WINDOW, segmentsPath(ZOREZA_SAMPLE_FILE), std::to_string(lastReport().width),
            std::to_string(lastReport().height), "FD"});
}
BENCHMARK(BM_PlainMainProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same starts forked from this process, whose libraries are loaded: the
// start's own work without the loading.
void BM_WindowStart(benchmark::State& state) { runStart(state, true, &startZoreza); }
BENCHMARK(BM_WindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainWindowStart(benchmark::State& state) {
  if (!writeSegments(ZOREZA_SAMPLE_FILE)) return state.SkipWithError("the sample's segments were not written");
  runStart(state, false, &startPlain);
}
BENCHMARK(BM_PlainWindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The wheel benchmarks share one application in this process, started after
// the starts above have run in theirs.
struct OpenDesign {
  documents::CDocApp* app = nullptr;
  QWidget* view = nullptr;
  OpenDesign() = default;
  explicit OpenDesign(int) {
    if (!writeSegments(grandDesign())) return;
    app = startApplication(grandDesign());
    view = app ? designViewWidget(*app) : nullptr;
    if (view != nullptr) {
      paintWatch().widget = view;
      settle(0);
    }
  }
};

// The open design, opened on the first call that asks for it.
OpenDesign& openDesign(bool open = true) {
  static OpenDesign* design = nullptr;
  static OpenDesign none;
  if (design == nullptr && open) design = new OpenDesign(0);
  return design != nullptr ? *design : none;
}

// Notches timed per benchmark: 10, or NOTCHES when set (for a profile).
int notches() {
  const char* set = std::getenv("NOTCHES");
  return set != nullptr && std::atoi(set) > 0 ? std::atoi(set) : 10;
}

// Notches in and out in turn, at two points far enough apart that each
// starts a wheel sequence of its own, so that the view stays near its fitted
// scale; each is timed to its settled picture.
void runNotches(benchmark::State& state, QWidget* widget) {
  int notch = 0;
  for (auto _ : state) {
    const bool in = notch++ % 2 == 0;
    const int delta = in ? 120 : -120;
    const QPoint at = in ? QPoint(widget->width() / 3, widget->height() / 3)
                         : QPoint(2 * widget->width() / 3, 2 * widget->height() / 3);
    paintWatch().widget = widget;
    const int since = paintWatch().paints;
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    settle(since);
    if (paintWatch().paints == since) {
      state.SkipWithError("the notch drew no picture");
      return;
    }
  }
  state.counters["paints"] = paintWatch().paints;
  state.counters["width"] = widget->width();
  state.counters["height"] = widget->height();
}

void BM_WheelNotch(benchmark::State& state) {
  OpenDesign& open = openDesign();
  if (open.view == nullptr) return state.SkipWithError("the design did not open in its view");
  runNotches(state, open.view);
}
BENCHMARK(BM_WheelNotch)->Unit(benchmark::kMillisecond)->Iterations(notches());

void BM_PlainWheelNotch(benchmark::State& state) {
  OpenDesign& open = openDesign();
  if (open.view == nullptr) return state.SkipWithError("the design did not open in its view");
  PlainWindow window(readSegments(grandDesign()));
  window.resize(open.view->size());
  paintWatch().widget = &window;
  window.show();
  settle(0);
  runNotches(state, &window);
}
BENCHMARK(BM_PlainWheelNotch)->Unit(benchmark::kMillisecond)->Iterations(notches());

}  // namespace

// The application of the wheel benchmarks closes as the program's does
// before the process ends.
// The settings the window writes (recent files, its placement) go to a
// folder of the benchmark's own, removed at its end: every run starts from
// the same settings and the user's own are left alone. The forked and
// started processes inherit it.
struct PrivateSettings {
  std::string folder;
  PrivateSettings() {
    char name[] = "/tmp/zoreza-bench-settings-XXXXXX";
    if (mkdtemp(name) == nullptr) return;
    folder = name;
    setenv("XDG_CONFIG_HOME", name, 1);
    setenv("ZOREZA_DATA_DIR", name, 1);
  }
  ~PrivateSettings() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kStartArgument) _exit(startZoreza(std::atoi(argv[2])));
  if (argc == 4 && std::string(argv[1]) == kSegmentsArgument) _exit(writeDesignSegments(argv[2], argv[3]));
  const PrivateSettings settings;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (documents::CDocApp* app = openDesign(false).app) {
    if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
    pal::pumpMessages();
    app->ExitInstance();
  }
  return 0;
}
