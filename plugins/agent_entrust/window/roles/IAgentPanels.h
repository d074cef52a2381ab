#pragma once

class QWidget;
struct AgentEntryFill;

// Where the window's order panel and popup menu are, for the entrust page's cancels and
// fills. The window implements it.
class IAgentPanels {
public:
    // Puts an order into the entry, the price link off meanwhile.
    virtual void FillOrderEntry(const AgentEntryFill& fill) = 0;
    // The order panel in its own place (not docked into the host's mini window).
    virtual bool EntryPanelInOwnPlace() const = 0;
    // The widget the popup menu last opened over; null when it never did.
    virtual QWidget* PopupComponent() const = 0;

protected:
    ~IAgentPanels() = default;
};
