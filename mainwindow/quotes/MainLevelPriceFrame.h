/*
 * Joins the shared frame widget and the interface in one object, so a caller needs only an
 * `ILevelPriceFrame` pointer. The inline overrides add no state and hand their arguments to the
 * frame's own methods. The qualified base names matter: an unqualified `SetHost` or `SetCode`
 * would call itself without end.
 */
#pragma once

#include "ILevelPriceFrame.h"
#include "TFrameLevelPrice.h"

// The main window's five-level frame: the shared frame behind the main window's interface.
class MainLevelPriceFrame : public TFrameLevelPrice, public ILevelPriceFrame {
    Q_OBJECT
public:
    explicit MainLevelPriceFrame(QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    void Initialize() override;
    QString CurrentCode() const override { return Code(); }
    void ShowLevelOnePrices(const QString& code, const QString& askPrice, const QString& askVolume,
                            const QString& bidPrice, const QString& bidVolume) override;
    void SetHost(ILevelPriceFrameHost* host) override { TFrameLevelPrice::SetHost(host); }
    void SetCode(const QString& code) override { TFrameLevelPrice::SetCode(code); }
    // The interface takes a reference where the frame takes a pointer, so the frame gets no null
    // quote by this way.
    void ShowQuote(const THqData& quote) override { TFrameLevelPrice::ShowQuote(&quote); }
    void ShowCombinationQuote(const TArbitHqData& quote) override {
        TFrameLevelPrice::ShowCombinationQuote(&quote);
    }
    // `RowCode::Keep` is fixed here; callers of the interface cannot choose another mode.
    void LoadFromGridRow(const StringGrid& grid, int row) override {
        TFrameLevelPrice::LoadFromGridRow(grid, row, RowCode::Keep);
    }
    void ShowCheckAnswer(const QString& code, const QString& askPrice,
                         const QString& preSquarePrice, const QString& openPrice,
                         const QString& lastPrice, const QString& bidVolume,
                         const QString& bidPrice, const QString& askVolume) override {
        TFrameLevelPrice::ShowCheckAnswer(code, askPrice, preSquarePrice, openPrice, lastPrice,
                                          bidVolume, bidPrice, askVolume);
    }
};
