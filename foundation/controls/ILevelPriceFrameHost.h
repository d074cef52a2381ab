#pragma once

class TFrameLevelPrice;

// Whoever embeds the five-level frame: the main window binds the click, the agent
// window the double click. Rows are the frame's own (0 to 4 asks, 5 to 9 bids,
// 10 last price, 11 opening, 12 previous settlement).
class ILevelPriceFrameHost {
public:
    virtual ~ILevelPriceFrameHost() = default;
    virtual void LevelPriceCellClicked(TFrameLevelPrice& frame, int row) = 0;
    virtual void LevelPriceCellDblClicked(TFrameLevelPrice& frame, int row) {
        (void)frame;
        (void)row;
    }
};
