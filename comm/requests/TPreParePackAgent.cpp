/*
 * Packs the requests with which a logged-in user manages proxy groups and the client accounts in
 * them. Each method turns its arguments into fields, joins them to the common head fields and
 * hands the result to the packer that the caller supplies. The methods store nothing and do not
 * call one another, so any order of calls is up to the caller. The requests that change a group or
 * its accounts also pass on the branch number from the request head.
 */
#include "FixedText.h"
#include "RequestHead.h"
#include "ServerFunctions.h"
#include "TPreParePack.h"

namespace {

using F = RequestField;

} // namespace

// Takes no group number, so a caller cannot narrow this query to one group.
void TPreParePack::PackQueryProxyGroup(TBizPacker& packer, const RequestHead& head,
                                       const PluginUserInfo& user) {
    PackHeadOnly(packer, head, ServerFunction::QueryProxyGroup, HeadOf(user), 256);
}

// The login in the head is the client's, not the user's: only the station comes from the user
// record.
void TPreParePack::PackCheckProxyClient(TBizPacker& packer, const RequestHead& head,
                                        const PluginUserInfo& user,
                                        const std::string& clientAccount,
                                        const std::string& password,
                                        const std::string& cipherPassword,
                                        const std::string& groupNo) {
    // Filled by position as station, account, password; swapping two of these strings would still
    // compile.
    const HeadInput account{FixedText::readTrimmed(user.opStation), FixedText::trim(clientAccount),
                            FixedText::trim(password)};
    PackRequestFields(packer,
                      Head(head, ServerFunction::CheckProxyClient, account) +
                          RequestFieldList{
                              F::S("combine_password", 256, FixedText::trim(cipherPassword)),
                              F::I("combine_no", TextToInt(groupNo)),
                              CheckField(head),
                          });
}

// The action number is forwarded unchecked, and the status "0" and the fixed remark go out
// whatever the action is. The group name is sent exactly as given, without trimming here.
void TPreParePack::PackSetProxyGroup(TBizPacker& packer, const RequestHead& head,
                                     const PluginUserInfo& user, const std::string& groupNo,
                                     const std::string& groupName, std::int32_t action) {
    PackRequestFields(
        packer, Head(head, ServerFunction::SetProxyGroup, HeadOf(user), TextToInt(head.branchNo)) +
                    RequestFieldList{
                        CheckField(head),
                        F::I("combine_no", TextToInt(groupNo)),
                        F::S("combine_name", 256, groupName),
                        F::S("combine_status", 256, "0"),
                        F::S("remark", 257, "客户增加"),
                        F::I("action_in", action),
                    });
}

// Two accounts travel in this request: HeadOf(user) gives the login, while fund_account_proxy
// names the client account being added.
void TPreParePack::PackAddProxyGroupAccount(TBizPacker& packer, const RequestHead& head,
                                            const PluginUserInfo& user, const std::string& groupNo,
                                            const std::string& clientAccount,
                                            const std::string& remark) {
    PackRequestFields(packer, Head(head, ServerFunction::AddProxyGroupAccount, HeadOf(user),
                                   TextToInt(head.branchNo)) +
                                  RequestFieldList{
                                      CheckField(head),
                                      F::I("combine_no", TextToInt(groupNo)),
                                      F::I("fund_account_proxy", TextToInt(clientAccount)),
                                      F::S("remark", 256, FixedText::trim(remark)),
                                  });
}

// Carries the same group and account fields as PackAddProxyGroupAccount, without the remark, so a
// change to how either number is converted belongs in both.
void TPreParePack::PackDeleteProxyGroupAccount(TBizPacker& packer, const RequestHead& head,
                                               const PluginUserInfo& user,
                                               const std::string& groupNo,
                                               const std::string& clientAccount) {
    PackRequestFields(packer, Head(head, ServerFunction::DeleteProxyGroupAccount, HeadOf(user),
                                   TextToInt(head.branchNo)) +
                                  RequestFieldList{
                                      CheckField(head),
                                      F::I("combine_no", TextToInt(groupNo)),
                                      F::I("fund_account_proxy", TextToInt(clientAccount)),
                                  });
}
