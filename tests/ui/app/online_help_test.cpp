// Online help: languages, versions and addresses, the connection test
// against a listener of the test's own and a closed port, and what each
// help command opens, shows and records.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/shell_execute.h"
#include "pal/resources/lingpak_loader.h"
#include "tests/ui/app/recorded_boxes.h"
#include "ui/app/online_help.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/usage_analytics.h"
#include "ui/app/usage_tracking.h"

namespace {
namespace online_help_test {

// A socket listening on 127.0.0.1 (connections wait in its queue); port()
// of a closed one is a port no one listens on.
class Listener {
 public:
  // The zeroed address asks for port 0, so the system picks a free port and getsockname() tells
  // which. With keepOpen false the socket closes once the number is known; port_ stays, and url()
  // then names an address that refuses connections.
  explicit Listener(bool keepOpen) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // accept() is not called anywhere: the kernel completes connections up to the backlog by
    // itself, so a client can connect without a server thread.
    EXPECT_EQ(::listen(fd_, 16), 0);
    // getsockname() reads this as the size of the buffer before it writes the real length, so it
    // must be set first.
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (!keepOpen) close();
  }
  ~Listener() { close(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void close() {
    // Resetting fd_ lets close() run twice, as it does for a listener made closed: once in the
    // constructor and once in the destructor. Without the reset, the second call could close a
    // descriptor that has since been given to something else.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  int port_ = 0;
};

class RecordingTracker : public GsaTracker {
 public:
  // Holds a reference, so the vector must outlive the tracker; in the fixture it is a member.
  explicit RecordingTracker(std::vector<std::string>& events) : events_(events) {}
  int GetStatus() override { return kTrackerTracking; }
  // The JSON is taken before the reset. The caller's own pointer is null afterwards, since it is
  // passed by reference.
  void Track(std::unique_ptr<GsaEvent>& event) override {
    events_.push_back(event->ToJson());
    event.reset();
  }
  void OptIn(const foundation::GString&, const foundation::GString&) override {}
  void OptOut(bool) override {}
  std::string DashboardUser() override { return "someone"; }

 private:
  std::vector<std::string>& events_;
};

// The services with a recording tracker and a recording URL opener.
class HelpCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  void SetUp() override {
    StartApplicationServices(false, false, "26.07", "4092");
    GsaSetCurrentTracker(std::make_unique<RecordingTracker>(events));
    // setUrlOpener returns the opener it replaces. The new one captures this, so TearDown has to
    // put the old one back before the fixture is destroyed.
    previous = pal::setUrlOpener([this](const std::string& address) {
      opened.push_back(address);
      return true;
    });
    addresses.connectTimeoutSeconds = 3;
    // Every address starts on the closed port. A test then points only the services it needs at
    // the open listener, and the rest count as unreachable.
    addresses.documentation = closed.url();
    addresses.website = closed.url();
    addresses.helpSite = closed.url();
    addresses.portal = closed.url();
    addresses.productNews = closed.url() + "/news?utm_source=a&utm_medium=b&utm_campaign=c";
  }
  void TearDown() override {
    pal::setUrlOpener(previous);
    StopApplicationServices();
  }
  // Declared before closed, so it is built first and still holds its port while closed asks for
  // one; the two cannot get the same number.
  Listener open{true};
  Listener closed{false};
  help::HelpAddresses addresses;
  std::vector<std::string> events;
  std::vector<std::string> opened;
  pal::UrlOpener previous;
};

TEST(OnlineHelp, LanguagesVersionsAndAddresses) {
  // Upper case is accepted ("DE"), but a region is not cut off: "de-at" falls back to "en-us" like
  // an unknown or an empty code.
  const std::pair<const char*, const char*> languages[] = {
      {"en", "en-us"}, {"hu", "en-us"}, {"pl", "en-us"}, {"cn", "zh-cn"}, {"tw", "zh-tw"}, {"fr", "fr-fr"},
      {"DE", "de-de"}, {"it", "it-it"}, {"es", "es-es"}, {"ja", "ja-jp"}, {"pt", "pt-br"}, {"ko", "ko-kr"},
      {"xx", "en-us"}, {"", "en-us"},   {"de-at", "en-us"}};
  for (const auto& [language, help] : languages) EXPECT_EQ(help::GetHelpLanguageCode(language), help) << language;
  // The result has three parts: missing ones are filled with empty strings, and a fourth ("9") is
  // dropped.
  EXPECT_EQ(help::GetVersionParts("26.07"), (std::vector<std::string>{"26", "07", ""}));
  EXPECT_EQ(help::GetVersionParts("26"), (std::vector<std::string>{"26", "", ""}));
  EXPECT_EQ(help::GetVersionParts("26.07.1.9"), (std::vector<std::string>{"26", "07", "1"}));
  // Empty pieces between, before and after the separators are left out.
  EXPECT_EQ(help::SplitText("..a..b.", "."), (std::vector<std::string>{"a", "b"}));
  help::HelpAddresses addresses;
  addresses.documentation = "https://docs.example";
  addresses.website = "https://www.example";
  addresses.helpSite = "https://help.example";
  addresses.portal = "https://portal.example";
  EXPECT_EQ(help::BuildHelpUrl(addresses, "26.07", "userguide", "de-de", "Trevalnix"),
            "https://docs.example/docs/de-de/Trevalnix/26.07/userguide/home.html");
  EXPECT_EQ(help::SupportPageUrl(addresses), "https://www.example/Support/Product?id=Trevalnix");
  EXPECT_EQ(help::KnowledgeBaseUrl(addresses), "https://help.example/Knowledgebase/Search?product=Trevalnix");
  EXPECT_EQ(help::ELearningUrl(addresses), "https://portal.example/learning");
}

TEST(OnlineHelp, OnlyWebAddressesThatTakeAConnectionAreReachable) {
  Listener open(true);
  Listener closed(false);
  // The listener sends no reply, so a connection that is accepted is enough; the path after the
  // port plays no part.
  EXPECT_TRUE(help::IsUrlReachable(open.url() + "/docs/", 3));
  EXPECT_FALSE(help::IsUrlReachable(closed.url(), 3));
  for (const char* other : {"file:///etc/passwd", "ftp://127.0.0.1/", "127.0.0.1", "", "javascript:alert(1)"})
    EXPECT_FALSE(help::IsUrlReachable(other, 3)) << other;
  // The opener takes web addresses only.
  std::vector<std::string> seen;
  pal::UrlOpener previous = pal::setUrlOpener([&](const std::string& a) {
    seen.push_back(a);
    return true;
  });
  // A result above 32 means success in ShellExecute's convention. The other two calls show that
  // both the verb "open" and a web address are required.
  EXPECT_GT(pal::ShellExecuteA(nullptr, "open", "https://www.example/x", nullptr, nullptr, 1), 32);
  EXPECT_EQ(pal::ShellExecuteA(nullptr, "open", "/usr/bin/xterm", nullptr, nullptr, 1), 2);
  EXPECT_EQ(pal::ShellExecuteA(nullptr, "edit", "https://www.example/x", nullptr, nullptr, 1), 2);
  pal::setUrlOpener(previous);
  // The two refused calls did not get as far as the opener.
  EXPECT_EQ(seen, (std::vector<std::string>{"https://www.example/x"}));
}

TEST_F(HelpCommands, TheUserGuideFallsBackToEnglishThenToTheSupportPage) {
  app_test::RecordedBoxes boxes;
  // The documentation answers: the German guide opens at once.
  addresses.documentation = open.url();
  ASSERT_TRUE(help::RunHelpCommand(28174, addresses, "26.07", "de"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], open.url() + "/docs/de-de/Trevalnix/26.07/userguide/home.html");
  // No documentation service: the support page.
  addresses.documentation = closed.url();
  addresses.website = open.url();
  // A second command for the same guide. "hu" has no help language of its own, and with the
  // documentation closed the support page opens instead.
  ASSERT_TRUE(help::RunHelpCommand(57670, addresses, "26", "hu"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], open.url() + "/Support/Product?id=Trevalnix");
  // Nothing answers: the message, and nothing opens.
  addresses.website = closed.url();
  // The result is true although no page opens: it says that the command was handled, not that a
  // page was shown.
  ASSERT_TRUE(help::RunHelpCommand(28174, addresses, "26.07", "fr"));
  EXPECT_EQ(opened.size(), 2u);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, LoadResourceString(28175));
  // Each use recorded its "Help" event, the name of command 28174 with it.
  ASSERT_EQ(events.size(), 3u);
  for (const std::string& event : events) {
    // Matching a part of the JSON leaves the event free to carry other fields. The two command
    // numbers, 28174 and 57670, must give the same names.
    EXPECT_NE(event.find(R"("category":"Feature","event":"Help","ec_s@HelpType":"Online User Guide","ec_s@DiagType":"Online User Guide"})"),
              std::string::npos)
        << event;
  }
  // This number is not one of the help commands, so the call returns false.
  EXPECT_FALSE(help::RunHelpCommand(57664, addresses, "26.07", "en"));
}

TEST_F(HelpCommands, TheOtherPagesShowTheirMessageWhenUnreachable) {
  app_test::RecordedBoxes boxes;
  struct Case {
    int command;
    int message;
    const char* helpType;
  };
  // Each row pairs a command with the string number of its message and the help type in its event.
  // The commands run in this order, so row i matches box i and event i.
  const Case cases[] = {{28365, 28364, "Online Knowledge Base"}, {29712, 29713, "Trevalnix News"}, {29777, 20633, "eLearning"}};
  for (const Case& c : cases) ASSERT_TRUE(help::RunHelpCommand(c.command, addresses, "26.07", "en"));
  ASSERT_EQ(boxes.requests.size(), 3u);
  ASSERT_EQ(events.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(boxes.requests[i].text, LoadResourceString(static_cast<UINT>(cases[i].message)));
    EXPECT_NE(events[i].find(std::string("\"ec_s@HelpType\":\"") + cases[i].helpType + "\""), std::string::npos);
  }
  // Commands 28365 and 29777 have no string of their own: an empty name.
  EXPECT_NE(events[0].find(R"("ec_s@DiagType":"")"), std::string::npos);
  EXPECT_NE(events[1].find(R"("ec_s@DiagType":"Trevalnix News")"), std::string::npos);
  EXPECT_TRUE(opened.empty());
  // Reachable, they open their page.
  addresses.helpSite = open.url();
  addresses.portal = open.url();
  ASSERT_TRUE(help::RunHelpCommand(28365, addresses, "26.07", "en"));
  ASSERT_TRUE(help::RunHelpCommand(29777, addresses, "26.07", "en"));
  // The list was empty before these two calls, so it holds exactly their pages.
  EXPECT_EQ(opened, (std::vector<std::string>{open.url() + "/Knowledgebase/Search?product=Trevalnix",
                                              open.url() + "/learning"}));
}

}  // namespace online_help_test
}  // namespace
