// --app [FILE...]: the application (the sample design when no file is named). Its start-up loads the resource library,
// starts the engine through the front end and opens the main window; the
// framework's loop runs until the main window closes, then the application
// exits in order.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pal/module_file.h"
#include "pal/single_instance.h"
#include "ui/app/command_line.h"
#include "ui/app/qn_app.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/canvas_doc.h"
#include "ui/views/canvas_view.h"
#include "ui/views/des_view.h"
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

// The document kinds of this edition: designs in the design view and
// canvases in the canvas view, each inside the document child frame.
void registerTemplates(CQNApp& app) {
  documents::TemplateClasses classes;
  classes.frame = RUNTIME_CLASS(CChildFrame);
  classes.designView = RUNTIME_CLASS(views::CDesView);
  classes.canvasDoc = RUNTIME_CLASS(documents::CCanvasDoc);
  classes.canvasView = RUNTIME_CLASS(views::CCanvasView);
  documents::RegisterDocumentTemplates(app, classes);
}

// The application with the documents' open path: every open chooses its
// template by the file's name and content.
using ShellApp = documents::CDocApp;

// The hand-over of files from later starts: polled by a timer of the main window.
constexpr UINT_PTR kHandOverTimer = 0x4f50;
pal::SingleInstanceServer* g_handOver = nullptr;

std::string handOverSocket() {
  const std::string folder = pal::singleInstanceFolder();
  return folder.empty() ? std::string() : folder + "/Zoreza.open";
}

void handOverTimer(HWND, UINT, UINT_PTR, DWORD) {
  CWnd* main = AfxGetMainWnd();
  if (g_handOver == nullptr || main == nullptr) return;
  g_handOver->poll([main](const std::vector<char>& payload) -> int32_t {
    COPYDATASTRUCT data;
    data.dwData = pal::kOpenRequestWireKind;
    data.cbData = static_cast<DWORD>(payload.size());
    data.lpData = const_cast<char*>(payload.data());
    return static_cast<int32_t>(main->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  });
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
  app.SetTemplateRegistrar(&registerTemplates);
  app.m_resourceLibraryFolder = resourceLibraryFolder();
  // A failed start has shown its message; its exit still runs.
  if (!app.InitInstance()) {
    app.ExitInstance();
    // A server registration ends its start on purpose, with nothing to do.
    if (options.regServer) return 0;
    std::fprintf(stderr, "Zoreza: the application did not start\n");
    return 1;
  }
  pal::SingleInstanceServer server;
  if (!socket.empty() && server.listen(socket) && app.m_pMainWnd != nullptr) {
    g_handOver = &server;
    app.m_pMainWnd->SetTimer(kHandOverTimer, 250, &handOverTimer);
  }
  const int result = app.Run();
  g_handOver = nullptr;
  return result;
}

}  // namespace shell
