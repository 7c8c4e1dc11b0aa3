// The library's start-up and tear-down, its string tables, numbered
// signals, progress centre, idle-time services and product version.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/encoding.h"
#include "foundation/exceptions.h"
#include "foundation/file_types.h"
#include "foundation/progress.h"
#include "foundation/signals.h"
#include "foundation/string_tables.h"
#include "foundation/strings.h"
#include "foundation/version.h"

namespace foundation {
namespace {

// Exercises the library's global services, with small recording fakes in place of real receivers,
// displays, tasks and clocks. Most tests hold a LibraryScope, so signals, string tables and file
// kinds start afresh and the same numbers and language codes can be used again in another test.
// The fakes write into variables owned by the test, which compares them after sending a signal or
// closing a step. The idle-time tests depend on order: the fake clock is moved first, then the
// tick is sent.
std::string text(const GString& s) { return s.ToStdString(GEncoding::UTF8()); }

// Holds the library for one test.
struct LibraryScope {
  // EXPECT rather than ASSERT, since a constructor cannot return early the way ASSERT needs; a
  // failed start is reported and the test goes on.
  LibraryScope() { EXPECT_TRUE(GLibraryInit()); }
  // Objects declared after the scope in a test are destroyed before this runs, so receivers and
  // managers go while the library is still up. Declare the scope first.
  ~LibraryScope() { GLibraryTerminate(); }
};

// Logs "name:number" for each delivery. Several recorders share one log, so the order between
// receivers shows in a single vector; that vector must outlive them.
class Recorder : public GReceiver<GEmptyMessage> {
 public:
  explicit Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Receive(int32_t number, const GEmptyMessage&) override {
    log_.push_back(name_ + ":" + std::to_string(number));
    // Runs after the entry is logged, so a receiver that disconnects itself here still shows the
    // delivery that made it do so.
    if (onReceive) onReceive(*this);
  }
  std::function<void(Recorder&)> onReceive;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(LibraryStartUp, CountsStartsAndStopsTwiceInOneProcess) {
  // The second round shows that a full stop leaves a state from which the library can start again.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(GLibraryInit());
    // Starts are counted: after two, the first stop takes the count to 1 and the services stay,
    // and the second takes it to 0 and they go.
    ASSERT_TRUE(GLibraryInit());
    EXPECT_EQ(GLibraryStartCount(), 2);
    GLibraryTerminate();
    // Still usable after one stop.
    ASSERT_NE(GEncoding::ASCII(), nullptr);
    ASSERT_NE(GetDefaultProgressCenter(), nullptr);
    EXPECT_NE(GStringTables::Find(GString("enUS"), 2401), nullptr);
    GLibraryTerminate();
    EXPECT_EQ(GLibraryStartCount(), 0);
    EXPECT_EQ(GetDefaultProgressCenter(), nullptr);
    EXPECT_EQ(GetIdleTimeManager(), nullptr);
    EXPECT_EQ(GStringTables::Find(GString("enUS"), 2401), nullptr);
    EXPECT_TRUE(FileKinds().IsEmpty());
  }
  // An unmatched stop leaves the count at zero.
  GLibraryTerminate();
  EXPECT_EQ(GLibraryStartCount(), 0);
}

TEST(StringTables, BuiltInEnglishRowsAndLanguageList) {
  LibraryScope library;
  const GString english("enUS");
  // Adds one for each number found. Twelve numbers are asked for, so one missing row gives 11,
  // without telling which.
  int count = 0;
  for (uint32_t n : {2401u, 2412u, 2413u, 2414u, 1300u, 1325u, 1525u, 2450u, 2459u, 40000u, 921032u, 921033u})
    count += GStringTables::Find(english, n) != nullptr;
  EXPECT_EQ(count, 12);
  EXPECT_EQ(text(GStringTables::Find(english, 2412)->text), "December");
  EXPECT_EQ(text(GStringTables::Find(english, 2413)->text), "%2 %1, %3");
  EXPECT_EQ(text(GStringTables::Find(english, 1425)->text), "Pixel per inch");
  EXPECT_EQ(text(GStringTables::Find(english, 2459)->text), "Action has been canceled");
  // Encodings are shared objects, so they are compared by address.
  EXPECT_EQ(GStringTables::Find(english, 2401)->encoding, GEncoding::WinAnsi());
  // 14 dates, 24 units, 151 messages, 2 language names, 67 file kinds.
  GStringTable& table = GStringTables::TableFor(english);
  // The terms add up to 258. A built-in row added to or taken from a group needs its term changed
  // here.
  EXPECT_EQ(table.Size(), 14u + 24u + 151u + 2u + 67u);
  ASSERT_EQ(GStringTables::Languages().Count(), 1);
  EXPECT_EQ(text(GStringTables::Languages()[0]), "enUS");
  EXPECT_EQ(text(GStringTables::CurrentLanguage()), "enUS");
}

TEST(StringTables, NumberingFirstRegistrationWinsAndLineEnds) {
  LibraryScope library;
  // kNextNumber takes the number after the previous row's, so these rows become 10, 11 and 12. At
  // the head of an array, as in the next one, it starts from 0.
  const GStringRow counted[] = {{10, "ten"}, {kNextNumber, "eleven"}, {kNextNumber, "twelve"}};
  const GStringRow fromZero[] = {{kNextNumber, "zero"}, {kNextNumber, "one"}};
  // Start-up has already registered 2401 as "January", so this later text must not replace it.
  const GStringRow again[] = {{2401, "Janvier"}};
  const GStringRow lines[] = {{5, "a\nb"}};
  GStringTables::Register(GBuffer("deDE"), "WinAnsiEncoding", counted, 3, false);
  GStringTables::Register(GBuffer("frFR"), "WinAnsiEncoding", fromZero, 2, false);
  GStringTables::Register(GBuffer("enUS"), "WinAnsiEncoding", again, 1, false);
  // An unknown encoding name does not refuse the row; it is stored with a null encoding. That is
  // why its text is compared below as raw bytes, where the lone line feed has become a carriage
  // return and line feed.
  GStringTables::Register(GBuffer("xxXX"), "NoSuchEncoding", lines, 1, false);
  EXPECT_EQ(text(GStringTables::Find(GString("deDE"), 12)->text), "twelve");
  EXPECT_EQ(text(GStringTables::Find(GString("deDE"), 11)->text), "eleven");
  EXPECT_EQ(text(GStringTables::Find(GString("frFR"), 0)->text), "zero");
  EXPECT_EQ(text(GStringTables::Find(GString("enUS"), 2401)->text), "January");
  const GStringTableRow* row = GStringTables::Find(GString("xxXX"), 5);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->encoding, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(row->text.Data()), row->text.Length()), "a\r\nb");
  // Languages listed in the order first used.
  ASSERT_EQ(GStringTables::Languages().Count(), 4);
  EXPECT_EQ(text(GStringTables::Languages()[1]), "deDE");
  EXPECT_EQ(text(GStringTables::Languages()[3]), "xxXX");
}

TEST(FileKinds, FirstRecordOfAnExtensionIsFoundInAnyCase) {
  LibraryScope library;
  EXPECT_EQ(FileKinds().Count(), 45);
  // Both records are kept, which takes the count from 45 to 47, but a lookup ignores case and
  // gives the earlier one. Kinds from 9000 up are left out of the loop below, as these two have no
  // English text.
  RegisterFileKind(9001, GString("qqz"), 50);
  RegisterFileKind(9002, GString("QQZ"), 51);
  ASSERT_NE(FindFileKind(GString("QqZ")), nullptr);
  EXPECT_EQ(FindFileKind(GString("QQZ"))->kind, 9001);
  EXPECT_EQ(FileKinds().Count(), 47);
  // Every kind's description is a registered English text.
  for (const FileKindRecord* record : FileKinds())
    if (record->kind < 9000) EXPECT_NE(GStringTables::Find(GString("enUS"), record->kind), nullptr) << record->kind;
}

TEST(Signals, DeliveryOrderDoubleConnectionAndSelfDisconnect) {
  LibraryScope library;
  std::vector<std::string> log;
  Recorder a(log, "a"), b(log, "b"), c(log, "c");
  // Connecting twice makes two connections, so one signal reaches a twice. The single Disconnect
  // below removes one of them and leaves the other.
  a.Connect(500);
  a.Connect(500);
  b.Connect(500);
  c.Connect(500);
  EmitSignal(500);
  EXPECT_EQ(log, (std::vector<std::string>{"a:500", "a:500", "b:500", "c:500"}));
  a.Disconnect(500);
  log.clear();
  // b leaves during the walk: c is still reached, b not again.
  b.onReceive = [](Recorder& self) { self.Disconnect(500); };
  EmitSignal(500);
  EXPECT_EQ(log, (std::vector<std::string>{"a:500", "b:500", "c:500"}));
  log.clear();
  EmitSignal(500);
  EXPECT_EQ(log, (std::vector<std::string>{"a:500", "c:500"}));
  // A number nobody listens to makes the signal and calls nothing.
  EXPECT_EQ(FindSignal(777), nullptr);
  EmitSignal(777);
  EXPECT_NE(FindSignal(777), nullptr);
}

TEST(Signals, DelayedMessagesDeliverLaterOrDieAtTearDown) {
  // Declared outside the inner block so that it can still be read after the library has stopped.
  std::vector<std::string> log;
  {
    LibraryScope library;
    Recorder later(log, "later");
    // A delayed receiver is not called by EmitSignal: the message is queued and waits for
    // DeliverDelayedMessages.
    GetSignal(600)->DelayedReceivers().Append(&later);
    EmitSignal(600);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(DelayedMessageCount(), 1);
    DeliverDelayedMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"later:600"}));
    EmitSignal(600);
    // The list holds a plain pointer to the recorder, which is destroyed before the library stops,
    // so it is taken out first. The second message stays queued.
    GetSignal(600)->DelayedReceivers().Clear();
  }
  // Torn down with one message queued: destroyed undelivered.
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(DelayedMessageCount(), 0);
}

class FakeDisplay : public GProgressDisplay {
 public:
  void Show(int64_t position) override { shown.push_back(position); }
  std::vector<int64_t> shown;
};

TEST(Progress, NestedWeightsCapsAndAbort) {
  GDefaultProgressCenter center;
  // With no step open the fraction is 1.0.
  EXPECT_DOUBLE_EQ(center.GetFraction(), 1.0);
  center.BeginStep(1.0);
  center.SetStepDone(0.5);
  EXPECT_DOUBLE_EQ(center.GetFraction(), 0.5);
  // The inner step covers 0.5 of the outer one, which is already half done. Half of the inner step
  // gives 0.5 + 0.5 * 0.5 = 0.75.
  center.BeginStep(0.5);
  center.SetStepDone(0.5);
  EXPECT_DOUBLE_EQ(center.GetFraction(), 0.75);
  center.EndStep();
  center.EndStep();
  center.BeginStep(1.0);
  center.BeginStep(0.6);
  center.EndStep();
  center.BeginStep(0.6);
  center.EndStep();
  EXPECT_DOUBLE_EQ(center.GetFraction(), 1.0);  // 1.2 capped at 1.0
  center.EndStep();

  center.RequestAbort();
  // The throw uses up the request and opens no step. The next BeginStep succeeds, which leaves
  // exactly one step open.
  EXPECT_THROW(center.BeginStep(1.0), GAbortException);
  EXPECT_NO_THROW(center.BeginStep(1.0));
  EXPECT_EQ(center.OpenSteps(), 1);
}

TEST(Progress, DisplayNeverGoesBackUnlessAllowed) {
  for (bool allow : {false, true}) {
    auto* display = new FakeDisplay;
    GDefaultProgressCenter center(display);
    center.SetAllowDecrease(allow);
    center.BeginStep(1.0);
    center.SetStepDone(0.8);
    // A step of weight 0 adds nothing to the fraction, so the position shown after it comes from
    // SetStepDone alone.
    center.BeginStep(0.0);
    center.EndStep();  // 80 of 100
    center.SetStepDone(0.7);
    center.BeginStep(0.0);
    center.EndStep();  // the fraction drops to 0.7
    EXPECT_EQ(display->Position(), allow ? 70 : 80);
  }
}

// In seconds. A global, because the manager is given the address of a plain function, which can
// carry no state of its own.
double gFakeNow = 0;
double fakeClock() { return gFakeNow; }

class CountingTask : public GIdleTask {
 public:
  CountingTask(int& runs, int limit, double cost) : runs_(runs), limit_(limit), cost_(cost) {}
  bool DoIdleWork() override {
    gFakeNow += cost_;
    // Counts first, then compares: with a limit of 100 the hundredth call returns false, and with
    // a limit of 1 the first call does. False means the task is finished.
    return ++runs_ < limit_;
  }

 private:
  int& runs_;
  int limit_;
  double cost_;
};

TEST(IdleTime, SlicesRunOnTheTestClock) {
  LibraryScope library;
  // Reset before the manager is built, as the times below count from 0 and another test may have
  // moved the clock.
  gFakeNow = 0;
  GIdleTimeManager manager(&fakeClock);
  int runs = 0;
  manager.AddTask(std::make_unique<CountingTask>(runs, 100, 0.01));
  EXPECT_TRUE(manager.IsConnected(kIdleTickSignal));
  gFakeNow = 0.1;
  EmitSignal(kIdleTickSignal);  // 0.1 s since the start: nothing runs
  EXPECT_EQ(runs, 0);
  // Five steps of 0.01 s fill the slice and leave the clock at 0.35. The tick at 0.45 comes too
  // soon and runs nothing; the one at 0.65 runs five more.
  gFakeNow = 0.3;
  EmitSignal(kIdleTickSignal);  // one slice: 0.01 s steps until 0.05 s
  EXPECT_EQ(runs, 5);
  gFakeNow += 0.1;
  EmitSignal(kIdleTickSignal);  // 0.1 s after the slice
  EXPECT_EQ(runs, 5);
  gFakeNow += 0.2;
  EmitSignal(kIdleTickSignal);
  EXPECT_EQ(runs, 10);
  // A finished task disconnects the manager.
  GIdleTimeManager quick(&fakeClock);
  int once = 0;
  quick.AddTask(std::make_unique<CountingTask>(once, 1, 0.0));
  gFakeNow += 1.0;
  EmitSignal(kIdleTickSignal);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(quick.TaskCount(), 0);
  EXPECT_FALSE(quick.IsConnected(kIdleTickSignal));
}

// Run appends without a lock: the worker thread just builds and queues the tasks, and they run on
// the test's thread.
class PushTask : public GUserMessageTask {
 public:
  PushTask(std::vector<int>& out, int v) : out_(out), v_(v) {}
  void Run() override { out_.push_back(v_); }

 private:
  std::vector<int>& out_;
  int v_;
};

TEST(IdleTime, UserMessagesFromOtherThreadsRunInOrderThenDisconnect) {
  LibraryScope library;
  GUserMessageHandler* handler = GetUserMessageHandler();
  ASSERT_NE(handler, nullptr);
  std::vector<int> ran;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) handler->Queue(std::make_unique<PushTask>(ran, i));
  });
  // Joined before Poll, so all three tasks are in the queue when it looks.
  worker.join();
  // Poll connects the handler because messages are waiting. The idle signal then runs them in the
  // order queued and the handler disconnects.
  handler->Poll();
  EXPECT_TRUE(handler->IsConnected(kIdleTimeSignal));
  EmitSignal(kIdleTimeSignal);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(handler->IsConnected(kIdleTimeSignal));
}

TEST(ProductVersion, VersionTexts) {
  LibraryScope library;
  struct Case {
    int32_t major, minor, stage, number;
    const char* expected;
  };
  // The minor value packs hundreds, tens and units. 700 has no tens or units and gives a two-digit
  // "07"; 712 gives "7.1.2"; 7 gives "0.0.7"; 0 leaves the major number alone. Stage 4 adds no
  // suffix even with a number, and stage 5 leaves its number out.
  const Case cases[] = {
      {26, 700, 4, 0, "26.07"},   {26, 712, 4, 0, "26.7.1.2"},        {26, 7, 4, 0, "26.0.0.7"},
      {9, 1500, 2, 3, "09.15 Beta 3"}, {5, 0, 4, 9, "05"},         {12, 1000, 3, 2, "12.10 RC 2"},
      {12, 100, 1, 4, "12.01 Alpha 4"}, {12, 100, 5, 4, "12.01 Pre-release"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text(GProductVersion::VersionText(c.major, c.minor, c.stage, c.number)), c.expected) << c.expected;
}

TEST(ProductVersion, RegistersNeutralTextsAndPrefix) {
  LibraryScope library;
  // Separate buffers although three hold the same text, because the constructor takes the contents
  // out of what it is given: name is empty afterwards.
  GBuffer name("Zoreza"), second("Zoreza"), display("Zoreza"), bundle("com.example.zoreza"), code("xrq");
  SetProductVersion(new GProductVersion(name, second, display, bundle, code, 26, 700, 4, 0, 1234, 1, GString()));
  EXPECT_TRUE(name.IsEmpty());
  const GString neutral("Neutral");
  EXPECT_EQ(text(GStringTables::Find(neutral, 2000000)->text), "Zoreza");
  EXPECT_EQ(text(GStringTables::Find(neutral, 2000004)->text), "26");
  EXPECT_EQ(text(GStringTables::Find(neutral, 2000005)->text), "7");
  EXPECT_EQ(text(GStringTables::Find(neutral, 2000006)->text), "26.07");
  EXPECT_EQ(text(GStringTables::OutputPrefix()), "xrq");
  EXPECT_EQ(GetProductVersion()->GetBuild(), 1234);
  // Neutral is not a listed language.
  EXPECT_EQ(GStringTables::Languages().Count(), 1);
  // Takes the version out of its global place while the library is still running.
  SetProductVersion(nullptr);
}

}  // namespace
}  // namespace foundation
