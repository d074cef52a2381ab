/*
 * Turns the session's head and a caller's input into an ordered list of named fields, which
 * PackRequestFields writes into the packer. Fixed-width texts go through FixedText::readTrimmed
 * first, and account numbers through TextToInt. Requests with the common opening build it with
 * Head and append their own fields; those whose opening differs spell out the whole list. List
 * order matters, since the fields are declared in the order they stand. Nothing is remembered
 * between calls, so head and input must be complete before a routine runs.
 */
#include "TPreParePack.h"

#include <charconv>

#include "FixedText.h"
#include "RequestHead.h"
#include "ServerFunctions.h"
#include "StoredSecretCipher.h"
#include "TClientMachine.h"

namespace {

using F = RequestField;

// PackSetReservedInfo sends this same number as valid_date with every identity text; IdentityInput
// has no field for it.
constexpr int kIdentityValidDate = 20080808;

// A null character becomes an empty text; std::string(1, c) alone would give a text of length one
// that holds the null.
std::string OneChar(char c) {
    return c == '\0' ? std::string() : std::string(1, c);
}

} // namespace

// Parses the whole trimmed text or gives 0. "+42" gives 42 and "-7" gives -7, while an empty text,
// "12a" and a value beyond 64 bits all give 0, so a caller cannot tell a bad text from a real
// zero.
std::int64_t TPreParePack::TextToInt(const std::string& text) {
    const std::string trimmed = FixedText::trim(text);
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over first.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The last test rejects trailing text: for "12a" from_chars reports success with 12 and stops
    // at the a, short of the end.
    if (begin == end || error != std::errc() || stop != end) {
        return 0;
    }
    return value;
}

// Fills HeadInput by position. All three members are strings, so a swapped pair would still
// compile and send the account where the password belongs.
TPreParePack::HeadInput TPreParePack::HeadOf(const PluginUserInfo& info) {
    return {FixedText::readTrimmed(info.opStation), FixedText::readTrimmed(info.fundAccount),
            FixedText::readTrimmed(info.password)};
}

// Builds the seven fields that open most requests here. Callers append theirs after it, so a
// request that needs another field in between, or lacks one of these, cannot use it. identity_type
// goes out empty, and the account goes out as a number, 0 when its text does not parse.
RequestFieldList TPreParePack::Head(const RequestHead& head, int functionId, const HeadInput& input,
                                    std::int64_t branchNo) {
    return {
        F::S("identity_type", 1, ""),
        F::S("op_entrust_way", 1, head.orderChannel),
        F::S("op_station", 64, input.opStation),
        F::I("branch_no", branchNo),
        F::I("function_id", functionId),
        F::I("fund_account", TextToInt(input.fundAccount)),
        F::S("password", 15, input.password),
    };
}

RequestField TPreParePack::CheckField(const RequestHead& head, int width) {
    return F::S("check_field", width, head.checkValue);
}

// Serves requests that carry nothing beyond the opening fields and the check value. Head is called
// without a branch, so branch_no is 0 in all of them.
void TPreParePack::PackHeadOnly(TBizPacker& packer, const RequestHead& head, int functionId,
                                const HeadInput& input, int checkWidth) {
    PackRequestFields(packer, Head(head, functionId, input) +
                                  RequestFieldList{CheckField(head, checkWidth)});
}

// Spells out its fields because the account travels as text in account_content, described by
// input_content and content_type, and not as the number fund_account. There is no check_field
// either: the login answer is what supplies the check value.
void TPreParePack::PackLogin(TBizPacker& packer, const RequestHead& head,
                             const PluginUserInfo& info) {
    PackRequestFields(packer,
                      {
                          F::S("identity_type", 1, ""),
                          F::S("op_entrust_way", 1, head.orderChannel),
                          F::S("op_station", 64, FixedText::readTrimmed(info.opStation)),
                          F::I("branch_no", 0),
                          F::I("function_id", ServerFunction::Login),
                          F::S("input_content", 1, head.loginType),
                          F::S("content_type", 1, "0"),
                          F::S("account_content", 20, FixedText::readTrimmed(info.fundAccount)),
                          F::S("password", 15, FixedText::readTrimmed(info.password)),
                      });
}

// Common body of the two password changes, which differ just in passwordType. The branch is the
// operator's own, taken from the head, and not the default 0.
void TPreParePack::PackChangePassword(TBizPacker& packer, const RequestHead& head,
                                      const PasswordChangeInput& input, const char* passwordType) {
    // The old password takes the password place of the opening fields. HeadOf does not fit this
    // record, which has oldPassword where the template reads password.
    const HeadInput account{FixedText::readTrimmed(input.opStation),
                            FixedText::readTrimmed(input.fundAccount),
                            FixedText::readTrimmed(input.oldPassword)};
    PackRequestFields(
        packer, Head(head, ServerFunction::ChangePassword, account, TextToInt(head.branchNo)) +
                    RequestFieldList{
                        F::S("password_type", 1, passwordType),
                        F::S("new_password", 15, FixedText::readTrimmed(input.newPassword)),
                        CheckField(head),
                    });
}

void TPreParePack::PackChangeFundPassword(TBizPacker& packer, const RequestHead& head,
                                          const PasswordChangeInput& input) {
    // Type "1" marks the fund password and "2" the trade password; the function id is the same for
    // both, so this text alone tells the server which one to change.
    PackChangePassword(packer, head, input, "1");
}

void TPreParePack::PackChangeTradePassword(TBizPacker& packer, const RequestHead& head,
                                           const PasswordChangeInput& input) {
    PackChangePassword(packer, head, input, "2");
}

void TPreParePack::PackConfirmBill(TBizPacker& packer, const RequestHead& head,
                                   const BillConfirmInput& input) {
    PackHeadOnly(packer, head, ServerFunction::ConfirmBill, HeadOf(input), 256);
}

// Written out in full because the password leaves as combine_password, enciphered and declared 32
// wide, where Head would send it as it is. It is trimmed before it is enciphered, since any
// padding left on it would change the cipher text.
void TPreParePack::PackQuerySystemMessages(TBizPacker& packer, const RequestHead& head,
                                           const QueryInput& input) {
    PackRequestFields(
        packer, {
                    F::S("identity_type", 1, ""),
                    F::S("op_entrust_way", 1, head.orderChannel),
                    F::S("op_station", 64, FixedText::readTrimmed(input.opStation)),
                    F::I("branch_no", 0),
                    F::I("function_id", ServerFunction::QuerySystemMessages),
                    F::I("fund_account", TextToInt(FixedText::readTrimmed(input.fundAccount))),
                    F::S("combine_password", 32,
                         StoredSecretCipher::EncryptText(FixedText::readTrimmed(input.password))),
                    F::I("combine_no", input.combineNo),
                    F::I("check_type", input.checkType),
                    F::I("valid_date", input.validDate),
                    CheckField(head),
                });
}

// Sends the fund password in its own field and no trading password. It also leaves out
// identity_type, so the list starts with op_entrust_way and Head cannot supply it.
void TPreParePack::PackCheckFundPassword(TBizPacker& packer, const RequestHead& head,
                                         const FundPasswordInput& input) {
    PackRequestFields(
        packer, {
                    F::S("op_entrust_way", 1, head.orderChannel),
                    F::S("op_station", 64, FixedText::readTrimmed(input.opStation)),
                    F::I("branch_no", 0),
                    F::I("function_id", ServerFunction::CheckFundPassword),
                    F::I("fund_account", TextToInt(FixedText::readTrimmed(input.fundAccount))),
                    F::S("fund_password", 15, FixedText::readTrimmed(input.fundPassword)),
                    CheckField(head, 255),
                });
}

// The identity text travels in remark, a field declared 255 wide, though the record holds at most
// 51 bytes of it. The branch is the operator's, as in PackChangePassword.
void TPreParePack::PackSetReservedInfo(TBizPacker& packer, const RequestHead& head,
                                       const IdentityInput& input) {
    PackRequestFields(
        packer,
        Head(head, ServerFunction::SetReservedInfo, HeadOf(input), TextToInt(head.branchNo)) +
            RequestFieldList{
                F::S("remark", 255, FixedText::readTrimmed(input.identityText)),
                F::I("valid_date", kIdentityValidDate),
                CheckField(head, 255),
            });
}

// Takes account and branch from the session head, as there is no input record, and the program and
// machine details from TClientMachine. The head must therefore come from a logged-in session: with
// an empty account text, fund_account would go out as 0.
void TPreParePack::PackClientInfo(TBizPacker& packer, const RequestHead& head, char clientType,
                                  char loginNo, const std::string& remark) {
    const ClientMachineInfo machine = TClientMachine::Current();
    // One text fills both op_station and login_station. The station texts of the head go into the
    // address fields instead: siteStation as fuclient_curr_ip, localStation as fuclient_curr_mac.
    const std::string tradeServer = head.tradeServer;
    PackRequestFields(packer, {
                                  F::S("identity_type", 1, ""),
                                  F::I("op_branch_no", 0),
                                  F::S("op_entrust_way", 1, head.orderChannel),
                                  F::S("op_station", 64, tradeServer),
                                  F::I("function_id", ServerFunction::ClientInfo),
                                  F::I("fund_account", TextToInt(head.fundAccount)),
                                  F::I("branch_no", TextToInt(head.branchNo)),
                                  F::S("login_station", 64, tradeServer),
                                  F::S("fuclient_type", 1, OneChar(clientType)),
                                  F::S("fuclient_ver", 20, machine.fileVersion),
                                  F::S("fuclient_os_type", 32, machine.osName),
                                  F::S("fuclient_comp_name", 32, machine.computerName),
                                  F::S("fuclient_curr_user", 32, machine.userName),
                                  F::S("fuclient_curr_ip", 32, head.siteStation),
                                  F::S("fuclient_curr_mac", 32, head.localStation),
                                  F::S("login_no", 1, OneChar(loginNo)),
                                  F::S("remark", 256, remark),
                              });
}

void TPreParePack::PackQueryTradeAccountInfo(TBizPacker& packer, const RequestHead& head,
                                             const PluginUserInfo& info) {
    PackHeadOnly(packer, head, ServerFunction::QueryTradeAccountInfo, HeadOf(info), 256);
}

// Sends the page size and the input's position text, so paging depends on what the caller put into
// positionStr. The contract field goes out empty even when the input's contractCode is filled.
void TPreParePack::PackGetMarginSettings(TBizPacker& packer, const RequestHead& head,
                                         const QueryInput& input) {
    PackRequestFields(
        packer, Head(head, ServerFunction::GetMarginSettings, HeadOf(input)) +
                    RequestFieldList{
                        F::S("futu_exch_type", 2, ""),
                        F::S("contract_code", 20, ""),
                        F::S("hold_date", 8, ""),
                        F::I("request_num", MarginPageRows),
                        F::S("futu_position_str", 128, FixedText::readTrimmed(input.positionStr)),
                        CheckField(head),
                    });
}

void TPreParePack::PackGetExchangeTime(TBizPacker& packer, const RequestHead& head,
                                       const PluginUserInfo& info) {
    // The check value is declared 15 wide here, against 255 or 256 in the other requests.
    PackHeadOnly(packer, head, ServerFunction::GetExchangeTime, HeadOf(info), 15);
}

// op_branch_no stands second in this list, and Head can be extended just at its end, so the fields
// are written out. Here op_branch_no is the text "0", while PackClientInfo sends it as an integer.
void TPreParePack::PackGetCfmmcKey(TBizPacker& packer, const RequestHead& head,
                                   const PluginUserInfo& info) {
    const HeadInput account = HeadOf(info);
    PackRequestFields(packer, {
                                  F::S("identity_type", 1, ""),
                                  F::S("op_branch_no", 1, "0"),
                                  F::S("op_entrust_way", 1, head.orderChannel),
                                  F::S("op_station", 64, account.opStation),
                                  F::I("branch_no", 0),
                                  F::I("function_id", ServerFunction::GetCfmmcKey),
                                  F::I("fund_account", TextToInt(account.fundAccount)),
                                  F::S("password", 15, account.password),
                                  CheckField(head, 255),
                              });
}

void TPreParePack::PackQueryReservedIdentity(TBizPacker& packer, const RequestHead& head,
                                             const PluginUserInfo& info) {
    PackHeadOnly(packer, head, ServerFunction::QueryReservedIdentity, HeadOf(info), 256);
}

// Needs no session head: neither order channel nor check value is sent, and no function_id field
// either. The user is named by clientId, not by the fund account.
void TPreParePack::PackUnionAuthQuery(TBizPacker& packer, const PluginUserInfo& info) {
    PackRequestFields(packer, {
                                  F::S("op_station", 256, FixedText::readTrimmed(info.opStation)),
                                  F::S("auth_op_station", 256, ""),
                                  F::S("terminal_way", 256, "1000"),
                                  F::S("app_system_id", 256, "1"),
                                  F::S("app_user_id", 256, FixedText::readTrimmed(info.clientId)),
                                  F::S("auth_product_type", 256, ""),
                              });
}

// Ends the authorisation named by authId. op_station is filled from the tradeServer text of the
// login record, where PackUnionAuthQuery uses its opStation.
void TPreParePack::PackUnionAuthLogout(TBizPacker& packer, const char (&authId)[21],
                                       const PluginUserInfo& info) {
    PackRequestFields(packer, {
                                  F::S("op_station", 256, FixedText::readTrimmed(info.tradeServer)),
                                  F::S("auth_op_station", 256, ""),
                                  F::S("terminal_way", 256, "1000"),
                                  F::S("auth_id", 256, FixedText::readTrimmed(authId)),
                                  F::S("app_system_id", 256, "1"),
                              });
}
