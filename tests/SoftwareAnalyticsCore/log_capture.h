#pragma once
// Collects the analytics library's log records while a test runs: severity,
// text and the "File" attribute of each.
#include <boost/log/attributes/value_extraction.hpp>
#include <boost/log/core.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/trivial.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/make_shared.hpp>
#include <mutex>
#include <string>
#include <vector>

namespace analytics_test {

struct LogLine {
  boost::log::trivial::severity_level severity;
  std::string text;
  std::string file;
  int line = 0;
};

class CaptureBackend : public boost::log::sinks::basic_sink_backend<boost::log::sinks::synchronized_feeding> {
 public:
  void consume(const boost::log::record_view& rec) {
    LogLine line;
    if (auto s = boost::log::extract<boost::log::trivial::severity_level>("Severity", rec)) line.severity = *s;
    if (auto m = boost::log::extract<std::string>("Message", rec)) line.text = *m;
    if (auto f = boost::log::extract<std::string>("File", rec)) line.file = *f;
    if (auto l = boost::log::extract<int>("Line", rec)) line.line = *l;
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(line);
  }
  std::mutex mutex;
  std::vector<LogLine> lines;
};

class LogCapture {
 public:
  LogCapture() {
    backend_ = boost::make_shared<CaptureBackend>();
    sink_ = boost::make_shared<boost::log::sinks::synchronous_sink<CaptureBackend>>(backend_);
    boost::log::core::get()->add_sink(sink_);
  }
  ~LogCapture() { boost::log::core::get()->remove_sink(sink_); }
  std::vector<LogLine> lines() {
    std::lock_guard<std::mutex> lock(backend_->mutex);
    return backend_->lines;
  }

 private:
  boost::shared_ptr<CaptureBackend> backend_;
  boost::shared_ptr<boost::log::sinks::synchronous_sink<CaptureBackend>> sink_;
};

}  // namespace analytics_test
