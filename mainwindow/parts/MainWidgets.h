#pragma once

class ILevelPriceFrame;
class MainMenus;
class OrderPanel;
class QCheckBox;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;
class StatusLine;
class StatusSounds;
class TradeQueryPages;

// The widgets of the main window that are built after its parts: the window owns the
// holder, hands it to the parts as they are built and fills it in as it lays itself out.
// Each is null until then; the window owns the widgets themselves.
struct MainWidgets {
    // The order panel (`pnlEntrustOrder`), its place at the right (`pnlEntrust`), the strip
    // above the trade pages it moves to in the horizontal style (`pnlEntrustHorizontal`),
    // and the area below the quotes that holds them and the pages (`pnlTrade`).
    OrderPanel* orderPanel = nullptr;
    QWidget* orderSide = nullptr;
    QWidget* orderStrip = nullptr;
    QWidget* tradeArea = nullptr;
    TradeQueryPages* tradePages = nullptr; // `pgcTrade`
    QTabWidget* pricePages = nullptr;      // `pgcPrice`, the quote pages' tabs
    // The five-level panel (`pnlLevelPrice`), the box that folds it (`chkShowLevelPrice`)
    // and the five-level frame in it, which the window may be built without.
    QWidget* levelPanel = nullptr;
    QCheckBox* levelBox = nullptr;
    ILevelPriceFrame* levelFrame = nullptr;
    MainMenus* menus = nullptr;
    // The status line with its order-event sounds, the icons of the trade link (`imgNet`)
    // and the push link (`imgInfoNet`) in it, and their pop-up of the login sites
    // (`pmConnect`).
    StatusLine* status = nullptr;
    StatusSounds* sounds = nullptr;
    QLabel* tradeLinkIcon = nullptr;
    QLabel* pushLinkIcon = nullptr;
    QMenu* connectPopup = nullptr;
};
