#pragma once

#include <memory>

#include "ITradeCard.h"

class IMessageLines;
class IOutsidePluginManager;
class MainOrderRoad;
class ModuleLibrary;
class OutsideLibraryHost;
class EntrustPlugins;
class PositionOperations;
class QWidget;
class TradeCardManager;
class TradeLinkSupervisor;
struct MainWidgets;
struct THqData;

// The trade card: owns the card library's manager and carries out the card's actions
// on the window's order entry and order road.
class MainTradeCard final : public ITradeCard {
public:
    // `libraries` owns the card and takes its quote texts for the library pages; the card's
    // orders go the order road while the supervisor's trade link is up.
    MainTradeCard(QWidget& window, const MainWidgets& widgets, IMessageLines& lines,
                  OutsideLibraryHost& libraries, TradeLinkSupervisor& links, MainOrderRoad& orders,
                  EntrustPlugins& plugins, PositionOperations& positions);
    ~MainTradeCard() override;

    // The manager the window's parts made (none without the library).
    void Attach(std::unique_ptr<IOutsidePluginManager> manager);
    // Bound after login, last of the outside libraries; unbound at program end.
    void Load();
    void Unbind();
    // Null without the library.
    ModuleLibrary* Library() const;
    // A quote the quote worker handled.
    void ForwardQuote(const THqData& record);
    // The trade link is up again.
    void TradeLinkUp();

    bool TradeCardBound() const override;
    void AddToTradeCard(const QString& code) override;
    void TradeCardAction(int action, const QString& card) override;

private:
    void FillOrderFromCard(const QString& card);
    bool SendCardOrder(const QString& card);
    void CloseByCard(const QString& card);

    QWidget& window_;
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    OutsideLibraryHost& libraries_;
    TradeLinkSupervisor& links_;
    MainOrderRoad& orders_;
    EntrustPlugins& plugins_;
    PositionOperations& positions_;
    // Unbound at program end but kept until the links are gone: the kit's thread
    // forwards quotes and answers to it.
    std::unique_ptr<IOutsidePluginManager> manager_;
    TradeCardManager* card_ = nullptr;
};
