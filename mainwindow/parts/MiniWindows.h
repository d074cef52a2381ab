#pragma once

#include <functional>

#include <QPointer>

class AccountSession;
class EntrustPlugins;
class IHostWindow;
class IOrderPanelWindow;
class MainOrderRoad;
class QWidget;
class TfrmCombineMini;
class TfrmMiniEntrust;
struct MainWidgets;

// "迷你委托": the mini order window, or the mini agent window while the agent window is
// loaded. Either stands in for the main window: the entry goes over to it, the main window
// hides and has no menu keys until the mini window closes and hands the entry back.
class MiniWindows {
public:
    // `window` is the main window they stand in for and their parent; `host` what they
    // use of it, `panelWindow` its half of the order panel's host. `entryBack` lays the
    // order panel out again and gives the order entry the keys once the mini order window
    // gave the entry back and the main window shows again.
    MiniWindows(QWidget& window, IHostWindow& host, IOrderPanelWindow& panelWindow,
                const MainWidgets& widgets, const AccountSession& session, MainOrderRoad& orders,
                EntrustPlugins& plugins, std::function<void()> entryBack)
        : window_(window), host_(host), panelWindow_(panelWindow), widgets_(widgets),
          session_(session), orders_(orders), plugins_(plugins), entryBack_(std::move(entryBack)) {}
    MiniWindows(const MiniWindows&) = delete;
    MiniWindows& operator=(const MiniWindows&) = delete;

    void mniMiniEntrustClick();
    void ShowAgentMiniWindow();
    // Each while it exists, else null.
    TfrmMiniEntrust* MiniEntrust() const;
    QWidget* MiniEntrustWindow() const;
    QWidget* MiniAgentWindow() const;
    // The mini order window while it shows.
    TfrmMiniEntrust* ShowingMiniEntrust() const;
    // The mini order window exists and its market-order button is disabled.
    bool MiniMarketOrderBusy() const;

private:
    QWidget& window_;
    IHostWindow& host_;
    IOrderPanelWindow& panelWindow_;
    const MainWidgets& widgets_;
    const AccountSession& session_;
    MainOrderRoad& orders_;
    EntrustPlugins& plugins_;
    std::function<void()> entryBack_;
    QPointer<TfrmMiniEntrust> miniEntrust_;
    QPointer<TfrmCombineMini> agentMini_;
};
