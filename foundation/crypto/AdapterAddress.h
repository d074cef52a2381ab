#pragma once

#include <string>
#include <string_view>

#include <QString>

// The machine's adapter address, read from the kernel's view of the network
// interfaces (a sysfs class folder, "/sys/class/net" on a real system).
// The first real interface is an Ethernet-type one with a non-zero address,
// physical devices before virtual ones, then by interface index.
class AdapterAddress {
public:
    static std::string fromSysfs(const QString& classFolder, std::string_view separator);
};
