/*
 * Turns a help command into a web page opened in the browser, or a message when no connection can
 * be made. RunHelpCommand looks the command up in a table, builds the address from the configured
 * hosts and tests it with IsUrlReachable before opening it, then records the use. The test runs on
 * the calling thread, so the caller waits for it.
 */
#include "ui/app/online_help.h"

#include <cctype>
#include <string>
#include <vector>

#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/shell_execute.h"
#include "pal/qt_wnd/win_defs.h"
#include "platform/http_client.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/usage_tracking.h"

namespace help {

namespace {

constexpr const char* kProduct = "Trevalnix";

bool isWebScheme(const std::string& address) {
  std::string head = address.substr(0, 8);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

void openAddress(const std::string& address) {
  (void)pal::ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// One command: the id that calls it, the string shown when its page cannot be reached, the name
// recorded for it, and the id that both selects the page and gives the recorded tool name.
struct HelpCommand {
  int id;
  int message;
  const char* helpType;
  int diagnosticCommand;
};

constexpr HelpCommand kHelpCommands[] = {
    {57670, 28175, "Online User Guide", 28174}, {28174, 28175, "Online User Guide", 28174},
    {28365, 28364, "Online Knowledge Base", 28365}, {29712, 29713, "Trevalnix News", 29712},
    {29777, 20633, "eLearning", 29777},
};

void recordHelp(const HelpCommand& command) {
  TrackEvent("Help", {{"ec_s@HelpType", command.helpType}, {"ec_s@DiagType", GetToolName(command.diagnosticCommand)}});
}

void openOrTell(const std::string& address, long seconds, int message) {
  if (IsUrlReachable(address, seconds)) {
    openAddress(address);
  } else {
    (void)AfxMessageBox(LoadResourceString(static_cast<UINT>(message)), MB_OK);
  }
}

// An empty value counts as not set, so a setting cannot blank out an address.
std::string setting(const char* name, const std::string& fallback) {
  const std::string value = platform::configValue(name);
  return value.empty() ? fallback : value;
}

}  // namespace

HelpAddresses ConfiguredHelpAddresses() {
  HelpAddresses addresses;
  addresses.documentation = setting("HELPDOCSURL", addresses.documentation);
  addresses.website = setting("HELPWEBURL", addresses.website);
  addresses.helpSite = setting("HELPSITEURL", addresses.helpSite);
  addresses.portal = setting("HELPPORTALURL", addresses.portal);
  addresses.productNews = setting("HELPNEWSURL", addresses.productNews);
  return addresses;
}

// Tells whether the host accepts a connection, not whether the page exists, since no request is
// sent. A missing library or handle also gives false.
bool IsUrlReachable(const std::string& address, long connectTimeoutSeconds) {
  if (!isWebScheme(address)) return false;
  const platform::http_module::HttpLibraryEntries* curl = platform::HttpLibraryCalls();
  if (curl == nullptr) return false;
  CURL* handle = curl->easyInit();
  if (handle == nullptr) return false;
  std::string url = address;
  std::string agent = kProduct;
  std::string protocols = "http,https";
  curl->setPointer(handle, CURLOPT_URL, url.data());
  curl->setPointer(handle, CURLOPT_USERAGENT, agent.data());
  curl->setPointer(handle, CURLOPT_PROTOCOLS_STR, protocols.data());
  // perform stops once the connection is made, including the TLS handshake for https.
  curl->setLong(handle, CURLOPT_CONNECT_ONLY, 1L);
  // libcurl takes 0 as its own, much longer default, so zero and negative values become 10 seconds
  // here.
  curl->setLong(handle, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds > 0 ? connectTimeoutSeconds : 10L);
  curl->setLong(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 requires the certificate to name the host; the option above checks the chain that issued it.
  curl->setLong(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its timeouts, which could disturb other threads.
  curl->setLong(handle, CURLOPT_NOSIGNAL, 1L);
  const CURLcode result = curl->perform(handle);
  curl->easyCleanup(handle);
  return result == CURLE_OK;
}

// The whole code must match a row, ignoring case: "PT" gives "pt-br", but "de-de" is not a key and
// gives "en-us".
std::string GetHelpLanguageCode(const std::string& interfaceLanguage) {
  std::string code = interfaceLanguage;
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const struct {
    const char* language;
    const char* help;
  } kLanguages[] = {{"cn", "zh-cn"}, {"tw", "zh-tw"}, {"fr", "fr-fr"}, {"de", "de-de"}, {"it", "it-it"},
                    {"es", "es-es"}, {"ja", "ja-jp"}, {"pt", "pt-br"}, {"ko", "ko-kr"}};
  for (const auto& row : kLanguages) {
    if (code == row.language) return row.help;
  }
  return "en-us";
}

std::string GetHelpLanguageCode() { return GetHelpLanguageCode(platform::wstringToUtf8(platform::readLanguageCode())); }

std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  // An empty separator would be found at the same place each time and the loop below would not
  // end, so the text is returned as one piece.
  if (separator.empty()) {
    if (!text.empty()) pieces.push_back(text);
    return pieces;
  }
  size_t at = 0;
  // After a trailing separator, at equals the size; substr allows that and gives an empty piece,
  // which is dropped.
  while (at <= text.size()) {
    const size_t next = text.find(separator, at);
    const std::string piece = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (!piece.empty()) pieces.push_back(piece);
    if (next == std::string::npos) break;
    at = next + separator.size();
  }
  return pieces;
}

std::vector<std::string> GetVersionParts(const std::string& version) {
  std::vector<std::string> parts = SplitText(version, ".");
  parts.resize(3);
  return parts;
}

std::string BuildHelpUrl(const HelpAddresses& addresses, const std::string& version, const std::string& page,
                         const std::string& language, const std::string& product) {
  return addresses.documentation + "/docs/" + language + "/" + product + "/" + version + "/" + page + "/home.html";
}

std::string SupportPageUrl(const HelpAddresses& addresses) {
  return addresses.website + "/Support/Product?id=" + kProduct;
}
std::string KnowledgeBaseUrl(const HelpAddresses& addresses) {
  return addresses.helpSite + "/Knowledgebase/Search?product=" + kProduct;
}
std::string ELearningUrl(const HelpAddresses& addresses) { return addresses.portal + "/learning"; }

// The result says whether the command is known, not whether a page opened.
bool RunHelpCommand(int commandId, const HelpAddresses& addresses, const std::string& versionText,
                    const std::string& interfaceLanguage) {
  const HelpCommand* command = nullptr;
  for (const HelpCommand& row : kHelpCommands) {
    if (row.id == commandId) command = &row;
  }
  if (command == nullptr) return false;
  const long seconds = addresses.connectTimeoutSeconds;
  // 57670 and 28174 share the diagnostic id 28174, so both reach the user guide.
  switch (command->diagnosticCommand) {
    case 28174: {
      const std::vector<std::string> parts = GetVersionParts(versionText);
      const std::string version = parts[1].empty() ? parts[0] : parts[0] + "." + parts[1];
      const std::string language = GetHelpLanguageCode(interfaceLanguage);
      std::string address = BuildHelpUrl(addresses, version, "userguide", language, kProduct);
      bool opened = IsUrlReachable(address, seconds);
      // When the language is already English, a second try would only repeat the same address.
      if (!opened && language != "en-us") {
        address = BuildHelpUrl(addresses, version, "userguide", "en-us", kProduct);
        opened = IsUrlReachable(address, seconds);
      }
      if (opened) {
        openAddress(address);
      } else {
        // By now up to two connections have failed and this may be a third, so with the default
        // limit the wait can reach about 30 seconds.
        openOrTell(SupportPageUrl(addresses), seconds, command->message);
      }
      break;
    }
    case 28365:
      openOrTell(KnowledgeBaseUrl(addresses), seconds, command->message);
      break;
    case 29712:
      openOrTell(addresses.productNews, seconds, command->message);
      break;
    // Of the table's rows, only 29777 gets here.
    default:
      openOrTell(ELearningUrl(addresses), seconds, command->message);
      break;
  }
  // The use is recorded even when only the message was shown.
  recordHelp(*command);
  return true;
}

}  // namespace help
