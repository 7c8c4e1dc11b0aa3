#pragma once
// The analytics library's log: fixed English texts with a severity, each
// record carrying the attributes "File" and "Line" of the code that wrote it.
// Records go to the logging library's core; whoever wants them adds a sink.
#include <string>

enum class GsaSeverity { trace, debug, info, warning, error, fatal };

void GsaLogText(GsaSeverity severity, const std::string& text, const char* file, int line);

#define GSA_LOG(severity, text) GsaLogText(GsaSeverity::severity, (text), __FILE__, __LINE__)
