// The machine drivers: registered once in their fixed order, listed by the
// names they report, found by device name, each checking the name as its
// own, and refused when opened (this edition writes no machine files).
#include "engine/drivers/punch_drivers.h"
#include "engine/drivers/serial_port.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {
namespace punch_drivers_test {

std::string codeOf(const platform::StatusWord& status) { return std::string(status.text.data(), status.text.size()); }

TEST(PunchDrivers, AreRegisteredOnceAndListedByTheirOwnNames) {
  clearPunchDrivers();
  EXPECT_EQ(listPunchDriverNames(), "");
  registerPunchDrivers();
  registerPunchDrivers();
  const std::string list = listPunchDriverNames();
  EXPECT_EQ(list, "ABPCAf ARIh BOSc CFFy DDESb ELCg LMTd MAZe MCOPf MSMk PLSn POSh WADj");
  EXPECT_EQ(list.size(), 68u);
  ASSERT_EQ(punchDriverRegistry().size(), 13u);
  const char* registered[] = {"ABPCAx", "ARIx", "BOSx", "CFFx", "DDESx", "ELCx", "LMTx",
                              "MAZx",   "MCOPx", "MSMx", "PLSx", "POSx", "WADx"};
  for (size_t i = 0; i < 13; ++i) EXPECT_EQ(punchDriverRegistry()[i].name, registered[i]);
  EXPECT_NE(dynamic_cast<CPunchCFF2*>(punchDriverRegistry()[3].driver.get()), nullptr);
}

TEST(PunchDrivers, OpeningFindsTheDriverByNameAndWritesNoMachineFile) {
  registerPunchDrivers();
  struct Case {
    const char* device;
    const char* code;
  };
  const Case cases[] = {
      {"mcop2", "UICSYS"},   // a known machine, matched in upper case, unit 2
      {"WAD", "UICSYS"},
      {"ABP", "UDVNAM"},     // the registry takes it, the driver's own check does not
      {"ABPCA0", "UDVNAM"},  // no unit 0
      {"NOSUCH", "UDVNAM"},
      {"", "UDVNAM"},
  };
  for (const Case& c : cases) {
    platform::StatusWord status;
    status.clear();
    PunchDriverHandlePtr handle;
    int16_t highest = -1;
    EXPECT_FALSE(openPunchDriver(c.device, handle, highest, status)) << c.device;
    EXPECT_EQ(codeOf(status), c.code) << c.device;
    EXPECT_EQ(handle, nullptr) << c.device;
  }
}

TEST(SerialPort, RegisteredObjectIsHandedOn) {
  EXPECT_EQ(serialPortObject(), nullptr);  // before the user interface registers one
  int port = 0;
  setSerialPortObject(&port);
  EXPECT_EQ(serialPortObject(), &port);
  setSerialPortObject(nullptr);
  EXPECT_EQ(serialPortObject(), nullptr);
}

}  // namespace punch_drivers_test
}  // namespace
}  // namespace engine
