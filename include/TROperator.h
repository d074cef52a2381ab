#pragma once

#include <cstddef>
#include <cstdint>

class QString;

// A text of the operator record: a reference to a text object of the host,
// which the plug-ins read in place and never free. Null reads as empty.
using TROperatorText = const QString*;

// The logged-in operator's texts, rights and preferences, kept by the main
// window and handed to the plug-ins (a copy inside TDLLInitParam, the record
// itself to the condition-order libraries). Packed, fields in the system's
// order. Its 47 text references are pointers of 8 bytes here where the system
// had 4, so the record grew from 315 to 503 bytes; every other field keeps its
// width. Reserved stretches stay zero. Bytes are 0/1 unless stated.
#pragma pack(push, 1)
struct TROperator {
    TROperatorText branch_no;          // 0 (32-bit layout: 0)
    TROperatorText fund_account;       // 8 (32-bit layout: 4)
    TROperatorText client_name;        // 16 (32-bit layout: 8)
    std::uint8_t CertRequired;         // 24 (32-bit layout: 12), client right "M"
    TROperatorText Reserved13;         // 25 (32-bit layout: 13)
    TROperatorText CertKeyPassword;    // 33 (32-bit layout: 17), certificate key password
    TROperatorText SiteStation;        // 41 (32-bit layout: 21), login-site field 2
    TROperatorText LocalStation;       // 49 (32-bit layout: 25), adapter address
    TROperatorText TradeServerAddress; // 57 (32-bit layout: 29)
    std::int16_t TradeServerPort;      // 65 (32-bit layout: 33)
    TROperatorText Reserved35;         // 67 (32-bit layout: 35)
    TROperatorText Reserved39;         // 75 (32-bit layout: 39)
    TROperatorText PushServerAddress;  // 83 (32-bit layout: 43)
    std::int16_t PushServerPort;       // 91 (32-bit layout: 47)
    TROperatorText Reserved49;         // 93 (32-bit layout: 49)
    TROperatorText Reserved53;         // 101 (32-bit layout: 53)
    TROperatorText TradeSafeLevel;     // 109 (32-bit layout: 57)
    TROperatorText TradeCommPwd;       // 117 (32-bit layout: 61)
    TROperatorText TradeCertFile;      // 125 (32-bit layout: 65)
    TROperatorText TradeCertPwd;       // 133 (32-bit layout: 69)
    TROperatorText PushSafeLevel;      // 141 (32-bit layout: 73)
    TROperatorText PushCommPwd;        // 149 (32-bit layout: 77)
    TROperatorText PushCertFile;       // 157 (32-bit layout: 81)
    TROperatorText PushCertPwd;        // 165 (32-bit layout: 85)
    std::uint8_t Reserved89;           // 173 (32-bit layout: 89)
    TROperatorText PushLoginName;      // 174 (32-bit layout: 90)
    std::uint8_t CreatedMark;     // 182 (32-bit layout: 94), 1 from window creation, read by nobody
    TROperatorText Caption;       // 183 (32-bit layout: 95), Client.ini [Param] Caption
    TROperatorText SystemNotice;  // 191 (32-bit layout: 99), '^' stands for a line break
    TROperatorText IdentityText;  // 199 (32-bit layout: 103), reserved identity information
    TROperatorText MoveHint;      // 207 (32-bit layout: 107)
    std::uint8_t CfmmcAutoLogin;  // 215 (32-bit layout: 111)
    std::uint8_t Reserved112[21]; // 216 (32-bit layout: 112)
    std::uint8_t DopOpenNeedConfirm;            // 237 (32-bit layout: 133)
    std::uint8_t QuickDropOpenNeedConfirm;      // 238 (32-bit layout: 134)
    std::uint8_t WithDrawAllType;               // 239 (32-bit layout: 135), 0 to 3
    std::uint8_t Reserved136[4];                // 240 (32-bit layout: 136)
    std::uint8_t OpenDropTodayAndHis;           // 244 (32-bit layout: 140)
    std::uint8_t AutoJumpToQuery;               // 245 (32-bit layout: 141)
    std::int32_t DropOpenType;                  // 246 (32-bit layout: 142)
    std::uint8_t MiniToTray;                    // 250 (32-bit layout: 146)
    std::uint8_t ShowNameOnTask;                // 251 (32-bit layout: 147)
    std::uint8_t UsePreEntrust;                 // 252 (32-bit layout: 148)
    std::uint8_t QuickDropNeedConfirm;          // 253 (32-bit layout: 149)
    std::uint8_t ShowErrorMsg;                  // 254 (32-bit layout: 150)
    std::uint8_t UseHexlune;                    // 255 (32-bit layout: 151)
    std::uint8_t UseQuickMode;                  // 256 (32-bit layout: 152)
    std::uint8_t DonotClearLastEntrustData;     // 257 (32-bit layout: 153)
    std::uint8_t DlClickWithDrawShowMessageBox; // 258 (32-bit layout: 154)
    std::uint8_t UsePriceLink;                  // 259 (32-bit layout: 155)
    std::uint8_t ConfirmEntrust;                // 260 (32-bit layout: 156)
    TROperatorText fetch_balance;               // 261 (32-bit layout: 157)
    TROperatorText bk_lower_limit_out;          // 269 (32-bit layout: 161)
    std::uint8_t HorizontalEntrustPanel; // 277 (32-bit layout: 165), [EntrustOrder] Style = 0
    std::uint8_t UseSoundHint;           // 278 (32-bit layout: 166)
    std::int32_t SoundTimes;             // 279 (32-bit layout: 167)
    std::uint8_t UPDOWNTAB;              // 283 (32-bit layout: 171)
    std::uint8_t LEFTRIGHTTAB;           // 284 (32-bit layout: 172)
    std::uint8_t UseAutoLock;            // 285 (32-bit layout: 173)
    std::int32_t
        AutoLockSeconds;      // 286 (32-bit layout: 174), AutoLockTime minutes x 60, at least 60
    std::uint8_t Reserved178; // 290 (32-bit layout: 178)
    std::uint8_t ShfeMOrderToHLPrice; // 291 (32-bit layout: 179)
    TROperatorText Reserved180;       // 292 (32-bit layout: 180)
    TROperatorText Reserved184;       // 300 (32-bit layout: 184)
    TROperatorText company_id;        // 308 (32-bit layout: 188)
    TROperatorText key_id;            // 316 (32-bit layout: 192)
    TROperatorText CfmmcPassword;     // 324 (32-bit layout: 196), monitoring-centre password
    std::uint8_t Reserved200[16];     // 332 (32-bit layout: 200)
    std::uint8_t QuoteRight;          // 348 (32-bit layout: 216), client right "8"
    std::uint8_t BankTransferRight;   // 349 (32-bit layout: 217), client right "7"
    TROperatorText tabconfirm_flag;   // 350 (32-bit layout: 218), "1" bill not confirmed yet
    std::int32_t MonthBillQueryType;  // 358 (32-bit layout: 222), 2 when [MonthBill] QueryType is 1
    TROperatorText last_date;         // 362 (32-bit layout: 226)
    TROperatorText init_date;         // 370 (32-bit layout: 230), trading date
    TROperatorText LastLoginAddress;  // 378 (32-bit layout: 234)
    TROperatorText Reserved238;       // 386 (32-bit layout: 238)
    TROperatorText Reserved242;       // 394 (32-bit layout: 242)
    TROperatorText LastLoginDate;     // 402 (32-bit layout: 246)
    TROperatorText LastLoginTime;     // 410 (32-bit layout: 250)
    TROperatorText ServerVersion;     // 418 (32-bit layout: 254)
    TROperatorText UpdateMode;        // 426 (32-bit layout: 258), first ';' sub-field
    std::uint8_t BookingEnabled;      // 434 (32-bit layout: 262)
    std::uint8_t HistoryQueryEnabled; // 435 (32-bit layout: 263)
    std::uint8_t AgentRight;          // 436 (32-bit layout: 264), client right "1"
    std::uint8_t GeneralEntrustRight; // 437 (32-bit layout: 265), client right "5"
    std::uint8_t ReversePositionEnabled; // 438 (32-bit layout: 266)
    std::uint8_t UnifiedAuthEnabled;     // 439 (32-bit layout: 267)
    std::uint8_t RiskRatioInverted;      // 440 (32-bit layout: 268)
    std::uint8_t StayOnTop;              // 441 (32-bit layout: 269)
    TROperatorText ComponentVersions;    // 442 (32-bit layout: 270), login-site field 20
    std::uint8_t SHFirstCloseToday;      // 450 (32-bit layout: 274)
    std::uint8_t AutoFillClosing;        // 451 (32-bit layout: 275)
    TROperatorText RiskNoticeS;          // 452 (32-bit layout: 276)
    TROperatorText RiskNoticeT;          // 460 (32-bit layout: 280)
    TROperatorText risk_info;            // 468 (32-bit layout: 284)
    std::uint8_t MarketOrder;            // 476 (32-bit layout: 288)
    std::uint8_t OpenWithoutBillRight;   // 477 (32-bit layout: 289), client right "-"
    std::uint8_t SimpleEntrustPanel;     // 478 (32-bit layout: 290)
    std::int32_t FundHold; // 479 (32-bit layout: 291), 0 own page, 1 below positions, other above
    std::uint8_t UnifiedAuthRight;        // 483 (32-bit layout: 295), client right "R"
    std::uint8_t BatchOrderRight;         // 484 (32-bit layout: 296), client right "6"
    std::uint8_t ClientConditionRight;    // 485 (32-bit layout: 297), client right "3"
    std::uint8_t ServerConditionRight;    // 486 (32-bit layout: 298), client right "4"
    std::uint8_t AgentClientSetupEnabled; // 487 (32-bit layout: 299)
    std::uint8_t WithdrawOnlyPrice;       // 488 (32-bit layout: 300)
    std::uint8_t DbFastClose;             // 489 (32-bit layout: 301)
    std::uint8_t AutoToStable;            // 490 (32-bit layout: 302)
    std::int32_t NormalDefaultKp;         // 491 (32-bit layout: 303)
    std::uint8_t FastLockHold;            // 495 (32-bit layout: 307)
    std::uint8_t AutoCommToNormal;        // 496 (32-bit layout: 308)
    std::uint8_t HideBuySalePrice;        // 497 (32-bit layout: 309)
    std::uint8_t UseCancel;               // 498 (32-bit layout: 310)
    std::uint8_t FillEntrust;             // 499 (32-bit layout: 311)
    std::uint8_t FollowAsLastPrice;       // 500 (32-bit layout: 312)
    std::uint8_t LoginSiteFlag24;         // 501 (32-bit layout: 313)
    std::uint8_t EnableExchCode;          // 502 (32-bit layout: 314)
};
#pragma pack(pop)

static_assert(sizeof(TROperator) == 503);
static_assert(offsetof(TROperator, branch_no) == 0);
static_assert(offsetof(TROperator, fund_account) == 8);
static_assert(offsetof(TROperator, client_name) == 16);
static_assert(offsetof(TROperator, CertRequired) == 24);
static_assert(offsetof(TROperator, Reserved13) == 25);
static_assert(offsetof(TROperator, CertKeyPassword) == 33);
static_assert(offsetof(TROperator, SiteStation) == 41);
static_assert(offsetof(TROperator, LocalStation) == 49);
static_assert(offsetof(TROperator, TradeServerAddress) == 57);
static_assert(offsetof(TROperator, TradeServerPort) == 65);
static_assert(offsetof(TROperator, Reserved35) == 67);
static_assert(offsetof(TROperator, Reserved39) == 75);
static_assert(offsetof(TROperator, PushServerAddress) == 83);
static_assert(offsetof(TROperator, PushServerPort) == 91);
static_assert(offsetof(TROperator, Reserved49) == 93);
static_assert(offsetof(TROperator, Reserved53) == 101);
static_assert(offsetof(TROperator, TradeSafeLevel) == 109);
static_assert(offsetof(TROperator, TradeCommPwd) == 117);
static_assert(offsetof(TROperator, TradeCertFile) == 125);
static_assert(offsetof(TROperator, TradeCertPwd) == 133);
static_assert(offsetof(TROperator, PushSafeLevel) == 141);
static_assert(offsetof(TROperator, PushCommPwd) == 149);
static_assert(offsetof(TROperator, PushCertFile) == 157);
static_assert(offsetof(TROperator, PushCertPwd) == 165);
static_assert(offsetof(TROperator, Reserved89) == 173);
static_assert(offsetof(TROperator, PushLoginName) == 174);
static_assert(offsetof(TROperator, CreatedMark) == 182);
static_assert(offsetof(TROperator, Caption) == 183);
static_assert(offsetof(TROperator, SystemNotice) == 191);
static_assert(offsetof(TROperator, IdentityText) == 199);
static_assert(offsetof(TROperator, MoveHint) == 207);
static_assert(offsetof(TROperator, CfmmcAutoLogin) == 215);
static_assert(offsetof(TROperator, Reserved112) == 216);
static_assert(offsetof(TROperator, DopOpenNeedConfirm) == 237);
static_assert(offsetof(TROperator, QuickDropOpenNeedConfirm) == 238);
static_assert(offsetof(TROperator, WithDrawAllType) == 239);
static_assert(offsetof(TROperator, Reserved136) == 240);
static_assert(offsetof(TROperator, OpenDropTodayAndHis) == 244);
static_assert(offsetof(TROperator, AutoJumpToQuery) == 245);
static_assert(offsetof(TROperator, DropOpenType) == 246);
static_assert(offsetof(TROperator, MiniToTray) == 250);
static_assert(offsetof(TROperator, ShowNameOnTask) == 251);
static_assert(offsetof(TROperator, UsePreEntrust) == 252);
static_assert(offsetof(TROperator, QuickDropNeedConfirm) == 253);
static_assert(offsetof(TROperator, ShowErrorMsg) == 254);
static_assert(offsetof(TROperator, UseHexlune) == 255);
static_assert(offsetof(TROperator, UseQuickMode) == 256);
static_assert(offsetof(TROperator, DonotClearLastEntrustData) == 257);
static_assert(offsetof(TROperator, DlClickWithDrawShowMessageBox) == 258);
static_assert(offsetof(TROperator, UsePriceLink) == 259);
static_assert(offsetof(TROperator, ConfirmEntrust) == 260);
static_assert(offsetof(TROperator, fetch_balance) == 261);
static_assert(offsetof(TROperator, bk_lower_limit_out) == 269);
static_assert(offsetof(TROperator, HorizontalEntrustPanel) == 277);
static_assert(offsetof(TROperator, UseSoundHint) == 278);
static_assert(offsetof(TROperator, SoundTimes) == 279);
static_assert(offsetof(TROperator, UPDOWNTAB) == 283);
static_assert(offsetof(TROperator, LEFTRIGHTTAB) == 284);
static_assert(offsetof(TROperator, UseAutoLock) == 285);
static_assert(offsetof(TROperator, AutoLockSeconds) == 286);
static_assert(offsetof(TROperator, Reserved178) == 290);
static_assert(offsetof(TROperator, ShfeMOrderToHLPrice) == 291);
static_assert(offsetof(TROperator, Reserved180) == 292);
static_assert(offsetof(TROperator, Reserved184) == 300);
static_assert(offsetof(TROperator, company_id) == 308);
static_assert(offsetof(TROperator, key_id) == 316);
static_assert(offsetof(TROperator, CfmmcPassword) == 324);
static_assert(offsetof(TROperator, Reserved200) == 332);
static_assert(offsetof(TROperator, QuoteRight) == 348);
static_assert(offsetof(TROperator, BankTransferRight) == 349);
static_assert(offsetof(TROperator, tabconfirm_flag) == 350);
static_assert(offsetof(TROperator, MonthBillQueryType) == 358);
static_assert(offsetof(TROperator, last_date) == 362);
static_assert(offsetof(TROperator, init_date) == 370);
static_assert(offsetof(TROperator, LastLoginAddress) == 378);
static_assert(offsetof(TROperator, Reserved238) == 386);
static_assert(offsetof(TROperator, Reserved242) == 394);
static_assert(offsetof(TROperator, LastLoginDate) == 402);
static_assert(offsetof(TROperator, LastLoginTime) == 410);
static_assert(offsetof(TROperator, ServerVersion) == 418);
static_assert(offsetof(TROperator, UpdateMode) == 426);
static_assert(offsetof(TROperator, BookingEnabled) == 434);
static_assert(offsetof(TROperator, HistoryQueryEnabled) == 435);
static_assert(offsetof(TROperator, AgentRight) == 436);
static_assert(offsetof(TROperator, GeneralEntrustRight) == 437);
static_assert(offsetof(TROperator, ReversePositionEnabled) == 438);
static_assert(offsetof(TROperator, UnifiedAuthEnabled) == 439);
static_assert(offsetof(TROperator, RiskRatioInverted) == 440);
static_assert(offsetof(TROperator, StayOnTop) == 441);
static_assert(offsetof(TROperator, ComponentVersions) == 442);
static_assert(offsetof(TROperator, SHFirstCloseToday) == 450);
static_assert(offsetof(TROperator, AutoFillClosing) == 451);
static_assert(offsetof(TROperator, RiskNoticeS) == 452);
static_assert(offsetof(TROperator, RiskNoticeT) == 460);
static_assert(offsetof(TROperator, risk_info) == 468);
static_assert(offsetof(TROperator, MarketOrder) == 476);
static_assert(offsetof(TROperator, OpenWithoutBillRight) == 477);
static_assert(offsetof(TROperator, SimpleEntrustPanel) == 478);
static_assert(offsetof(TROperator, FundHold) == 479);
static_assert(offsetof(TROperator, UnifiedAuthRight) == 483);
static_assert(offsetof(TROperator, BatchOrderRight) == 484);
static_assert(offsetof(TROperator, ClientConditionRight) == 485);
static_assert(offsetof(TROperator, ServerConditionRight) == 486);
static_assert(offsetof(TROperator, AgentClientSetupEnabled) == 487);
static_assert(offsetof(TROperator, WithdrawOnlyPrice) == 488);
static_assert(offsetof(TROperator, DbFastClose) == 489);
static_assert(offsetof(TROperator, AutoToStable) == 490);
static_assert(offsetof(TROperator, NormalDefaultKp) == 491);
static_assert(offsetof(TROperator, FastLockHold) == 495);
static_assert(offsetof(TROperator, AutoCommToNormal) == 496);
static_assert(offsetof(TROperator, HideBuySalePrice) == 497);
static_assert(offsetof(TROperator, UseCancel) == 498);
static_assert(offsetof(TROperator, FillEntrust) == 499);
static_assert(offsetof(TROperator, FollowAsLastPrice) == 500);
static_assert(offsetof(TROperator, LoginSiteFlag24) == 501);
static_assert(offsetof(TROperator, EnableExchCode) == 502);
