/*
 * Forwards construction, initialisation and the best bid and ask to the shared five-level frame,
 * so that callers holding only the interface reach the same widget.
 */
#include "MainLevelPriceFrame.h"

MainLevelPriceFrame::MainLevelPriceFrame(QWidget* parent) : TFrameLevelPrice(parent) {}

void MainLevelPriceFrame::Initialize() {
    TFrameLevelPrice::Initialize();
}

void MainLevelPriceFrame::ShowLevelOnePrices(const QString& code, const QString& askPrice,
                                             const QString& askVolume, const QString& bidPrice,
                                             const QString& bidVolume) {
    ShowBestQuotes(code, askPrice, bidVolume, bidPrice, askVolume);
}
