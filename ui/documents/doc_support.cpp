#include "ui/documents/doc_support.h"

#include <algorithm>
#include <cctype>

#include "engine/frontend/command_runner.h"
#include "engine/frontend/document_entries.h"

namespace documents {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

UINT iconOfSeverity(int severity) {
  if (severity == 0) return MB_ICONERROR;
  return severity == 1 ? MB_ICONWARNING : MB_ICONINFORMATION;
}

}  // namespace

std::string loadString(UINT id) {
  std::string text;
  if (id == 0 || !LoadStringResource(id, text)) text.clear();
  return text;
}

std::string formatString1(std::string_view pattern, std::string_view argument) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '1') {
      out += argument;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

int AppMessageBox(const std::string& text, UINT flags, CWnd* owner) {
  if (owner == nullptr) owner = AfxGetMainWnd();
  return MessageBox(owner != nullptr ? owner->m_hWnd : nullptr, text, loadString(112), flags);
}

void CMfcMessageHandler::ShowMessage(const std::string& text, int severity, CWnd* owner) {
  AppMessageBox(text, MB_OK | iconOfSeverity(severity), owner);
}

std::string GetFileNamePart(std::string_view path) {
  const bool at = !path.empty() && path.front() == '@';
  for (char separator : at ? std::string_view(":/\\") : std::string_view("\\/:")) {
    const size_t pos = path.rfind(separator);
    if (pos != std::string_view::npos) return std::string(path.substr(pos + 1));
  }
  return std::string(path);
}

std::string GetPathDirectory(std::string_view path, bool keepEmpty) {
  for (char separator : std::string_view("\\/:")) {
    const size_t pos = path.rfind(separator);
    if (pos != std::string_view::npos) return std::string(path.substr(0, pos + 1));
  }
  return keepEmpty ? std::string() : std::string(".\\");
}

std::string GetFileExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

bool SplitExtensionMatch(std::string_view path, std::string& base, std::string_view filter) {
  base = std::string(path);
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  base = std::string(path.substr(0, dot));
  const std::string_view extension = path.substr(dot);
  const std::string entries = std::string(filter) + ";*.TXT";
  size_t start = 0;
  while (start <= entries.size()) {
    size_t end = entries.find(';', start);
    if (end == std::string::npos) end = entries.size();
    const std::string_view entry(entries.data() + start, end - start);
    const size_t first = entry.find('.');
    if (first != std::string_view::npos && equalNoCase(entry.substr(first), extension)) return true;
    start = end + 1;
  }
  return false;
}

bool StripDesignExtension(std::string_view path, std::string& base) {
  return SplitExtensionMatch(path, base, loadString(21607));
}

bool Strip3DModelExtension(std::string_view path, std::string& base) {
  return SplitExtensionMatch(path, base, loadString(24853));
}

bool RunEngineCommandText(engine::EngineContext* workspace, engine::EngineView* view, const std::string& text,
                          int* errorFlag) {
  const bool ok = engine::engineRunCommand(workspace, view, nullptr, text) == 1;
  if (errorFlag != nullptr) {
    *errorFlag = ok ? 0 : 1;
  } else if (!ok) {
    ShowEngineError(loadString(21660) + text, true);
  }
  return ok;
}

void ShowEngineError(const std::string& text, bool withEngineMessage) {
  std::string message = text;
  if (!message.empty()) message += "\n\n";
  if (withEngineMessage) {
    const engine::StatusBuffer& code = engine::engineLastErrorCode();
    const std::string_view six(code.data(), code.size());
    message += loadString(21668) + engine::engineMessageTextForCode(six) + " ( " + std::string(six) + " )";
  }
  CMfcMessageHandler handler;
  handler.ShowMessage(loadString(21670) + ":" + message, 0, nullptr);
}

}  // namespace documents
