#pragma once

class QString;
struct PluginUserInfo;
struct TDLLInitParam;
struct TROperator;

// The records and lists of the main window that the outside libraries read in place
// while they are bound.
class IOutsideRecords {
public:
    virtual ~IOutsideRecords() = default;

    virtual TROperator* OperatorRecord() = 0;
    virtual PluginUserInfo* UserInfo() = 0;
    virtual const void* ContractListVariable() = 0;
    virtual const void* TradingCodeListVariable() = 0;
    virtual const void* ShortcutListVariable() = 0;
    virtual const void* QuickModeListVariable() = 0;
    // `op_entrust_way`.
    virtual QString EntrustWay() const = 0;
    // The settings block every LoadDLLModule receives; the 17 entrust-status colours
    // (int32 BGR); the variable holding the hedge box `chkHedge`.
    virtual TDLLInitParam* InitParam() = 0;
    virtual const void* StatusColoursAddress() = 0;
    virtual const void* HedgeBoxVariable() = 0;
};
