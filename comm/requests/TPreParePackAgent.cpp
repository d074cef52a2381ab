#include "FixedText.h"
#include "ICommHost.h"
#include "TPreParePack.h"

namespace {

using F = RequestField;

} // namespace

void TPreParePack::PackQueryProxyGroup(TBizPacker& packer, const ICommHost& host,
                                       const PluginUserInfo& user) {
    PackHeadOnly(packer, host, 1017, HeadOf(user), 256);
}

void TPreParePack::PackCheckProxyClient(TBizPacker& packer, const ICommHost& host,
                                        const PluginUserInfo& user,
                                        const std::string& clientAccount,
                                        const std::string& password,
                                        const std::string& cipherPassword,
                                        const std::string& groupNo) {
    const HeadInput head{FixedText::readTrimmed(user.opStation), FixedText::trim(clientAccount),
                         FixedText::trim(password)};
    PackRequestFields(packer, Head(host, 1058, head) + RequestFieldList{
                                                           F::S("combine_password", 256,
                                                                FixedText::trim(cipherPassword)),
                                                           F::I("combine_no", TextToInt(groupNo)),
                                                           CheckField(host),
                                                       });
}

void TPreParePack::PackSetProxyGroup(TBizPacker& packer, const ICommHost& host,
                                     const PluginUserInfo& user, const std::string& groupNo,
                                     const std::string& groupName, std::int32_t action) {
    PackRequestFields(packer, Head(host, 1063, HeadOf(user),
                                   TextToInt(host.OperatorText(OperatorField::BranchNo))) +
                                  RequestFieldList{
                                      CheckField(host),
                                      F::I("combine_no", TextToInt(groupNo)),
                                      F::S("combine_name", 256, groupName),
                                      F::S("combine_status", 256, "0"),
                                      F::S("remark", 257, "客户增加"),
                                      F::I("action_in", action),
                                  });
}

void TPreParePack::PackAddProxyGroupAccount(TBizPacker& packer, const ICommHost& host,
                                            const PluginUserInfo& user, const std::string& groupNo,
                                            const std::string& clientAccount,
                                            const std::string& remark) {
    PackRequestFields(packer, Head(host, 1064, HeadOf(user),
                                   TextToInt(host.OperatorText(OperatorField::BranchNo))) +
                                  RequestFieldList{
                                      CheckField(host),
                                      F::I("combine_no", TextToInt(groupNo)),
                                      F::I("fund_account_proxy", TextToInt(clientAccount)),
                                      F::S("remark", 256, FixedText::trim(remark)),
                                  });
}

void TPreParePack::PackDeleteProxyGroupAccount(TBizPacker& packer, const ICommHost& host,
                                               const PluginUserInfo& user,
                                               const std::string& groupNo,
                                               const std::string& clientAccount) {
    PackRequestFields(packer, Head(host, 1065, HeadOf(user),
                                   TextToInt(host.OperatorText(OperatorField::BranchNo))) +
                                  RequestFieldList{
                                      CheckField(host),
                                      F::I("combine_no", TextToInt(groupNo)),
                                      F::I("fund_account_proxy", TextToInt(clientAccount)),
                                  });
}
