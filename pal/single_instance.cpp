/*
 * Lets a later start of the program hand its files to the copy already running, over a Unix-domain
 * stream socket. The running side calls listen once and then poll repeatedly, which takes the
 * waiting connections and passes each valid request to a callback. The sending side is
 * handOverFiles, which encodes one fixed-size request per file and sends it on a connection of its
 * own. The callback's 32-bit result travels back as the answer. The socket's name depends on the
 * display and its folder must be private to the user.
 */
#include "pal/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace pal {

namespace {

// How long the server waits for a request's bytes, and a later start for the
// running program's answer (which comes from its user-interface thread).
constexpr int kReadTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 5000;

// A folder of this user that no one else may enter, and not a link.
bool privateFolder(const std::string& folder) {
  struct stat st {};
  // The group and other bits must all be clear: 0700 passes, while 0755 leaves 055 and is refused.
  return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool makeAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // The path needs a terminating zero, which the cleared structure supplies: of the 108 bytes
  // Linux gives sun_path, 107 can be used.
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// Reads exactly n bytes unless the peer stops, sends more, or the time runs out.
bool readExactly(int fd, char* buffer, size_t n, int timeoutMs = kReadTimeoutMs) {
  size_t got = 0;
  while (got < n) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    // A stream may deliver the bytes in pieces, so each recv asks only for the rest; timeoutMs
    // bounds each single wait.
    const ssize_t r = ::recv(fd, buffer + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

bool writeAll(int fd, const char* data, size_t n) {
  size_t sent = 0;
  while (sent < n) {
    // MSG_NOSIGNAL turns a closed peer into an error here instead of a SIGPIPE, which by default
    // ends the process.
    const ssize_t w = ::send(fd, data + sent, n - sent, MSG_NOSIGNAL);
    if (w <= 0) return false;
    sent += static_cast<size_t>(w);
  }
  return true;
}

bool peerIsThisUser(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == getuid();
}

int connectTo(const std::string& path) {
  sockaddr_un address;
  if (!makeAddress(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The X display without its screen: ":0.1" and ":0" are one display.
std::string withoutScreen(std::string display) {
  const size_t colon = display.rfind(':');
  const size_t dot = display.rfind('.');
  // Only a dot after the last colon starts a screen number: "my.host:0" is kept whole,
  // "my.host:0.1" loses its ".1".
  if (colon != std::string::npos && dot != std::string::npos && dot > colon) display.resize(dot);
  return display;
}

// The name written with letters, digits and '-' only (no two names alike),
// or a hash of it when it would make too long a socket path.
std::string fileNamePart(const std::string& name) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : name) {
    if (std::isalnum(c) != 0 || c == '-') {
      out += static_cast<char>(c);
    } else {
      // The underscore is escaped too, which keeps names distinct: ':' becomes "_3a" and '_'
      // becomes "_5f".
      out += '_';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  constexpr size_t kLongest = 40;
  if (out.size() <= kLongest) return out;
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  std::string hashed = "h";
  // Sixteen hex digits, highest first, make 17 characters with the leading h.
  for (int shift = 60; shift >= 0; shift -= 4) hashed += kHex[(hash >> shift) & 15];
  return hashed;
}

}  // namespace

std::string singleInstanceSocketName(const std::string& base) {
  // With base "app", WAYLAND_DISPLAY "wayland-0" and DISPLAY ":0.1" the result is
  // "app.wwayland-0.x_3a0".
  std::string name = base;
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland != '\0')
    name += ".w" + fileNamePart(wayland);
  if (const char* x11 = std::getenv("DISPLAY"); x11 != nullptr && *x11 != '\0')
    name += ".x" + fileNamePart(withoutScreen(x11));
  return name;
}

std::string singleInstanceFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    if (privateFolder(runtime)) return runtime;
  }
  const std::string folder = "/tmp/zoreza-" + std::to_string(getuid());
  // An existing folder is accepted at this point, but any user can create one in /tmp, so
  // privateFolder still has to approve it.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  return privateFolder(folder) ? folder : std::string();
}

std::vector<char> encodeOpenRequest(const std::string& path, int32_t tag) {
  if (path.empty() || path.size() >= kOpenRequestPayload - 4 || path.find('\0') != std::string::npos) return {};
  std::vector<char> bytes(kOpenRequestWireSize, '\0');
  const uint32_t kind = kOpenRequestWireKind;
  std::memcpy(bytes.data(), &kind, 4);
  std::memcpy(bytes.data() + 4, &tag, 4);
  // The path follows the kind at byte 0 and the tag at byte 4; the bytes after it stay zero.
  std::memcpy(bytes.data() + 8, path.data(), path.size());
  return bytes;
}

SingleInstanceServer::~SingleInstanceServer() {
  // An object that never listened must not remove a socket another process may own.
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
}

bool SingleInstanceServer::listen(const std::string& socketPath) {
  sockaddr_un address;
  if (fd_ >= 0 || !makeAddress(socketPath, address)) return false;
  struct stat st {};
  if (lstat(socketPath.c_str(), &st) == 0) {
    // Only a socket of this user that nobody answers is cleared away.
    if (!S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return false;
    // A connection that succeeds shows a live server. It is closed with nothing sent, which that
    // server's poll drops as incomplete.
    if (const int other = connectTo(socketPath); other >= 0) {
      ::close(other);
      return false;
    }
    ::unlink(socketPath.c_str());
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // bind creates the socket file under the umask, so 077 keeps it to this user. The mask is
  // process-wide and is put back at once.
  const mode_t previous = ::umask(077);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::umask(previous);
  if (!bound || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  // Set only after every step succeeded, since the destructor unlinks path_ whenever fd_ is valid.
  fd_ = fd;
  path_ = socketPath;
  return true;
}

int SingleInstanceServer::poll(const std::function<int32_t(const std::vector<char>&)>& deliver) {
  int delivered = 0;
  while (fd_ >= 0) {
    // The listening socket is non-blocking, so the loop ends when no connection is waiting.
    const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) break;
    std::vector<char> bytes(kOpenRequestWireSize + 1);
    uint32_t kind = 0;
    bool exact = peerIsThisUser(peer) && readExactly(peer, bytes.data(), kOpenRequestWireSize);
    if (exact) {
      std::memcpy(&kind, bytes.data(), 4);
      // Nothing may follow the request.
      pollfd p{peer, POLLIN, 0};
      char extra = 0;
      // A peer that has closed its sending side also polls readable, but recv then gives 0 and the
      // request stands.
      if (::poll(&p, 1, 0) > 0 && ::recv(peer, &extra, 1, MSG_DONTWAIT) > 0) exact = false;
    }
    if (exact && kind == kOpenRequestWireKind) {
      // deliver gets the request without its kind: the tag in the first four bytes, then the
      // zero-padded path.
      const std::vector<char> payload(bytes.begin() + 4, bytes.begin() + static_cast<long>(kOpenRequestWireSize));
      const int32_t answer = deliver(payload);
      (void)writeAll(peer, reinterpret_cast<const char*>(&answer), sizeof answer);
      // Counted even if the answer could not be sent, as deliver has already run.
      ++delivered;
    }
    ::close(peer);
  }
  return delivered;
}

bool sendOpenRequest(const std::string& socketPath, const std::vector<char>& request, int32_t& answer) {
  if (request.size() != kOpenRequestWireSize) return false;
  const int fd = connectTo(socketPath);
  if (fd < 0) return false;
  char reply[sizeof(int32_t)];
  const bool ok = writeAll(fd, request.data(), request.size()) && readExactly(fd, reply, sizeof reply, kAnswerTimeoutMs);
  ::close(fd);
  // On failure the caller's answer is left untouched.
  if (ok) std::memcpy(&answer, reply, sizeof answer);
  return ok;
}

bool handOverFiles(const std::string& socketPath, const std::vector<std::string>& files,
                   std::vector<std::string>& missed) {
  missed.clear();
  if (files.empty() || socketPath.empty()) return false;
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code error;
    // The running program may have another working directory, so a relative name is made absolute
    // first.
    const std::filesystem::path full = std::filesystem::absolute(files[i], error);
    const std::vector<char> request = encodeOpenRequest(error ? files[i] : full.string(), 1);
    int32_t answer = 0;
    const bool answered = !request.empty() && sendOpenRequest(socketPath, request, answer);
    // No answer to the first file ends the hand-over with false; later failures only go into
    // missed. If the second of three files is answered 0 and the others 1, the result is true and
    // missed holds the second.
    if (!answered && i == 0) return false;
    if (!answered || answer != 1) missed.push_back(files[i]);
  }
  return true;
}

}  // namespace pal
