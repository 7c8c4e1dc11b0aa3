// --app [FILE...]: the application (the sample design when no file is named). Its start-up loads the resource library,
// starts the engine through the front end and opens the main window; the
// framework's loop runs until the main window closes, then the application
// exits in order.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "pal/module_file.h"
#include "pal/qt_wnd/loop.h"
#include "pal/single_instance.h"
#include "ui/app/command_line.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/canvas_doc.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/canvas_control_bar.h"
#include "ui/views/scene_parts_bar.h"
#include "ui/views/canvas_view.h"
#include "ui/views/des_view.h"
#include "ui/views/program_templates.h"
#include "ui/views/three_d_view.h"
#include "ui/shell/modes.h"

namespace shell {

namespace {

// The resource libraries sit beside the program in an installation; a
// development build keeps them in its own folder.
std::string resourceLibraryFolder() {
  std::string folder = pal::moduleFileName();
  folder = folder.substr(0, folder.rfind('/'));
  std::error_code error;
  if (std::filesystem::exists(folder + "/libLingpak.so", error)) return folder;
#ifdef ZOREZA_LINGPAK_DIR
  return ZOREZA_LINGPAK_DIR;
#else
  return folder;
#endif
}

// The application with the documents' open path: every open chooses its
// template by the file's name and content.
using ShellApp = documents::CDocApp;

// The hand-over of files from later starts, polled by a timer of the
// interface thread from before the start-up on (it fires in the modal loops
// of dialogs too). A request that the main window cannot take yet (it does
// not exist, or a modal dialog has disabled it) is taken and kept, and goes
// to the main window as soon as it can open it: a later start never starts a
// second program while this one shows a dialog.
constexpr UINT_PTR kHandOverTimer = 0x4f50;
pal::SingleInstanceServer* g_handOver = nullptr;
std::deque<std::vector<char>>* g_waiting = nullptr;

std::string handOverSocket() {
  const std::string folder = pal::singleInstanceFolder();
  return folder.empty() ? std::string() : folder + "/" + pal::singleInstanceSocketName("Zoreza.open");
}

CWnd* readyMainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr && IsWindow(main->GetSafeHwnd()) && main->IsWindowEnabled() ? main : nullptr;
}

int32_t deliverToMainWindow(CWnd* main, const std::vector<char>& payload) {
  COPYDATASTRUCT data;
  data.dwData = pal::kOpenRequestWireKind;
  data.cbData = static_cast<DWORD>(payload.size());
  data.lpData = const_cast<char*>(payload.data());
  return static_cast<int32_t>(main->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
}

void handOverTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (g_handOver == nullptr || g_waiting == nullptr) return;
  g_handOver->poll([](const std::vector<char>& payload) -> int32_t {
    if (CWnd* main = readyMainWindow(); main != nullptr && g_waiting->empty()) return deliverToMainWindow(main, payload);
    // Kept for the main window: the request is answered as taken.
    COPYDATASTRUCT data;
    data.dwData = pal::kOpenRequestWireKind;
    data.cbData = static_cast<DWORD>(payload.size());
    data.lpData = const_cast<char*>(payload.data());
    OpenRequest request;
    if (!ParseOpenRequest(&data, request)) return 0;
    g_waiting->push_back(payload);
    return request.answer;
  });
  while (!g_waiting->empty()) {
    CWnd* main = readyMainWindow();
    if (main == nullptr) break;
    const std::vector<char> payload = std::move(g_waiting->front());
    g_waiting->pop_front();
    (void)deliverToMainWindow(main, payload);
  }
}

// What the command line asks of the start: the file of an open command,
// the revision in the title, server registration, embedding or automation,
// a batch run and basic OpenGL.
AppStartOptions startOptions(const std::vector<std::string>& arguments) {
  CQNCommandLineInfo info;
  pal::ParseCommandLine(info, arguments);
  AppStartOptions options;
  if (info.m_nShellCommand == CCommandLineInfo::FileOpen && !info.m_strFileName.empty())
    options.files.push_back(info.m_strFileName);
  options.showRevision = info.ShowRevision();
  options.regServer = info.IsRegServer();
  options.oleLaunch = info.m_bRunEmbedded != FALSE || info.m_bRunAutomated != FALSE;
  options.batch = info.IsBatchRun();
  options.basicOpenGL = info.basicOpenGL;
  return options;
}

}  // namespace

int runApplication(const std::vector<std::string>& arguments) {
  const AppStartOptions options = startOptions(arguments);
  // A batch run would start without a window and wait for ever: this
  // edition has none of the batch work, so it says so and ends.
  if (options.batch) {
    std::fprintf(stderr, "Zoreza: batch runs are not part of this edition; nothing was done\n");
    return 1;
  }
  const std::string socket = handOverSocket();
  // A running program takes the named files; this start then ends.
  std::vector<std::string> files;
  for (const std::string& argument : arguments)
    if (!pal::IsCommandLineSwitch(argument)) files.push_back(argument);
  std::vector<std::string> missed;
  if (!files.empty() && pal::handOverFiles(socket, files, missed)) {
    for (const std::string& file : missed)
      std::fprintf(stderr, "Zoreza: the running program did not take %s\n", file.c_str());
    return missed.empty() ? 0 : 1;
  }
  ShellApp app;
  app.m_start = options;
  // Without a file the bundled sample design is shown.
  if (app.m_start.files.empty()) app.m_start.files.emplace_back(ZOREZA_SAMPLE_FILE);
  app.SetTemplateRegistrar([](CQNApp& a) { views::RegisterProgramTemplates(a); });
  // The canvas views show their parts tree in the main frame's canvas bar.
  views::InstallCanvasControlBar();
  views::InstallScenePartsBar();
  app.m_resourceLibraryFolder = resourceLibraryFolder();
  // Later starts hand their files over from now on, also while the start-up
  // shows a dialog.
  pal::SingleInstanceServer server;
  std::deque<std::vector<char>> waiting;
  if (!socket.empty() && server.listen(socket)) {
    g_handOver = &server;
    g_waiting = &waiting;
    pal::ensureGuiApplication();
    (void)pal::SetTimer(nullptr, kHandOverTimer, 250, &handOverTimer);
  }
  const auto stopHandOver = [] {
    (void)pal::KillTimer(nullptr, kHandOverTimer);
    g_handOver = nullptr;
    g_waiting = nullptr;
  };
  // A failed start has shown its message; its exit still runs.
  if (!app.InitInstance()) {
    stopHandOver();
    app.ExitInstance();
    // A server registration ends its start on purpose, with nothing to do.
    if (options.regServer) return 0;
    std::fprintf(stderr, "Zoreza: the application did not start\n");
    return 1;
  }
  const int result = app.Run();
  stopHandOver();
  return result;
}

}  // namespace shell
