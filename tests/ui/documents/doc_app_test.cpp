// The application's file commands: File > Open and Open Read-Only through
// the file prompt, the recent-file list and its commands.
#include <filesystem>

#include "fixture.h"
#include "pal/qt_test/modal_script.h"
#include "testkit/sample_designs.h"
#include "ui/app/app_commands.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/file_dialog.h"

namespace docs_test {

class AppTestView : public CView {
  DECLARE_DYNCREATE(AppTestView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(AppTestView, CView)

namespace {
namespace doc_app_test {

using namespace documents;

struct DocAppTest : DocumentsTest {
  void SetUp() override {
    DocumentsTest::SetUp();
    app = std::make_unique<CDocApp>();
    TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CFrameWnd);
    classes.designView = RUNTIME_CLASS(AppTestView);
    RegisterDocumentTemplates(*app, classes);
    SetLastFileFolder("/start");
  }
  void TearDown() override {
    pal::setModalHandler({});
    app.reset();
    DocumentsTest::TearDown();
  }
  // Answers every file prompt with these paths (cancels with none) and
  // keeps what each prompt showed.
  void answerPrompts(std::vector<std::string> paths, DWORD chosenEntry = 1) {
    pal::setModalHandler([this, paths, chosenEntry](pal::ModalRequest& request) -> pal::INT_PTR {
      if (request.kind != pal::ModalKind::FileDialog) {
        ADD_FAILURE() << "unexpected modal: " << request.text;
        return IDCANCEL;
      }
      CFileDialog& dialog = *request.fileDialog;
      prompts.push_back({dialog.title, dialog.FilterEntries(), dialog.flags, dialog.initialFolder,
                         dialog.filterIndex});
      if (paths.empty()) return IDCANCEL;
      dialog.paths = paths;
      dialog.filterIndex = chosenEntry;
      return IDOK;
    });
  }
  struct Shown {
    std::string title;
    std::vector<std::pair<std::string, std::string>> entries;
    DWORD flags;
    std::string folder;
    DWORD filterIndex;
  };
  size_t openDesigns() { return app->GetDocTemplate(1)->documents().size(); }
  std::vector<Shown> prompts;
  std::unique_ptr<CDocApp> app;
};

TEST_F(DocAppTest, FileOpenPromptsForSeveralFilesAndOpensEachInOrder) {
  // The prompt's title and all-files entry are the framework's own texts.
  const std::string first = writeFile("ONE.XRQ", testkit::writeSampleCarton());
  const std::string second = writeFile("TWO.XRQ", testkit::writeSampleCarton());
  answerPrompts({first, second});
  // The frame routes the command to the application.
  ASSERT_TRUE(app->OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, nullptr));
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].title, "Open");
  // All files, where the prompt starts, then the templates in order.
  EXPECT_EQ(prompts[0].entries, (std::vector<std::pair<std::string, std::string>>{
                                    {"All Files (*.*)", "*.*"},
                                    {"Trevan 3D (*.X3Q)", "*.X3Q"},
                                    {"Trevan Design (*.XRQ)", "*.XRQ"},
                                    {"Trevan canvas design (*.XCQ)", "*.XCQ"}}));
  EXPECT_EQ(prompts[0].filterIndex, 1u);
  // The application's dialog adds the overwrite question to every prompt.
  EXPECT_EQ(prompts[0].flags, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_OVERWRITEPROMPT);
  EXPECT_EQ(prompts[0].folder, "/start");
  EXPECT_EQ(openDesigns(), 2u);
  std::vector<CDocument*> open;
  CollectOpenDocuments(app.get(), open);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0]->GetPathName(), first);
  EXPECT_EQ(open[1]->GetPathName(), second);
  EXPECT_EQ(GetLastFileFolder(), folder.string() + "/");  // the folder part of the first path
  // The recent files, newest first.
  EXPECT_EQ(app->RecentFiles().entries(), (std::vector<std::string>{second, first}));

  answerPrompts({});  // cancelled: nothing opens, nothing is remembered
  app->OnFileOpen();
  EXPECT_EQ(openDesigns(), 2u);
  EXPECT_EQ(prompts.back().folder, folder.string() + "/");
}

TEST_F(DocAppTest, ClosingAChangedDesignAsksNothing) {
  // The viewer writes no native file: a changed design closes without a
  // question (an unexpected message box fails the test).
  answerPrompts({writeFile("EDIT.XRQ", testkit::writeSampleCarton())});
  app->OnFileOpen();
  ASSERT_EQ(openDesigns(), 1u);
  CDocument* design = app->GetDocTemplate(1)->documents().front();
  design->SetModifiedFlag(TRUE);
  ASSERT_FALSE(design->views().empty());
  EXPECT_TRUE(design->CanCloseFrame(design->views().front()->GetParentFrame()));
  EXPECT_TRUE(design->SaveModified());
}

TEST_F(DocAppTest, OpenReadOnlyOffersTheTemplatesAndAllFiles) {
  StringTable strings;
  strings[18469] = "Open Read-Only";
  const std::string path = writeFile("RO.XRQ", testkit::writeSampleCarton());
  answerPrompts({path}, 2);
  ASSERT_TRUE(app->OnCmdMsg(kOpenReadOnlyCommand, CN_COMMAND, nullptr, nullptr));
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].title, "Open Read-Only");
  // The templates in order (3D, design, canvas), then all files.
  EXPECT_EQ(prompts[0].entries, (std::vector<std::pair<std::string, std::string>>{
                                    {"Trevan 3D (*.X3Q)", "*.X3Q"},
                                    {"Trevan Design (*.XRQ)", "*.XRQ"},
                                    {"Trevan canvas design (*.XCQ)", "*.XCQ"},
                                    {"All Files (*.*)", "*.*"}}));
  EXPECT_EQ(prompts[0].flags, 0x1206u);
  EXPECT_EQ(openDesigns(), 1u);
  // The entry chosen (the second) is where the next prompt of that kind starts.
  EXPECT_EQ(GetSavedFilterIndex(0, 4), 1);
  SetSavedFilterIndex(0, 0);
}

TEST_F(DocAppTest, ARecentFileLeavesTheListAndComesBackWhenItOpens) {
  const std::string kept = writeFile("KEPT.XRQ", testkit::writeSampleCarton());
  const std::string gone = (folder / "GONE.XRQ").string();
  app->AddToRecentFileList(gone);
  app->AddToRecentFileList(kept);
  EXPECT_EQ(app->RecentFiles().entries(), (std::vector<std::string>{kept, gone}));
  {
    pal_test::ModalScript script;
    script.expectMessageBox("GONE.XRQ", IDOK);
    ASSERT_TRUE(app->OnCmdMsg(kFirstRecentFileCommand + 1, CN_COMMAND, nullptr, nullptr));
  }
  EXPECT_EQ(app->RecentFiles().entries(), (std::vector<std::string>{kept}));
  app->OnOpenRecentFile(kFirstRecentFileCommand);
  EXPECT_EQ(openDesigns(), 1u);
  EXPECT_EQ(app->RecentFiles().entries(), (std::vector<std::string>{kept}));
}

TEST_F(DocAppTest, TheRecentFilesAreKeptInTheProfile) {
  RecentFileList list(4);
  for (const char* path : {"/d/A.XRQ", "/d/B.XRQ", "/d/C.XRQ"}) list.Add(path);
  list.WriteProfile("Software\\Trevan\\Trevan Zoreza");
  // The application reads them on first use, at its list's length.
  EXPECT_EQ(app->RecentFiles().entries(), (std::vector<std::string>{"/d/C.XRQ", "/d/B.XRQ", "/d/A.XRQ"}));
  // A shorter list written later leaves no stale entry behind.
  RecentFileList shorter(4);
  shorter.Add("/d/Z.XRQ");
  shorter.WriteProfile("Software\\Trevan\\Trevan Zoreza");
  RecentFileList read(4);
  read.ReadProfile("Software\\Trevan\\Trevan Zoreza");
  EXPECT_EQ(read.entries(), (std::vector<std::string>{"/d/Z.XRQ"}));
  RecentFileList small(2);
  list.WriteProfile("Software\\Trevan\\Trevan Zoreza");
  small.ReadProfile("Software\\Trevan\\Trevan Zoreza");
  EXPECT_EQ(small.entries(), (std::vector<std::string>{"/d/C.XRQ", "/d/B.XRQ"}));
}

TEST(RecentFiles, MenuTextsNumberTheEntriesAndShortenLongPaths) {
  EXPECT_EQ(RecentFileList::MenuText(0, "/d/BOX.XRQ"), "&1 /d/BOX.XRQ");
  EXPECT_EQ(RecentFileList::MenuText(0, "/d/A&B.XRQ"), "&1 /d/A&&B.XRQ");
  EXPECT_EQ(RecentFileList::MenuText(3, "/home/someone/designs/2024/spring/BOX.XRQ"), "&4 /home/.../BOX.XRQ");
  EXPECT_EQ(RecentFileList::MenuText(1, "C:\\Designs\\Customers\\Spring\\CARTON.XRQ"), "&2 C:\\...\\CARTON.XRQ");
  const std::string longName(40, 'N');
  EXPECT_EQ(RecentFileList::MenuText(0, "/home/" + longName), "&1 " + longName);
}

TEST_F(DocAppTest, TheFileMenuShowsTheRecentFilesInPlaceOfItsRecentFileItem) {
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_STRING, ID_FILE_OPEN, "&Open");
  popup.AppendMenu(MF_STRING, kFirstRecentFileCommand, "Recent File");
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING, 57665, "E&xit");
  auto update = [&]() {
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
      const UINT id = popup.GetMenuItemID(i);
      if (id < kFirstRecentFileCommand || id > kLastRecentFileCommand) continue;
      CCmdUI ui;
      ui.m_nID = id;
      ui.m_nIndex = static_cast<UINT>(i);
      ui.m_pOther = CMenu::FromHandle(popup.m_hMenu);
      ui.DoUpdate(app.get(), TRUE);
      std::string before;
      popup.GetMenuString(static_cast<UINT>(i), before, MF_BYPOSITION);
      popup.ModifyMenu(static_cast<UINT>(i), MF_BYPOSITION | (ui.enabled ? MF_ENABLED : MF_GRAYED), id,
                       ui.textSet ? ui.text : before);
    }
  };
  auto texts = [&]() {
    std::vector<std::string> out;
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
      std::string text;
      popup.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      out.push_back(text);
    }
    return out;
  };
  update();
  EXPECT_EQ(texts(), (std::vector<std::string>{"&Open", "Recent File", "", "E&xit"}));
  EXPECT_NE(popup.GetMenuState(kFirstRecentFileCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);
  app->AddToRecentFileList("/d/A.XRQ");
  app->AddToRecentFileList("/d/B.XRQ");
  update();
  EXPECT_EQ(texts(), (std::vector<std::string>{"&Open", "&1 /d/B.XRQ", "&2 /d/A.XRQ", "", "E&xit"}));
  EXPECT_EQ(popup.GetMenuItemID(2), kFirstRecentFileCommand + 1);
  EXPECT_EQ(popup.GetMenuState(kFirstRecentFileCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);
  pal_test::ModalScript script;
  script.expectMessageBox("could not be opened", IDOK);
  app->OnOpenRecentFile(kFirstRecentFileCommand);  // B is gone: it leaves the list
  update();
  EXPECT_EQ(texts(), (std::vector<std::string>{"&Open", "&1 /d/A.XRQ", "", "E&xit"}));
}

// An application that records what the framework's DDE open opens.
struct DdeApp : CWinApp {
  CDocument* OpenDocumentFile(const char* path) override {
    opened.emplace_back(path);
    return nullptr;
  }
  std::vector<std::string> opened;
};

TEST_F(DocumentsTest, DdeCommandsOpenTheFileByItsOwnName) {
  DdeApp app;
  // A file found by its name in another case opens under its own name.
  const std::string real = writeFile("Carton.XRQ", testkit::writeSampleCarton());
  const std::string asked = (folder / "CARTON.xrq").string();
  EXPECT_TRUE(RunDdeCommand(app, "[open(\"" + asked + "\")]"));
  ASSERT_EQ(app.opened.size(), 1u);
  EXPECT_EQ(app.opened[0], real);
  // A file that is not there is asked for as given.
  EXPECT_TRUE(RunDdeCommand(app, "[open(\"/nowhere/BOX.XRQ\")]"));
  EXPECT_EQ(app.opened.back(), "/nowhere/BOX.XRQ");
  // Without two quotes, or another command than open: refused, nothing opens.
  app.opened.clear();
  for (const char* command : {"[open(/d/a.xrq)]", "[open(\"/d/a.xrq)]", "[print(\"/d/a.xrq\")]"})
    EXPECT_FALSE(RunDdeCommand(app, command)) << command;
  EXPECT_TRUE(app.opened.empty());
}

TEST(SavedFilterIndex, KindsNineAndTenStartAtTheEnds) {
  SetSavedFilterIndex(3, 2);
  EXPECT_EQ(GetSavedFilterIndex(3, 5), 2);
  SetSavedFilterIndex(9, 4);
  EXPECT_EQ(GetSavedFilterIndex(9, 5), 0);
  EXPECT_EQ(GetSavedFilterIndex(10, 5), 4);
  EXPECT_EQ(GetSavedFilterIndex(10, 0), 0);
  SetSavedFilterIndex(12, 7);  // ignored
  EXPECT_EQ(GetSavedFilterIndex(12, 5), 0);
  SetSavedFilterIndex(3, 0);
}

}  // namespace doc_app_test
}  // namespace
}  // namespace docs_test
