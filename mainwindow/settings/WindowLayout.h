#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class TradeIniFile;

// The main window's position and size in MyTrade.ini, read after login and
// saved at exit.
class WindowLayout {
public:
    int MainX = 0; // [Position]: the window's top
    int MainY = 0; // [Position]: the window's left
    int MiniX = 0;
    int MiniY = 0;
    int PriceH = 180; // [FormSize]: quote panel height
    int Height = 600;
    int Width = 800;
    bool MaxWindow = false;
    bool ShowPrice = true; // [Param]

    static WindowLayout load(const TradeIniFile& tradeIni);

    // The quote panel shows only with the quote right, then as ShowPrice says.
    bool quotePanelShown(bool quoteRight) const { return quoteRight && ShowPrice; }
    // The stored place, or centred on the screen when both MainX and MainY are 0.
    QRect placement(const QSize& screen, const QSize& current) const;
    // The mini order window's top-left: MiniY as its left, MiniX as its top; centred when
    // both are 0 or the place lies beyond the screen's right or bottom edge.
    QPoint miniPlacement(const QSize& screen, const QSize& window) const;

    // What the window hands over at exit.
    struct Saved {
        bool maximised = false;
        int top = 0;
        int left = 0;
        int height = 0;
        int width = 0;
        int priceHeight = 0;
        int mainMenuWidth = 0;
        bool showLevelPrice = false;
        bool alphaBlend = false;
        int alphaBlendValue = 0;
    };
    // The window part of the layout saver: position and size only when the
    // window is not maximised.
    static void save(const TradeIniFile& tradeIni, const Saved& saved);
    // At the moment of maximising: the flag and the place the window leaves, so that a
    // window that ends maximised comes back to its own size when restored.
    static void saveMaximised(const TradeIniFile& tradeIni, const Saved& saved);

private:
    static void savePlace(const TradeIniFile& tradeIni, const Saved& saved);
};
