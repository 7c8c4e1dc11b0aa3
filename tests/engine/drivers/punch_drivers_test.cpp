// The machine drivers: registered once in their fixed order, listed by the
// names they report, found by device name, and refused when opened (this
// edition writes no machine files).
#include "engine/plot/punch_drivers.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string codeOf(const platform::StatusWord& status) { return std::string(status.text.data(), status.text.size()); }

TEST(PunchDrivers, AreRegisteredOnceAndListedByTheirOwnNames) {
  clearPunchDrivers();
  EXPECT_EQ(listPunchDriverNames(), "");
  registerPunchDrivers();
  registerPunchDrivers();
  EXPECT_EQ(listPunchDriverNames(),
            "ABPCAf ARIh BOSc CFFy DDESb ELCg LMTd MAZe MCOPf MSMk PLSn POSh WADj");
  ASSERT_EQ(punchDriverRegistry().size(), 13u);
  EXPECT_EQ(punchDriverRegistry()[3].name, "CFFx");
}

TEST(PunchDrivers, OpeningFindsTheDriverByNameAndWritesNoMachineFile) {
  registerPunchDrivers();
  struct Case {
    const char* device;
    const char* code;
  };
  const Case cases[] = {
      {"mcop2", "UICSYS"},  // a known machine, matched in upper case
      {"WAD", "UICSYS"},
      {"NOSUCH", "UDVNAM"},
      {"", "UDVNAM"},
  };
  for (const Case& c : cases) {
    platform::StatusWord status;
    status.clear();
    std::shared_ptr<CPunchDriver> handle;
    EXPECT_FALSE(openPunchDriver(c.device, handle, status)) << c.device;
    EXPECT_EQ(codeOf(status), c.code) << c.device;
    EXPECT_EQ(handle, nullptr) << c.device;
  }
}

}  // namespace
}  // namespace engine
