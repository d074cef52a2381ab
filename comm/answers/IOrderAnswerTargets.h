#pragma once

class IContractAnswerTarget;
class IOrderEntryTarget;
class IOrderHintTarget;
class IOrderRefreshQueries;

// The receivers of the order answers in the main window, one per role; null while there
// is none.
class IOrderAnswerTargets {
public:
    virtual ~IOrderAnswerTargets() = default;

    virtual IContractAnswerTarget* ContractAnswerTarget() { return nullptr; }
    virtual IOrderEntryTarget* OrderEntryTarget() { return nullptr; }
    virtual IOrderHintTarget* OrderHintTarget() { return nullptr; }
    virtual IOrderRefreshQueries* OrderRefreshQueries() { return nullptr; }
};
