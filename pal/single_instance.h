#pragma once
// The single-instance hand-over: a second start of the program passes the
// file it was asked to open to the running one, which opens it in its main
// window. The channel is a local (Unix-domain) socket in a folder that only
// this user can reach (the session's runtime folder, or a private folder of
// the user's own below the temporary folder); the server also checks that
// every peer runs as this user.
//
// A request is exactly kOpenRequestWireSize bytes: the data kind (32-bit,
// 2013), then the 264 bytes of the copy-data open request (a 32-bit integer
// and a 260-byte path ended by a NUL). Anything else is dropped unanswered.
// The answer is the 32-bit integer the running program returns.
//
// Threads: everything runs on the caller's thread; the server never blocks
// for longer than its read time-out per connection.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pal {

inline constexpr uint32_t kOpenRequestWireKind = 2013;
inline constexpr size_t kOpenRequestPayload = 264;
inline constexpr size_t kOpenRequestWireSize = 4 + kOpenRequestPayload;

// The folder for the socket: $XDG_RUNTIME_DIR when it is a real folder of
// this user that no one else may enter, else /tmp/zoreza-<uid> made (or found)
// with the same properties. Empty when neither can be had.
std::string singleInstanceFolder();

// The socket's file name for a program called `base`: one per user (the
// folder's) and display, so that a start on one display never hands its
// files to a program shown on another. The display is the Wayland display
// ($WAYLAND_DISPLAY) and the X display ($DISPLAY, without its screen
// number), put in as ".w" and ".x" each followed by the display's name with
// every byte other than a letter, a digit and '-' written as '_' and two hex
// digits ("Zoreza.open.x_3a1" for ":1.0"); a name too long for a socket's
// path is shortened to a hash of it. Just `base` where neither is set.
std::string singleInstanceSocketName(const std::string& base);

// The request bytes for a path; empty when the path does not fit (259 bytes
// at most) or is empty.
std::vector<char> encodeOpenRequest(const std::string& path, int32_t tag);

class SingleInstanceServer {
 public:
  SingleInstanceServer() = default;
  ~SingleInstanceServer();
  SingleInstanceServer(const SingleInstanceServer&) = delete;
  SingleInstanceServer& operator=(const SingleInstanceServer&) = delete;

  // Listens on the socket path; false when another program answers there,
  // when the path is taken by something that is not this user's socket, or
  // when the socket cannot be made.
  [[nodiscard]] bool listen(const std::string& socketPath);
  // Takes the waiting connections: each exact request from a peer of this
  // user goes to `deliver` (with the 264 bytes after the kind), whose answer
  // is sent back. Answers how many requests were delivered.
  int poll(const std::function<int32_t(const std::vector<char>&)>& deliver);
  bool listening() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Sends the request to a running program; true with its answer when one took
// it (within 5 seconds; the program serves requests once its start is done).
[[nodiscard]] bool sendOpenRequest(const std::string& socketPath, const std::vector<char>& request, int32_t& answer);

// Hands the files, in their order, to a running program, each path made
// absolute first (the program has its own working folder) and sent with the
// integer 1, which the program answers when it took the file. False when no
// program took the first file (the caller then starts itself); otherwise
// true, with the files the program did not take (no answer, or an answer
// other than 1) in `missed`.
[[nodiscard]] bool handOverFiles(const std::string& socketPath, const std::vector<std::string>& files,
                                 std::vector<std::string>& missed);

}  // namespace pal
