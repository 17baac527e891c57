/*
 * Checks that the device identifier has the form of an upper-case UUID, stays the same between
 * calls and differs from the machine id.
 */
#include "platform/device/DeviceIdentifier.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

using namespace zvp;

TEST(DeviceIdentifier, IsAStableUpperCaseUuidThatIsNotTheMachineId) {
    std::string machineId;
    std::ifstream("/etc/machine-id") >> machineId;
    const std::string id = appSpecificDeviceIdentifier();
    // Without a machine id there is nothing to derive from, so the identifier is empty.
    if (machineId.empty()) {
        EXPECT_EQ(id, "");
        return;
    }
    ASSERT_EQ(id.size(), 36u) << id;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        EXPECT_TRUE(dash ? id[i] == '-' : std::isxdigit(static_cast<unsigned char>(id[i])) && !std::islower(static_cast<unsigned char>(id[i])))
            << id << " at " << i;
    }
    EXPECT_EQ(appSpecificDeviceIdentifier(), id);

    // Dashes and case are removed first, since /etc/machine-id holds plain lower-case digits.
    std::string bare;
    for (char c : id)
        if (c != '-') bare += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(bare, machineId);
}
