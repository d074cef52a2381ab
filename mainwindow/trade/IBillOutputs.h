#pragma once

class QString;

// Where the settlement bill page sends its bill beyond itself: the recent-bill window,
// the printer and the monitoring centre's site.
class IBillOutputs {
public:
    virtual ~IBillOutputs() = default;
    virtual void printBill(const QString& billFile) = 0;
    virtual void OpenCfmmcBill(bool manual) = 0;
    // The recent-bill window with the file.
    virtual void ShowRecentBill(const QString& billFile) = 0;
};
