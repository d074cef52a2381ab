#pragma once

// The texts of the main window's operator record that the links, the packing
// routines and the answer handlers read or write.
enum class OperatorField {
    BranchNo,
    FundAccount,
    ClientName,
    SiteStation,  // station text the login site returned
    LocalStation, // the adapter address, twelve hexadecimal digits
    TradeServer,
    PushServer,
    TradeSafeLevel,
    TradeCommPwd,
    TradeCertFile,
    TradeCertPwd,
    PushSafeLevel,
    PushCommPwd,
    PushCertFile,
    PushCertPwd,
    PushLoginName,
    TabConfirmFlag,
    InitDate,
    LastDate,
    RiskInfo,
    SystemNotice,
    IdentityText,
    LastLoginAddress,
    LastLoginDate,
    LastLoginTime,
    CompanyId,
    KeyId,
    CfmmcPasswd,
    FetchBalance,
    BkLowerLimitOut,
    CertKeyPassword,
};

// The flags of the operator record and of the main window that the login answer sets.
enum class OperatorFlag {
    BankTransferRight,
    QuoteRight,
    CertificateRequired,
    AgentRight,
    GeneralEntrustRight,
    UnifiedAuthRight,
    BatchOrderRight,
    ConditionClientRight,
    ServerConditionRight,
    OpenWithoutBillRight,
    BillConfirmRequired,
};
