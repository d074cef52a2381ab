/*
 * Passes the agent client list's calls on to the communication side reached through comm_. Login
 * data and messages go straight to ICommHost, while the proxy-group requests fetch the trade link
 * object again on each call, so no pointer is kept here that could outlive a replaced link.
 * Without a link object these requests do nothing or report failure.
 */
#include "MainProxyClientHost.h"

#include "BizPacket.h"
#include "FixedText.h"
#include "ICommHost.h"
#include "TFuturesZ4Comm.h"

bool MainProxyClientHost::TradeLinkUp() const {
    // Index 0 is the trade link; TfrmMain asks with 1 for the push link.
    return comm_.IsLinkUp(0);
}

std::string MainProxyClientHost::LoginAccount() const {
    return FixedText::readTrimmed(comm_.UserInfo().fundAccount);
}

void MainProxyClientHost::ShowReturnMessage(int kind, const QString& text) {
    comm_.ShowReturnMessage(kind, text);
}

int MainProxyClientHost::QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) {
    TFuturesZ4Comm* link = comm_.TradeLinkObject();
    // Gives -1 when there is no trade link object, and reader is then left untouched.
    return link ? link->QueryProxyGroup(reader) : -1;
}

bool MainProxyClientHost::CheckProxyClient(const std::string& account, const std::string& password,
                                           const std::string& cipherPassword,
                                           const std::string& groupNo) {
    TFuturesZ4Comm* link = comm_.TradeLinkObject();
    // A missing link object gives false, the same answer as a failed check.
    return link && link->CheckProxyClient(account, password, cipherPassword, groupNo);
}

void MainProxyClientHost::SetProxyGroup(const std::string& groupNo, const std::string& groupName,
                                        int action) {
    if (TFuturesZ4Comm* link = comm_.TradeLinkObject())
        link->SetProxyGroup(groupNo, groupName, action);
}

void MainProxyClientHost::AddProxyGroupAccount(const std::string& groupNo,
                                               const std::string& account,
                                               const std::string& remark) {
    if (TFuturesZ4Comm* link = comm_.TradeLinkObject())
        link->AddProxyGroupAccount(groupNo, account, remark);
}

void MainProxyClientHost::DeleteProxyGroupAccount(const std::string& groupNo,
                                                  const std::string& account) {
    if (TFuturesZ4Comm* link = comm_.TradeLinkObject())
        link->DeleteProxyGroupAccount(groupNo, account);
}
