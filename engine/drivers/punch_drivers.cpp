#include "engine/drivers/punch_drivers.h"

#include <algorithm>
#include <cctype>

#include "engine/drivers/plot_drivers.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr size_t kDeviceNameLength = 260;

std::vector<PunchDriverEntry>& registry() {
  static std::vector<PunchDriverEntry> entries;
  return entries;
}

template <class Driver>
void add(const char* name) {
  registry().push_back(PunchDriverEntry{name, std::make_shared<Driver>()});
}

bool sameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

// ---- the shared behaviour ----

void CPunchDriver::ParseOption(PunchDriverState*, DriverTuning*, const std::string&, int16_t, int16_t,
                               platform::StatusWord& status) {
  status.set(status::UDVCTL);
}

bool CPunchDriver::UsesBridges(PunchDriverState*) { return false; }

bool CPunchDriver::QueryRunFlag(PunchDriverState*) { return false; }

void CPunchDriver::QueryRunRecord(PunchDriverState*, void*, uint8_t& first, uint8_t& second) {
  first = 0;
  second = 0;
}

void CPunchDriver::BeginProgram(PunchDriverState*, int16_t, platform::StatusWord& status) { status.clear(); }

void CPunchDriver::SplitTransform(PunchDriverState*, const Transform2D& plot, Transform2D& geometry,
                                  Transform2D& placement) {
  geometry = plot;
  placement = identityTransform();
}

void CPunchDriver::CallSubprogram(PunchDriverState*, int16_t, const Transform2D&, platform::StatusWord& status) {
  status.clear();
}

void CPunchDriver::EndProgram(PunchDriverState*, platform::StatusWord& status) { status.clear(); }

void CPunchDriver::CutSegment(PunchDriverState*, const SegmentGeom&, int16_t, int16_t, uint8_t, uint8_t,
                              platform::StatusWord& status) {
  status.clear();
}

void CPunchDriver::DrawText(PunchDriverState*, const std::string&, Point2D, const DriverTextSize&, int16_t,
                            platform::StatusWord& status) {
  status.clear();
}

void CPunchDriver::Close(PunchDriverStateHolder& state, platform::StatusWord& status) {
  state.reset();
  status.clear();
}

void CPunchDriver::SetRunMode(PunchDriverState*, int32_t) {}

int16_t CPunchDriver::QueryCapability(PunchDriverState*, int16_t) { return 0; }

int32_t CPunchDriver::GetIntValue(PunchDriverState*, int16_t) { return 0; }

void CPunchDriver::GetTextValue(PunchDriverState*, int16_t, std::string& text, int16_t& length) {
  text.clear();
  length = 0;
}

void CPunchDriver::DoAction(PunchDriverState*, int16_t) {}

void CPunchDriver::SetFloatValue(PunchDriverState*, int16_t, double) {}

void CPunchDriver::SetTextValue(PunchDriverState*, int16_t, const std::string&) {}

// ---- the drivers of this edition ----

CPunchDriverByName::CPunchDriverByName(std::string stem, char revision)
    : stem_(std::move(stem)), revision_(revision) {}

void CPunchDriverByName::Open(std::string_view deviceName, DriverTuningHolder&, PunchDriverStateHolder&,
                              int16_t&, platform::StatusWord& status) {
  std::string_view given = deviceName.substr(0, std::min(deviceName.find('\0'), deviceName.size()));
  if (!given.empty() && given.back() >= '1' && given.back() <= '9') given.remove_suffix(1);
  if (!sameNoCase(given, stem_)) {
    status.set(status::UDVNAM);
    return;
  }
  status.set(status::UICSYS);
}

// ---- the registry ----

void registerPunchDrivers() {
  if (!registry().empty()) return;
  add<CPunchABPCA>("ABPCAx");
  add<CPunchARI>("ARIx");
  add<CPunchBOS>("BOSx");
  add<CPunchCFF2>("CFFx");
  add<CPunchDDEST>("DDESx");
  add<CPunchELC>("ELCx");
  add<CPunchLMT>("LMTx");
  add<CPunchMAZ>("MAZx");
  add<CPunchMCOP>("MCOPx");
  add<CPunchMSM>("MSMx");
  add<CPunchPLS>("PLSx");
  add<CPunchPOS>("POSx");
  add<CPunchWAD>("WADx");
}

void clearPunchDrivers() { registry().clear(); }

const std::vector<PunchDriverEntry>& punchDriverRegistry() { return registry(); }

std::string listPunchDriverNames() {
  std::vector<std::string> names;
  for (const PunchDriverEntry& entry : registry()) names.push_back(entry.driver->GetDriverName());
  return joinDriverNames(names);
}

bool openPunchDriver(std::string_view deviceName, PunchDriverHandlePtr& handle, int16_t& highestProgramKind,
                     platform::StatusWord& status) {
  const std::string_view field = deviceName.substr(0, std::min(deviceName.find('\0'), kDeviceNameLength - 1));
  std::string name(field);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const PunchDriverEntry& entry : registry()) {
    if (matchDriverName(entry.name, name) == 0) continue;
    const std::shared_ptr<CPunchDriver> driver = entry.driver;
    DriverTuningHolder tuning;
    PunchDriverStateHolder state;
    status.clear();
    driver->Open(field, tuning, state, highestProgramKind, status);
    if (!status.isBlank()) return false;
    handle = std::make_unique<PunchDriverHandle>();
    handle->tuning = std::move(tuning);
    handle->state = std::move(state);
    handle->driver = driver.get();
    return true;
  }
  status.set(status::UDVNAM);
  return false;
}

void freePunchDriverHandle(PunchDriverHandle* handle) { delete handle; }

void closePunchDriver(PunchDriverHandlePtr& handle, platform::StatusWord& status) {
  if (!handle) return;
  if (handle->driver) handle->driver->Close(handle->state, status);
  handle.reset();
}

}  // namespace engine
