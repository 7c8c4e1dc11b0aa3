#include "SoftwareAnalyticsCore/gsa_log.h"

#include <boost/log/attributes/constant.hpp>
#include <boost/log/core.hpp>
#include <boost/log/sources/record_ostream.hpp>
#include <boost/log/sources/severity_logger.hpp>
#include <boost/log/trivial.hpp>

namespace {

boost::log::trivial::severity_level levelOf(GsaSeverity severity) {
  switch (severity) {
    case GsaSeverity::trace: return boost::log::trivial::trace;
    case GsaSeverity::debug: return boost::log::trivial::debug;
    case GsaSeverity::info: return boost::log::trivial::info;
    case GsaSeverity::warning: return boost::log::trivial::warning;
    case GsaSeverity::error: return boost::log::trivial::error;
    case GsaSeverity::fatal: return boost::log::trivial::fatal;
  }
  return boost::log::trivial::info;
}

}  // namespace

void GsaLogText(GsaSeverity severity, const std::string& text, const char* file, int line) {
  boost::log::sources::severity_logger_mt<boost::log::trivial::severity_level> logger;
  logger.add_attribute("File", boost::log::attributes::constant<std::string>(file ? file : ""));
  logger.add_attribute("Line", boost::log::attributes::constant<int>(line));
  if (auto record = logger.open_record(boost::log::keywords::severity = levelOf(severity))) {
    boost::log::record_ostream stream(record);
    stream << text;
    stream.flush();
    logger.push_record(std::move(record));
  }
}
