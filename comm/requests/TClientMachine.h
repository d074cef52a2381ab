#pragma once

#include <functional>
#include <string>

// What the client-information request tells the server about this machine.
struct ClientMachineInfo {
    std::string fileVersion;
    std::string osName;
    std::string computerName;
    std::string userName;
};

class TClientMachine {
public:
    static ClientMachineInfo Current();
    // Tests replace the machine with fixed values; an empty function restores it.
    static void SetSource(std::function<ClientMachineInfo()> source);
};
