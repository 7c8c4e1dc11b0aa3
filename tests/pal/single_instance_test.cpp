// The single-instance hand-over: an exact request from this user reaches the
// running program and gets its answer; anything else is dropped; the socket
// lives in a folder only this user can enter.
#include "pal/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>


namespace {
namespace single_instance_test {

// Sets (or, for null, removes) an environment variable for its lifetime.
struct ScopedEnv {
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    value != nullptr ? (void)::setenv(name, value, 1) : (void)::unsetenv(name);
  }
  ~ScopedEnv() { had_ ? (void)::setenv(name_.c_str(), old_.c_str(), 1) : (void)::unsetenv(name_.c_str()); }
  std::string name_, old_;
  bool had_ = false;
};

// Connects, writes the bytes, ends the writing side and reads an answer.
bool sendRaw(const std::string& path, const std::vector<char>& bytes, int32_t& answer) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
  (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  char reply[4];
  const bool got = ::recv(fd, reply, 4, MSG_WAITALL) == 4;
  ::close(fd);
  if (got) std::memcpy(&answer, reply, 4);
  return got;
}

struct SingleInstanceTest : ::testing::Test {
  void SetUp() override {
    char pattern[] = "/tmp/zrz-single-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);  // mode 0700
    folder = pattern;
    socketPath = (folder / "open.sock").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs the client on its own thread while the server polls.
  // The program's answer to a request's integer: here one more, unless the
  // test says otherwise.
  template <typename Client>
  bool serve(pal::SingleInstanceServer& server, Client client, std::vector<std::string>& seen,
             std::function<int32_t(int32_t)> answer = [](int32_t tag) { return tag + 1; }) {
    auto result = std::async(std::launch::async, client);
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
      server.poll([&](const std::vector<char>& payload) {
        seen.emplace_back(payload.data() + 4);
        int32_t tag = 0;
        std::memcpy(&tag, payload.data(), 4);
        return answer(tag);
      });
    return result.get();
  }

  std::filesystem::path folder;
  std::string socketPath;
};

TEST_F(SingleInstanceTest, AnExactRequestIsDeliveredAndAnswered) {
  pal::SingleInstanceServer server;
  ASSERT_TRUE(server.listen(socketPath));
  struct stat st {};
  ASSERT_EQ(::lstat(socketPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);  // nobody else may connect
  std::vector<std::string> seen;
  int32_t answer = 0;
  EXPECT_TRUE(serve(server, [&] { return pal::sendOpenRequest(socketPath, pal::encodeOpenRequest("/d/BOX.XRQ", 41), answer); }, seen));
  EXPECT_EQ(answer, 42);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "/d/BOX.XRQ");
}

TEST_F(SingleInstanceTest, RequestsOfAnyOtherShapeAreDroppedUnanswered) {
  pal::SingleInstanceServer server;
  ASSERT_TRUE(server.listen(socketPath));
  const std::vector<char> good = pal::encodeOpenRequest("/d/BOX.XRQ", 1);
  std::vector<char> shortOne(good.begin(), good.end() - 1);
  std::vector<char> longOne = good;
  longOne.push_back('x');
  std::vector<char> otherKind = good;
  otherKind[0] = 1;
  std::vector<std::string> seen;
  for (const std::vector<char>& bytes : {shortOne, longOne, otherKind}) {
    int32_t answer = 0;
    EXPECT_FALSE(serve(server, [&] { return sendRaw(socketPath, bytes, answer); }, seen)) << bytes.size();
  }
  EXPECT_TRUE(seen.empty());
}

TEST_F(SingleInstanceTest, PathsThatDoNotFitAreNotEncoded) {
  EXPECT_TRUE(pal::encodeOpenRequest("", 0).empty());
  EXPECT_TRUE(pal::encodeOpenRequest(std::string(260, 'a'), 0).empty());
  EXPECT_EQ(pal::encodeOpenRequest(std::string(259, 'a'), 0).size(), pal::kOpenRequestWireSize);
  EXPECT_TRUE(pal::encodeOpenRequest(std::string("a\0b", 3), 0).empty());
}

TEST_F(SingleInstanceTest, ASecondServerYieldsAStaleSocketIsReplacedAndAForeignFileIsKept) {
  {
    pal::SingleInstanceServer first;
    ASSERT_TRUE(first.listen(socketPath));
    pal::SingleInstanceServer second;
    EXPECT_FALSE(second.listen(socketPath));  // the running program answers there
  }
  // A socket nobody answers (a program that ended without clearing it).
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  pal::SingleInstanceServer third;
  EXPECT_TRUE(third.listen(socketPath));

  const std::string file = (folder / "plain").string();
  std::ofstream(file) << "keep";
  pal::SingleInstanceServer fourth;
  EXPECT_FALSE(fourth.listen(file));
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SingleInstanceTest, AnOpenRuntimeFolderIsNotUsed) {
  const std::filesystem::path open = folder / "open";
  std::filesystem::create_directory(open);
  ::chmod(open.c_str(), 0755);
  ScopedEnv runtime{"XDG_RUNTIME_DIR", open.c_str()};
  const std::string chosen = pal::singleInstanceFolder();
  EXPECT_NE(chosen, open.string());
  ASSERT_FALSE(chosen.empty());
  struct stat st {};
  ASSERT_EQ(::lstat(chosen.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(st.st_uid, ::getuid());
  ::chmod(open.c_str(), 0700);
  ScopedEnv privateRuntime{"XDG_RUNTIME_DIR", open.c_str()};
  EXPECT_EQ(pal::singleInstanceFolder(), open.string());
}

TEST_F(SingleInstanceTest, EveryNamedFileIsHandedOverInItsOrderAsAWholePath) {
  pal::SingleInstanceServer server;
  ASSERT_TRUE(server.listen(socketPath));
  std::vector<std::string> seen;
  std::vector<std::string> missed;
  // The program takes the first and refuses the second (a dialog of its is open).
  int requests = 0;
  auto takeFirst = [&](int32_t tag) { return ++requests == 1 ? tag : 0; };
  EXPECT_TRUE(serve(
      server, [&] { return pal::handOverFiles(socketPath, {"/d/A.XRQ", "B.XRQ"}, missed); }, seen, takeFirst));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "/d/A.XRQ");
  EXPECT_EQ(seen[1], (std::filesystem::current_path() / "B.XRQ").string());
  EXPECT_EQ(missed, std::vector<std::string>{"B.XRQ"});
  // Without a running program nothing is handed over.
  EXPECT_FALSE(pal::handOverFiles((folder / "none.sock").string(), {"/d/A.XRQ"}, missed));
  EXPECT_FALSE(pal::handOverFiles(socketPath, {}, missed));
}

// The socket is one per display: the Wayland and the X display (without its
// screen) are in its name, written so that no two displays share one.
TEST_F(SingleInstanceTest, TheSocketNameCarriesTheDisplay) {
  struct Case {
    const char* wayland;
    const char* x11;
    const char* name;
  };
  const Case cases[] = {
      {nullptr, nullptr, "Zoreza.open"},
      {"", "", "Zoreza.open"},
      {nullptr, ":1", "Zoreza.open.x_3a1"},
      {nullptr, ":1.0", "Zoreza.open.x_3a1"},
      {nullptr, ":12", "Zoreza.open.x_3a12"},
      {nullptr, "host.example:0.1", "Zoreza.open.xhost_2eexample_3a0"},
      {"wayland-0", nullptr, "Zoreza.open.wwayland-0"},
      {"/run/a b/w_1", nullptr, "Zoreza.open.w_2frun_2fa_20b_2fw_5f1"},
      {"wayland-0", ":0", "Zoreza.open.wwayland-0.x_3a0"},
  };
  for (const Case& c : cases) {
    ScopedEnv wayland{"WAYLAND_DISPLAY", c.wayland};
    ScopedEnv x11{"DISPLAY", c.x11};
    EXPECT_EQ(pal::singleInstanceSocketName("Zoreza.open"), c.name)
        << (c.wayland ? c.wayland : "-") << " " << (c.x11 ? c.x11 : "-");
  }
  // A name too long for a socket path becomes a short hash of it, one per name.
  const std::string longName(200, 'w');
  ScopedEnv x11{"DISPLAY", nullptr};
  ScopedEnv first{"WAYLAND_DISPLAY", longName.c_str()};
  const std::string hashed = pal::singleInstanceSocketName("Zoreza.open");
  EXPECT_LT(hashed.size(), 40u);
  ScopedEnv second{"WAYLAND_DISPLAY", (longName + "x").c_str()};
  EXPECT_NE(pal::singleInstanceSocketName("Zoreza.open"), hashed);
}

// A start on another X display finds no program to hand its file to; one on
// the same display (another screen of it) does.
TEST_F(SingleInstanceTest, AStartOnAnotherDisplayHandsNothingOver) {
  ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
  std::string socketOn1;
  {
    ScopedEnv x11{"DISPLAY", ":1"};
    socketOn1 = (folder / pal::singleInstanceSocketName("Zoreza.open")).string();
  }
  pal::SingleInstanceServer server;
  ASSERT_TRUE(server.listen(socketOn1));
  std::vector<std::string> missed;
  {
    ScopedEnv x11{"DISPLAY", ":2"};
    EXPECT_FALSE(pal::handOverFiles((folder / pal::singleInstanceSocketName("Zoreza.open")).string(), {"/d/A.XRQ"},
                                    missed));
  }
  ScopedEnv x11{"DISPLAY", ":1.1"};
  const std::string sameDisplay = (folder / pal::singleInstanceSocketName("Zoreza.open")).string();
  EXPECT_EQ(sameDisplay, socketOn1);
  std::vector<std::string> seen;
  EXPECT_TRUE(serve(
      server, [&] { return pal::handOverFiles(sameDisplay, {"/d/A.XRQ"}, missed); }, seen, [](int32_t tag) { return tag; }));
  EXPECT_EQ(seen, std::vector<std::string>{"/d/A.XRQ"});
}

}  // namespace single_instance_test
}  // namespace
