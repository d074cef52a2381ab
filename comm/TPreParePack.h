/*
 * Declares the static routines that fill a TBizPacker with the fields of one request. Nothing is
 * kept between calls: the values come from the arguments, that is the host, a typed input record
 * or single values, and the result goes into the caller's packer. The private part holds the
 * shared pieces. HeadOf reduces an input record to the three texts of HeadInput, and Head combines
 * these with a function number and the host into a field list.
 */
#pragma once

#include <cstdint>
#include <string>

#include "BillConfirmInput.h"
#include "FundPasswordInput.h"
#include "IdentityInput.h"
#include "PasswordChangeInput.h"
#include "PluginUserInfo.h"
#include "QueryInput.h"
#include "RequestField.h"

// Both are used here only by reference, so a forward declaration is enough and the header stays
// free of their includes.
class ICommHost;
class TBizPacker;

// One packing routine per request: each fills the packer and nothing else. The
// main-window values they read (order channel, check value, operator record,
// login type) come from the host.
class TPreParePack {
public:
    static void PackLogin(TBizPacker& packer, const ICommHost& host, const PluginUserInfo& info);
    static void PackChangeFundPassword(TBizPacker& packer, const ICommHost& host,
                                       const PasswordChangeInput& input);
    static void PackChangeTradePassword(TBizPacker& packer, const ICommHost& host,
                                        const PasswordChangeInput& input);
    static void PackConfirmBill(TBizPacker& packer, const ICommHost& host,
                                const BillConfirmInput& input);
    static void PackQuerySystemMessages(TBizPacker& packer, const ICommHost& host,
                                        const QueryInput& input);
    static void PackCheckFundPassword(TBizPacker& packer, const ICommHost& host,
                                      const FundPasswordInput& input);
    static void PackSetReservedInfo(TBizPacker& packer, const ICommHost& host,
                                    const IdentityInput& input);
    static void PackClientInfo(TBizPacker& packer, const ICommHost& host, char clientType,
                               char loginNo, const std::string& remark);
    static void PackQueryTradeAccountInfo(TBizPacker& packer, const ICommHost& host,
                                          const PluginUserInfo& info);
    static void PackGetMarginSettings(TBizPacker& packer, const ICommHost& host,
                                      const QueryInput& input);
    static void PackGetExchangeTime(TBizPacker& packer, const ICommHost& host,
                                    const PluginUserInfo& info);
    static void PackGetCfmmcKey(TBizPacker& packer, const ICommHost& host,
                                const PluginUserInfo& info);
    static void PackQueryReservedIdentity(TBizPacker& packer, const ICommHost& host,
                                          const PluginUserInfo& info);
    // Unlike the routines above, the two union authentication requests take no host. The array
    // reference accepts only a char[21], so a plain pointer or a buffer of another size does not
    // compile.
    static void PackUnionAuthLogout(TBizPacker& packer, const char (&authId)[21],
                                    const PluginUserInfo& info);
    static void PackUnionAuthQuery(TBizPacker& packer, const PluginUserInfo& info);

    // An I field filled from a text: its 32-bit value, 0 when it is no number or
    // lies outside the range.
    static std::int32_t TextToInt(const std::string& text);

    // Rows per page of the margin settings.
    static constexpr int MarginPageRows = 200;

private:
    // Owns copies of its texts, so it stays usable after the input record it was built from is
    // gone.
    struct HeadInput {
        std::string opStation;
        std::string fundAccount;
        std::string password;
    };
    // branchNo is 0 unless the caller passes one.
    static RequestFieldList Head(const ICommHost& host, int functionId, const HeadInput& input,
                                 std::int32_t branchNo = 0);
    static HeadInput HeadOf(const PluginUserInfo& info);
    // For PluginUserInfo the plain overload above is chosen, because on an equal match a
    // non-template beats a template.
    template <typename Record> static HeadInput HeadOf(const Record& record);
    static RequestField CheckField(const ICommHost& host, int width = 256);
    // Both public password changes take the same arguments, so the kind of password has to be
    // passed separately.
    static void PackChangePassword(TBizPacker& packer, const ICommHost& host,
                                   const PasswordChangeInput& input, const char* passwordType);
    // checkWidth has no default, unlike the width of CheckField, so each caller must state it.
    static void PackHeadOnly(TBizPacker& packer, const ICommHost& host, int functionId,
                             const HeadInput& input, int checkWidth);
};
