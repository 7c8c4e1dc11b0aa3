/*
 * Sets up window tests that need no display: the fixture starts Qt offscreen, makes an unscripted
 * modal fail the test, and at the end drains messages, closes the main window and puts the
 * toolbars back. A ModalScript lays itself over the modal handler it finds, answers requests from
 * a queue and reinstates that handler when it ends, so nested scripts must end in reverse order.
 * The test clock is one global counter behind the tick source, so its instances share their time.
 */
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "pal/clock.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "pal/qt_test/test_clock.h"
#include "pal/qt_wnd/resource_table.h"

namespace pal_test {

namespace {
// The offscreen platform reports what it cannot do; that is no news in tests.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains("propagateSizeHints") || text.contains("XDG_RUNTIME_DIR")) return;
  static QtMessageHandler standard = nullptr;
  if (standard != nullptr) standard(type, context, text);
  else fprintf(stderr, "%s\n", qPrintable(text));
}
}  // namespace

// The platform variable must be set before the application object exists, because Qt reads it
// while constructing that object. The message handler also goes in first, so it sees what start-up
// prints.
void startHeadless() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(&quietHandler);
  pal::ensureGuiApplication();
}

int pump() { return pal::pumpMessages(); }

// The character goes with the press alone; sent with the release too, it could be taken as a
// second character.
void pressKey(pal::UINT vk, pal::BYTE modifiers, char32_t ch) {
  pal::inputKey(vk, true, modifiers, ch);
  pal::inputKey(vk, false, modifiers, 0);
}

void App::SetUp() {
  // Copied before the test body runs, so that TearDown can undo what the test does to the shared
  // table.
  toolbars_ = pal::resourceTable().toolbars;
  startHeadless();
  pal::setModalHandler(&failOnModal);
}

void App::TearDown() {
  // Messages the test left behind run while the main window still exists; the second pump handles
  // what destroying it posted. The failing handler stays in place through both, so a modal raised
  // during closing is still reported.
  pump();
  if (pal::CWinApp* app = pal::AfxGetApp()) {
    if (app->m_pMainWnd != nullptr && pal::IsWindow(app->m_pMainWnd->m_hWnd)) app->m_pMainWnd->DestroyWindow();
  }
  pump();
  pal::setModalHandler({});
  pal::resourceTable().toolbars = toolbars_;
}

// A Yes/No box has no Cancel button, so it is answered IDNO; every other request gets IDCANCEL.
pal::INT_PTR failOnModal(pal::ModalRequest& request) {
  ADD_FAILURE() << "unexpected modal: "
                << (request.kind == pal::ModalKind::MessageBox ? "message box \"" + request.text + "\""
                                                               : "dialog " + request.className + " (template " +
                                                                     std::to_string(request.templateId) + ")");
  return request.kind == pal::ModalKind::MessageBox && (request.type & 0x0F) == pal::MB_YESNO ? pal::IDNO
                                                                                           : pal::IDCANCEL;
}

// ---- ModalScript ----

ModalScript::ModalScript() {
  previous_ = pal::setModalHandler([this](pal::ModalRequest& r) { return answer(r); });
}

ModalScript::~ModalScript() {
  // Each expectation still queued is reported as its own failure.
  for (const Expectation& e : expected_) {
    ADD_FAILURE() << "expected modal did not come: "
                  << (e.kind == pal::ModalKind::MessageBox ? "message box with \"" + e.text + "\""
                                                           : "dialog " + (e.className.empty() ? std::to_string(e.templateId) : e.className));
  }
  pal::setModalHandler(std::move(previous_));
}

ModalScript& ModalScript::expectDialog(pal::UINT templateId, std::function<pal::INT_PTR(pal::CDialog&)> answer) {
  expected_.push_back(Expectation{pal::ModalKind::Dialog, templateId, {}, {}, 0, std::move(answer)});
  return *this;
}

ModalScript& ModalScript::expectDialogClass(const std::string& className,
                                            std::function<pal::INT_PTR(pal::CDialog&)> answer) {
  expected_.push_back(Expectation{pal::ModalKind::Dialog, 0, className, {}, 0, std::move(answer)});
  return *this;
}

ModalScript& ModalScript::expectMessageBox(const std::string& textPart, int code) {
  expected_.push_back(Expectation{pal::ModalKind::MessageBox, 0, {}, textPart, code, {}});
  return *this;
}

ModalScript& ModalScript::expectColorDialog(std::function<pal::INT_PTR(pal::CColorDialog&)> answer) {
  // The colour answer takes another dialog type, so it has its own field and the general answer
  // stays empty.
  Expectation e{pal::ModalKind::ColorDialog, 0, {}, {}, 0, {}};
  e.colourAnswer = std::move(answer);
  expected_.push_back(std::move(e));
  return *this;
}

pal::INT_PTR ModalScript::answer(pal::ModalRequest& request) {
  // Recorded before matching, so seen() also lists requests that fail.
  seen_.push_back(request.kind == pal::ModalKind::MessageBox ? request.text : request.className);
  if (expected_.empty()) return failOnModal(request);
  // The expectation is used up even when it does not match. With A and B expected, a request for B
  // fails against A, and a following request for B then matches.
  Expectation e = std::move(expected_.front());
  expected_.pop_front();
  bool match = e.kind == request.kind;
  // This is a substring test, so an empty text part matches any message box.
  if (match && e.kind == pal::ModalKind::MessageBox) match = request.text.find(e.text) != std::string::npos;
  if (match && e.kind == pal::ModalKind::Dialog) {
    // A class name, when given, decides alone; the template id counts only without one.
    match = e.className.empty() ? e.templateId == request.templateId : e.className == request.className;
  }
  if (!match) {
    ADD_FAILURE() << "modal out of script: got "
                  << (request.kind == pal::ModalKind::MessageBox ? "message box \"" + request.text + "\""
                                                                 : "dialog " + request.className);
    return pal::IDCANCEL;
  }
  if (e.kind == pal::ModalKind::MessageBox) return e.code;
  if (e.kind == pal::ModalKind::ColorDialog)
    return e.colourAnswer && request.colorDialog ? e.colourAnswer(*request.colorDialog) : pal::IDCANCEL;
  pal::INT_PTR code = e.answer ? e.answer(*request.dialog) : pal::IDCANCEL;
  // If the answer ended the dialog itself, that result wins over the returned code: ending with
  // IDOK and returning IDCANCEL gives IDOK.
  return request.dialog->ended() ? request.dialog->result() : code;
}

// ---- TestClock ----

namespace {
// The tick source is a plain function with no object to read from, hence a global.
pal::ULONGLONG g_now = 0;
pal::ULONGLONG readTestClock() { return g_now; }
}  // namespace

TestClock::TestClock(pal::ULONGLONG start) {
  g_now = start;
  pal::setTickSource(&readTestClock);
}

TestClock::~TestClock() { pal::setTickSource(nullptr); }

pal::ULONGLONG TestClock::now() const { return g_now; }

void TestClock::advance(pal::ULONGLONG ms) { g_now += ms; }

int TestClock::advanceAndPump(pal::ULONGLONG ms) {
  // The clock moves first, so the pump sees the new time: from 1000000, a step of 250 pumps at
  // 1000250.
  advance(ms);
  return pump();
}

}  // namespace pal_test

// Fontconfig keeps its configuration for the life of the process; that is not
// a leak of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
