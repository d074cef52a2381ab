/*
 * Reads the main window's place, size and display flags from the trade ini into a plain value, and
 * turns that value into screen rectangles. load fills the value that placement and miniPlacement
 * work on; the saving side is static and takes a separate Saved, so writing leaves a loaded layout
 * unchanged. Throughout, the X keys hold the distance from the top and the Y keys the distance
 * from the left, and reading and writing must keep to that together.
 */
#include "WindowLayout.h"

#include "IniFile.h"
#include "TradeIniFile.h"

namespace {
const QString kPosition = QStringLiteral("Position");
const QString kFormSize = QStringLiteral("FormSize");
const QString kWindowParam = QStringLiteral("Param");
const QString kAlphaBlend = QStringLiteral("AlphaBlend");
} // namespace

WindowLayout WindowLayout::load(const TradeIniFile& tradeIni) {
    // Has to come before the reads below, which open the same ini.
    tradeIni.CreateTradeIni();
    const IniFile ini(tradeIni.path());
    WindowLayout layout;
    layout.MainX = ini.readInteger(kPosition, QStringLiteral("MainX"), 0);
    layout.MainY = ini.readInteger(kPosition, QStringLiteral("MainY"), 0);
    layout.MiniX = ini.readInteger(kPosition, QStringLiteral("MiniX"), 0);
    layout.MiniY = ini.readInteger(kPosition, QStringLiteral("MiniY"), 0);
    layout.PriceH = ini.readInteger(kFormSize, QStringLiteral("PriceH"), 180);
    layout.Height = ini.readInteger(kFormSize, QStringLiteral("Height"), 600);
    layout.Width = ini.readInteger(kFormSize, QStringLiteral("Width"), 800);
    layout.MaxWindow = ini.readBool(kFormSize, QStringLiteral("MaxWindow"), false);
    layout.ShowPrice = ini.readBool(kWindowParam, QStringLiteral("ShowPrice"), true);
    return layout;
}

QRect WindowLayout::placement(const QSize& screen, const QSize& current) const {
    // One non-zero coordinate is enough to count as stored: MainX 0 with MainY 200 puts the window
    // at left 200, top 0.
    if (MainX != 0 || MainY != 0)
        return QRect(MainY, MainX, Width, Height);
    // The corner comes from the current size and the extent from the stored one: a 1920 x 1080
    // screen and a current size of 1000 x 700 give the corner 460, 190.
    return QRect((screen.width() - current.width()) / 2, (screen.height() - current.height()) / 2,
                 Width, Height);
}

QPoint WindowLayout::miniPlacement(const QSize& screen, const QSize& window) const {
    const bool unset = MiniX == 0 && MiniY == 0;
    // MiniY is the left, so it is measured against the width. On a 1920 x 1080 screen a MiniY of
    // 2500, left over from a wider desktop, centres the window.
    if (unset || MiniY > screen.width() || MiniX > screen.height())
        return QPoint((screen.width() - window.width()) / 2,
                      (screen.height() - window.height()) / 2);
    return QPoint(MiniY, MiniX);
}

void WindowLayout::save(const TradeIniFile& tradeIni, const Saved& saved) {
    tradeIni.WriteTradeIniBool(kFormSize, QStringLiteral("MaxWindow"), saved.maximised);
    // The place of a maximised window is left out, so the one written by saveMaximised stays in
    // the ini.
    if (!saved.maximised)
        savePlace(tradeIni, saved);
    tradeIni.WriteTradeIniInt(kWindowParam, QStringLiteral("MainMenuW"), saved.mainMenuWidth);
    tradeIni.WriteTradeIniBool(kWindowParam, QStringLiteral("ShowLevelPrice"),
                               saved.showLevelPrice);
    tradeIni.WriteTradeIniInt(kAlphaBlend, QStringLiteral("AlphaBlend"), saved.alphaBlend ? 1 : 0);
    tradeIni.WriteTradeIniInt(kAlphaBlend, QStringLiteral("AlphaBlendValue"),
                              saved.alphaBlendValue);
}

void WindowLayout::saveMaximised(const TradeIniFile& tradeIni, const Saved& saved) {
    // Written as true whatever saved.maximised says; beyond this only the place and size of Saved
    // are used.
    tradeIni.WriteTradeIniBool(kFormSize, QStringLiteral("MaxWindow"), true);
    savePlace(tradeIni, saved);
}

// Top goes under MainX and left under MainY, the way placement reads them back.
void WindowLayout::savePlace(const TradeIniFile& tradeIni, const Saved& saved) {
    tradeIni.WriteTradeIniInt(kPosition, QStringLiteral("MainX"), saved.top);
    tradeIni.WriteTradeIniInt(kPosition, QStringLiteral("MainY"), saved.left);
    tradeIni.WriteTradeIniInt(kFormSize, QStringLiteral("Height"), saved.height);
    tradeIni.WriteTradeIniInt(kFormSize, QStringLiteral("Width"), saved.width);
    tradeIni.WriteTradeIniInt(kFormSize, QStringLiteral("PriceH"), saved.priceHeight);
}
