#pragma once
// A small HTTP server on 127.0.0.1 for the tests of the transfers: it answers
// each request on a port of its own with the reply registered for the
// request's path (404 otherwise), one request per connection, and records
// what it was sent. A reply can claim a Content-Length other than the bytes
// it sends; the connection then stays open until the client goes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace http_test {

struct Reply {
  std::string body;
  std::uint64_t claimedLength = 0;  // 0: the body's size
};

struct Request {
  std::string method;
  std::string path;
  std::string headers;
  std::string body;
};

class Server {
 public:
  Server() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  ~Server() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void reply(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = std::move(reply);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<Request> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  // Waits up to 0.1 s for the socket; false on a timeout or a stop.
  bool readable(int socket) {
    pollfd wait{socket, POLLIN, 0};
    return !stop_ && ::poll(&wait, 1, 100) > 0;
  }
  void serve() {
    while (!stop_) {
      if (!readable(listener_)) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      answer(client);
      ::close(client);
    }
  }
  void answer(int client) {
    std::string text;
    char chunk[4096];
    std::size_t end = std::string::npos;
    while ((end = text.find("\r\n\r\n")) == std::string::npos) {
      if (!readable(client)) return;
      const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
      if (n <= 0) return;
      text.append(chunk, static_cast<std::size_t>(n));
    }
    Request request;
    request.headers = text.substr(0, end);
    request.method = text.substr(0, text.find(' '));
    const std::size_t from = request.method.size() + 1;
    request.path = text.substr(from, text.find(' ', from) - from);
    request.body = text.substr(end + 4);
    std::size_t length = 0;
    if (const std::size_t at = request.headers.find("Content-Length: "); at != std::string::npos)
      length = std::stoul(request.headers.substr(at + 16));
    if (request.headers.find("Expect: 100-continue") != std::string::npos) {
      const std::string go = "HTTP/1.1 100 Continue\r\n\r\n";
      ::send(client, go.data(), go.size(), MSG_NOSIGNAL);
    }
    while (request.body.size() < length && readable(client)) {
      const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      request.body.append(chunk, static_cast<std::size_t>(n));
    }
    Reply reply;
    bool found = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      if (auto r = replies_.find(request.path); r != replies_.end()) {
        reply = r->second;
        found = true;
      }
    }
    const std::uint64_t claimed = reply.claimedLength ? reply.claimedLength : reply.body.size();
    const std::string head = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                             "\r\nContent-Length: " + std::to_string(claimed) + "\r\nConnection: close\r\n\r\n";
    const std::string out = head + reply.body;
    ::send(client, out.data(), out.size(), MSG_NOSIGNAL);
    // A reply shorter than it claims: the client ends the transfer.
    while (claimed > reply.body.size() && readable(client) && ::recv(client, chunk, sizeof chunk, 0) > 0) {
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<Request> requests_;
};

}  // namespace http_test
