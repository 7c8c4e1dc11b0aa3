#include "SoftwareAnalyticsCore/library_support.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "SoftwareAnalyticsCore/abort_state.h"
#include "SoftwareAnalyticsCore/gsa_log.h"
#include "pal/file_locks.h"

namespace {

struct LibraryOptions {
  std::mutex mutex;
  std::string environment;
  std::string product;
  std::filesystem::path systemSettingsFolder;
  std::atomic<bool> offline{false};
  std::atomic<bool> logUploaded{false};
  std::atomic<bool> logScheduled{false};
  int startCount = 0;
};

LibraryOptions& options() {
  static LibraryOptions o;
  return o;
}

constexpr const char* kProductionService = "https://analytics.zoreza.invalid/api";
constexpr const char* kTestService = "https://analytics-test.zoreza.invalid/api";
constexpr const char* kSecondTestService = "https://analytics-test2.zoreza.invalid/api";
constexpr const char* kAcceptanceService = "https://analytics-acceptance.zoreza.invalid/portal/usage-tracker";

}  // namespace

bool GsaLibraryInit(const std::string& product, const std::filesystem::path& systemSettingsFolder) {
  if (options().startCount++ != 0) return true;
  GsaInitLibraryOptions(product, systemSettingsFolder);
  return true;
}

void GsaLibraryTerminate() {
  if (options().startCount <= 0) return;
  --options().startCount;
}

int GsaLibraryStartCount() { return options().startCount; }

void GsaInitLibraryOptions(const std::string& product, const std::filesystem::path& systemSettingsFolder) {
  LibraryOptions& o = options();
  {
    std::lock_guard<std::mutex> lock(o.mutex);
    o.offline = false;
    o.logUploaded = false;
    o.logScheduled = false;
    o.environment.clear();
    o.product = product;
  }
  std::lock_guard<std::mutex> lock(o.mutex);
  // Only an absolute folder is kept; on this system the root directory is
  // the whole root.
  if (systemSettingsFolder.empty() || !systemSettingsFolder.has_root_directory())
    o.systemSettingsFolder.clear();
  else
    o.systemSettingsFolder = systemSettingsFolder;
}

void GsaSetEnvironment(const std::string& environment) {
  std::lock_guard<std::mutex> lock(options().mutex);
  options().environment = environment;
}

std::string GsaGetEnvironment() {
  std::lock_guard<std::mutex> lock(options().mutex);
  return options().environment;
}

std::string GsaGetProduct() {
  std::lock_guard<std::mutex> lock(options().mutex);
  return options().product;
}

std::filesystem::path GsaGetSystemSettingsFolder() {
  std::lock_guard<std::mutex> lock(options().mutex);
  if (options().systemSettingsFolder.empty())
    throw std::runtime_error("SystemSettingsFolder has not been set (or was set to empty)");
  return options().systemSettingsFolder;
}

std::filesystem::path GsaFolderForEnvironment(const std::filesystem::path& folder) {
  std::string environment = GsaGetEnvironment();
  if (folder.empty() || environment.empty()) return folder;
  std::filesystem::path trimmed = folder;
  if (!trimmed.has_filename()) trimmed = trimmed.parent_path();
  return trimmed.parent_path() / (trimmed.filename().string() + " TEST");
}

std::string serviceBaseUrl() {
  std::string environment = GsaGetEnvironment();
  if (environment == "TEST") return kTestService;
  if (environment == "TEST_INVALIDCERT") return kSecondTestService;
  if (environment == "TEST_PROXY") return kAcceptanceService;
  return kProductionService;
}

void GsaSetOffline(bool on) { options().offline = on; }
bool GsaIsOffline() { return options().offline; }
void GsaSetLogUploaded(bool on) { options().logUploaded = on; }
bool GsaLogUploaded() { return options().logUploaded; }
void GsaSetLogScheduled(bool on) { options().logScheduled = on; }
bool GsaLogScheduled() { return options().logScheduled; }

uint32_t GsaMaxEventSize() { return 1024000; }
uint32_t GsaSpoolFileSize() { return 1024000; }

namespace {

template <typename Visit>
void walkFiles(const std::filesystem::path& folder, const std::wstring& extension, Visit visit) {
  if (folder.empty()) throw std::runtime_error("folder has not been specified");
  try {
    for (std::filesystem::recursive_directory_iterator it(folder), end; it != end; ++it) {
      const std::filesystem::path& p = it->path();
      if (p.has_extension() && p.extension().wstring() == extension) visit(*it);
    }
  } catch (...) {
    GSA_LOG(warning, "Folder iteration failed: " + GsaCurrentExceptionText());
  }
}

}  // namespace

std::vector<std::filesystem::path> GsaListFiles(const std::filesystem::path& folder, const std::wstring& extension) {
  std::vector<std::filesystem::path> found;
  walkFiles(folder, extension, [&](const std::filesystem::directory_entry& e) { found.push_back(e.path()); });
  std::sort(found.begin(), found.end());
  return found;
}

uint64_t GsaFolderSize(const std::filesystem::path& folder, const std::wstring& extension) {
  uint64_t total = 0;
  walkFiles(folder, extension, [&](const std::filesystem::directory_entry& e) {
    std::error_code ec;
    if (!e.is_regular_file(ec) || ec) return;
    uint64_t size = std::filesystem::file_size(e.path(), ec);
    if (!ec) total += size;
  });
  return total;
}

uint64_t GsaFileSize(const std::filesystem::path& path) {
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(path, ec);
  return ec ? static_cast<uint64_t>(-1) : size;
}

bool GsaIsRegularFile(const std::filesystem::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  bool regular = std::filesystem::is_regular_file(path, ec);
  return !ec && regular;
}

std::shared_ptr<GsaByteBuffer> GsaReadWholeFile(const std::filesystem::path& path) {
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return {};
  in.seekg(0, std::ios::beg);
  auto buffer = std::make_shared<GsaByteBuffer>(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(buffer->data()), size)) return {};
  return buffer;
}

std::string GsaStripPathCharacters(const std::string& text) {
  static const std::regex pathCharacters(R"([\\/.:])");
  return std::regex_replace(text, pathCharacters, "");
}

bool GsaMakeWritableForEveryone(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::symlink_status(path, ec);
  if (ec || std::filesystem::is_symlink(status) || !std::filesystem::exists(status)) return false;
  unsigned mode = pal::fileMode(path.string());
  unsigned wanted = (mode | 0600u) & ~0022u;
  if (std::filesystem::is_directory(status)) wanted |= 0700u;
  if (wanted == mode) return true;
  return pal::setFileMode(path.string(), wanted);
}
