// The modal script, timers on the test clock and the posted-message queue.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QWidget>

#include <thread>
#include <vector>

#include "pal/qt_test/modal_script.h"
#include "pal/qt_test/test_clock.h"
#include "test_classes.h"

namespace wnd_test {
namespace {
namespace modal_timer_test {

using Modal = Fixture;

// It declares its own runtime class so that its class name reads NameDialog and not CDialog, and
// the script can name it either by that or by its id, 311. The initialised flag lets a script step
// check that OnInitDialog ran before the step was called.
class NameDialog : public CDialog {
  DECLARE_DYNAMIC(NameDialog)
 public:
  NameDialog() : CDialog(311) {}
  std::string name;
  bool initialised = false;
  BOOL OnInitDialog() override {
    initialised = true;
    return TRUE;
  }
};
IMPLEMENT_DYNAMIC(NameDialog, CDialog)

// A dialog's window, and that of a dialog it opens in turn, take input
// while the windows below them are disabled.
TEST_F(Modal, DialogsStayEnabledWhileTheirOwnersAreDisabled) {
  pal_test::ModalScript script;
  bool outerEnabled = false;
  bool innerEnabled = false;
  script.expectDialog(311, [&](CDialog& outer) -> INT_PTR {
    // In Qt a disabled widget disables its children too, so a dialog placed under its disabled
    // owner could be dead without having been disabled itself. isEnabled reads the state that
    // results. It is stored here, while the dialog runs, and checked after the loop.
    outerEnabled = static_cast<QWidget*>(outer.nativeWidget())->isEnabled();
    NameDialog inner;
    // The step is added from inside a running step and before inner.DoModal(), because a modal
    // that finds no step waiting counts as unexpected.
    script.expectDialogClass("NameDialog", [&](CDialog& d) -> INT_PTR {
      innerEnabled = static_cast<QWidget*>(d.nativeWidget())->isEnabled();
      return IDOK;
    });
    EXPECT_EQ(inner.DoModal(), IDOK);
    return IDOK;
  });
  CDialog outer(311);
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_TRUE(outerEnabled);
  EXPECT_TRUE(innerEnabled);
}

// Three ways of naming a modal are used in one script: part of a message box's text, a class name
// and a template id. The second NameDialog is matched by its id 311, yet seen() lists it by its
// class name, since it records what came and not how it was expected.
TEST_F(Modal, ScriptAnswersDialogsAndMessageBoxesInOrder) {
  pal_test::ModalScript script;
  script.expectMessageBox("Save changes", IDNO)
      .expectDialogClass("NameDialog", [](CDialog& d) -> INT_PTR {
        auto& dlg = static_cast<NameDialog&>(d);
        EXPECT_TRUE(dlg.initialised);
        EXPECT_FALSE(AfxGetMainWnd()->IsWindowEnabled()) << "the owner is disabled while the dialog runs";
        // The step stands in for the user: it fills the member while the dialog is open, and the
        // caller reads it after DoModal returns.
        dlg.name = "box 7";
        dlg.EndDialog(IDOK);
        return IDCANCEL;  // EndDialog's code wins
      })
      .expectDialog(311, [](CDialog&) -> INT_PTR { return IDCANCEL; });
  EXPECT_EQ(AfxMessageBox("Save changes to box?", MB_YESNOCANCEL), IDNO);
  NameDialog first;
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(first.name, "box 7");
  EXPECT_EQ(first.m_hWnd, nullptr) << "the dialog's window goes when the loop ends";
  EXPECT_TRUE(frame->IsWindowEnabled()) << "the owner is enabled again";
  NameDialog second;
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(script.seen(), (std::vector<std::string>{"Save changes to box?", "NameDialog", "NameDialog"}));
}

// EXPECT_NONFATAL_FAILURE demands exactly one failure with the given text. The inner comparisons
// must therefore hold, which shows that an unscripted message box or dialog is answered with
// IDCANCEL after it is reported.
TEST_F(Modal, UnexpectedOrMissingModalsFailTheTestInsteadOfWaiting) {
  EXPECT_NONFATAL_FAILURE(
      {
        EXPECT_EQ(AfxMessageBox("surprise", MB_OKCANCEL), IDCANCEL);
      },
      "unexpected modal: message box \"surprise\"");
  // The script is declared inside the statement so that its destructor, which reports steps left
  // over, runs while the failure is still being caught.
  EXPECT_NONFATAL_FAILURE(
      {
        pal_test::ModalScript script;
        script.expectMessageBox("never shown", IDOK);
      },
      "expected modal did not come");
  // The step waits for id 999 and a dialog with id 311 comes. Only one failure may be reported, so
  // the mismatched step must not be reported a second time as missing when the script goes.
  EXPECT_NONFATAL_FAILURE(
      {
        pal_test::ModalScript script;
        script.expectDialog(999, [](CDialog&) -> INT_PTR { return IDOK; });
        NameDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
      },
      "modal out of script: got dialog NameDialog");
}

using Timers = Fixture;

TEST_F(Timers, TimersFireOnTheTestClockOncePerPumpAndStopWhenKilled) {
  pal_test::TestClock clock;
  TestView* view = viewOf(openDocument());
  EXPECT_EQ(view->SetTimer(5, 100), 5u);
  log().clear();
  // The interval is 100: at 99 nothing is due and the call answers 0, and the next single
  // millisecond makes the timer fire.
  EXPECT_EQ(clock.advanceAndPump(99), 0);
  EXPECT_TRUE(log().empty());
  clock.advanceAndPump(1);
  EXPECT_EQ(log(), std::vector<std::string>{"view:timer 5"});
  // However far the clock moves, a timer fires once per pass.
  log().clear();
  // This step covers ten intervals of 100, yet one entry is expected: missed rounds are not made
  // up for.
  clock.advanceAndPump(1000);
  EXPECT_EQ(log(), std::vector<std::string>{"view:timer 5"});
  // Setting the same id again restarts its interval.
  log().clear();
  view->SetTimer(5, 300);
  // 200 is past the old interval of 100 but short of the new 300, so silence here shows that the
  // first setting was replaced and not kept beside the second.
  clock.advanceAndPump(200);
  EXPECT_TRUE(log().empty());
  clock.advanceAndPump(100);
  EXPECT_EQ(log(), std::vector<std::string>{"view:timer 5"});
  EXPECT_TRUE(view->KillTimer(5));
  // The second call finds no timer with that id and answers FALSE, which is how a caller can tell
  // that it had already gone.
  EXPECT_FALSE(view->KillTimer(5));
  log().clear();
  clock.advanceAndPump(1000);
  EXPECT_TRUE(log().empty());
}

// An interval of 1 is raised to 10, so 9 milliseconds bring nothing and the tenth brings the
// message. Without that lower bound the timer would already have fired at the first step.
TEST_F(Timers, ShortIntervalsCountAsTenMillisecondsAndAWindowsTimersDieWithIt) {
  pal_test::TestClock clock;
  TestDoc* doc = openDocument();
  TestView* view = viewOf(doc);
  view->SetTimer(1, 1);
  log().clear();
  clock.advanceAndPump(9);
  EXPECT_TRUE(log().empty());
  clock.advanceAndPump(1);
  EXPECT_EQ(log(), std::vector<std::string>{"view:timer 1"});
  // The count is taken before closing and compared by difference, so timers that belong to other
  // windows do not disturb the check.
  size_t before = timerCount();
  doc->OnCloseDocument();
  EXPECT_EQ(timerCount(), before - 1);
}

TEST_F(Timers, TickCountFollowsTheTestClock) {
  pal_test::TestClock clock(5000);
  EXPECT_EQ(GetTickCount64(), 5000u);
  // Advancing without a pump moves the time alone. All three functions must read the same clock:
  // 5000 + 250 = 5250.
  clock.advance(250);
  EXPECT_EQ(GetTickCount(), 5250u);
  EXPECT_EQ(timeGetTime(), 5250u);
}

TEST_F(Timers, PostedMessagesRunInOrderAndThoseForDestroyedWindowsAreDropped) {
  TestDoc* doc = openDocument();
  log().clear();
  frame->PostMessage(WM_COMMAND, ID_FRAME_ONLY);
  frame->PostMessage(WM_TEST_USER, 1, 2);
  viewOf(doc)->PostMessage(WM_COMMAND, ID_VIEW_ONLY);
  EXPECT_EQ(postedMessageCount(), 3u);
  // The handle is copied first because closing the document takes its view along; afterwards only
  // the handle can still be asked about.
  HWND view = viewOf(doc)->m_hWnd;
  doc->OnCloseDocument();
  EXPECT_FALSE(IsWindow(view));
  // Posting to a window that is gone fails at once and queues nothing. Of the three messages
  // queued earlier, the view's is dropped and the frame's two stay in their order.
  EXPECT_FALSE(PostMessage(view, WM_COMMAND, ID_VIEW_ONLY, 0));
  pal_test::pump();
  // The going child was told it lost the activation as it went; of the
  // posted messages only the frame's run.
  EXPECT_EQ(log(), (std::vector<std::string>{"child:deactivate", "view:inactive", "frame:command", "frame:user 1,2"}));
  EXPECT_EQ(postedMessageCount(), 0u);
}

// A window that records the messages it is posted and the thread each ran on.
class PostProbe : public CWnd {
 public:
  // Both lists grow by one entry per message, so the same index in each refers to the same
  // message. They need no lock as long as the handler runs on the interface thread, which the test
  // checks.
  std::vector<WPARAM> values;
  std::vector<std::thread::id> threads;
  LRESULT OnTestUser(WPARAM w, LPARAM) {
    values.push_back(w);
    threads.push_back(std::this_thread::get_id());
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PostProbe, CWnd)
  ON_MESSAGE(WM_TEST_USER, &PostProbe::OnTestUser)
END_MESSAGE_MAP()

TEST_F(Timers, MessagesPostedFromOtherThreadsRunOnTheInterfaceThreadInOrder) {
  PostProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
  // The worker is given the handle by value and never touches the CWnd object, which belongs to
  // the interface thread.
  const HWND target = probe.m_hWnd;
  std::thread worker([target] {
    // The loop index travels as the message's first parameter, so the order of arrival can be
    // compared number by number.
    for (WPARAM i = 0; i < 40; ++i) EXPECT_TRUE(PostMessage(target, WM_TEST_USER, i, 0));
  });
  worker.join();
  EXPECT_TRUE(probe.values.empty()) << "nothing runs until the interface thread's loop turns";
  pal_test::pump();
  ASSERT_EQ(probe.values.size(), 40u);
  for (WPARAM i = 0; i < 40; ++i) {
    EXPECT_EQ(probe.values[i], i);
    EXPECT_EQ(probe.threads[i], std::this_thread::get_id());
  }

  // A message that arrives after its window went is dropped.
  std::thread late([target] { PostMessage(target, WM_TEST_USER, 99, 0); });
  // Joined before the window is destroyed, so the message is posted to a living window and is
  // already queued when the window goes.
  late.join();
  probe.DestroyWindow();
  pal_test::pump();
  EXPECT_EQ(probe.values.size(), 40u);
  EXPECT_EQ(postedMessageCount(), 0u);
}

}  // namespace modal_timer_test
}  // namespace
}  // namespace wnd_test
