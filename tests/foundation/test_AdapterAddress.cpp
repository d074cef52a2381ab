/*
 * Checks which interface's hardware address is picked and how it is written, first on prepared
 * directories and then on the running machine.
 */
#include <gtest/gtest.h>

#include "AdapterAddress.h"
#include "TToolKit.h"

TEST(AdapterAddress, FirstRealInterface) {
    const QString root = QStringLiteral(VELONTRA_TEST_DATA "/sysnet/");
    // Physical devices before virtual ones, then the lower interface index.
    EXPECT_EQ(AdapterAddress::fromSysfs(root + QStringLiteral("mixed"), ""), "A4C3F0001122");
    // The second argument goes between the byte pairs; an empty one gives 12 digits in a row.
    EXPECT_EQ(AdapterAddress::fromSysfs(root + QStringLiteral("mixed"), "-"), "A4-C3-F0-00-11-22");
    EXPECT_EQ(AdapterAddress::fromSysfs(root + QStringLiteral("virtualonly"), ""), "0A1B2C3D4E5F");
    EXPECT_EQ(AdapterAddress::fromSysfs(root + QStringLiteral("loopbackonly"), ""), "");
    EXPECT_EQ(AdapterAddress::fromSysfs(root + QStringLiteral("missing"), ""), "");
}

TEST(AdapterAddress, ThisMachineGivesTwelveUpperCaseHexDigitsOrNothing) {
    const std::string address = TToolKit::GetMacAddress("");
    // Either result passes, since a machine may have no interface that counts.
    EXPECT_TRUE(address.empty() || address.size() == 12) << address;
    for (const char c : address)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << address;
}
