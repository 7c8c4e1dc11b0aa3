// --app [FILE...]: the application (the sample design when no file is named). Its start-up loads the resource library,
// starts the engine through the front end and opens the main window; the
// framework's loop runs until the main window closes, then the application
// exits in order.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pal/module_file.h"
#include "ui/app/qn_app.h"
#include "ui/controls/child_frame.h"
#include "ui/documents/document_open.h"
#include "ui/views/qn_view.h"
#include "ui/shell/modes.h"

namespace shell {

namespace {

// The resource libraries sit beside the program in an installation; a
// development build keeps them in its own folder.
std::string resourceLibraryFolder() {
  std::string folder = pal::moduleFileName();
  folder = folder.substr(0, folder.rfind('/'));
  struct stat st {};
  if (stat((folder + "/libLingpak.so").c_str(), &st) == 0) return folder;
#ifdef ZOREZA_LINGPAK_DIR
  return ZOREZA_LINGPAK_DIR;
#else
  return folder;
#endif
}

// The document kinds of this edition: designs in the common view inside the
// document child frame.
void registerTemplates(CQNApp& app) {
  documents::TemplateClasses classes;
  classes.frame = RUNTIME_CLASS(CChildFrame);
  classes.designView = RUNTIME_CLASS(views::CQNView);
  documents::RegisterDocumentTemplates(app, classes);
}

// The application with the documents' open path: every open chooses its
// template by the file's name and content.
class ShellApp : public CQNApp {
 public:
  CDocument* OpenDocumentFile(const char* lpszFileName) override {
    return lpszFileName == nullptr ? nullptr : documents::OpenDocument(*this, lpszFileName);
  }
};

}  // namespace

int runApplication(const std::vector<std::string>& arguments) {
  ShellApp app;
  app.m_start.files = arguments;
  // Without a file the bundled sample design is shown.
  if (app.m_start.files.empty()) app.m_start.files.emplace_back(ZOREZA_SAMPLE_FILE);
  app.SetTemplateRegistrar(&registerTemplates);
  app.m_resourceLibraryFolder = resourceLibraryFolder();
  // A failed start has shown its message; its exit still runs.
  if (!app.InitInstance()) {
    app.ExitInstance();
    std::fprintf(stderr, "Zoreza: the application did not start\n");
    return 1;
  }
  return app.Run();
}

}  // namespace shell
