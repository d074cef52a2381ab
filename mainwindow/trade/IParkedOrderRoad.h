#pragma once

class QString;
struct ArbitOrderInput;
struct OrderInput;
struct ParkedOrderRow;

// Where the parked-order page's orders go: out to the trade link, into the built-in
// order panel, or to the general entrust plug-in; none while the bill waits for its
// confirmation.
class IParkedOrderRoad {
public:
    virtual ~IParkedOrderRoad() = default;
    // The bill is unconfirmed and the client lacks the right "-".
    virtual bool BillUnconfirmed() const = 0;
    // Sends one parked order (as close-today plus close when asked); true on success.
    virtual bool SendParkedOrder(const OrderInput& order, const ArbitOrderInput& arbit,
                                 bool closeTodayAndClose) = 0;
    // Runs the parked-order modify dialog on the current row of AdvGridPreEntrust;
    // true when it closed with OK.
    virtual bool RunPreModifyDialog() = 0;
    // A single-contract parked order back into the built-in order panel, which takes
    // the row's values.
    virtual void LoadParkedIntoPanel(const ParkedOrderRow& row) = 0;
    // Opens the general entrust window when it is not loaded; true when a plug-in
    // module is loaded afterwards.
    virtual bool OpenGeneralEntrust() = 0;
    // A host command with its text to the loaded plug-in module (-2004, -2031).
    virtual void PluginCommand(int command, const QString& text) = 0;
};
