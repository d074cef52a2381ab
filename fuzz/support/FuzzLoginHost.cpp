#include "FuzzLoginHost.h"

#include <cstring>

#include "TSiteAnswer.h"

void FuzzLoginHost::AddSite(const char* name, const char* address, std::uint16_t port) {
    LoginSiteEntry entry{};
    std::strncpy(entry.name, name, sizeof entry.name);
    std::strncpy(entry.address, address, sizeof entry.address);
    // The port is narrowed to a signed 16-bit value, so 50000 is stored as -15536 and has to be
    // read back as unsigned.
    entry.port = static_cast<std::int16_t>(port);
    sites_.push_back(entry);
}

void FuzzLoginHost::ApplySiteAnswer(const TSiteAnswer& answer) {
    // Touch every text the main window would keep.
    for (const QString* text :
         {&answer.tradeSiteName, &answer.tradeAddress, &answer.tradeSafeLevel, &answer.tradeCommPwd,
          &answer.tradeCertFile, &answer.tradeCertPwd, &answer.pushSiteName, &answer.pushAddress,
          &answer.pushSafeLevel, &answer.pushCommPwd, &answer.pushCertFile, &answer.pushCertPwd,
          &answer.siteStation, &answer.serverVersion, &answer.updateMode,
          &answer.componentVersions})
        stored_ += text->toStdString().size();
}
