#pragma once

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;
class StringGrid;
class TFrameLevelPrice;

// The agent window's controls that its pages reach, named as the window names them. The
// window holds them (it derives from this) and builds them before any page; each page is
// handed them with its roles.
struct AgentWindowControls {
    // The position operations under the query page's position grid.
    QPushButton* btnQuickDrop = nullptr;
    QPushButton* btnDropOpen = nullptr;
    QPushButton* btnQuickDropOpen = nullptr;
    QPushButton* btnLockHold = nullptr;

    // The shared popup menu and its items.
    QMenu* pmLinkEntrust = nullptr;
    QAction* mniNWithDraw = nullptr;
    QAction* mniNCancelModi = nullptr;
    QAction* mniQuickDrop = nullptr;
    QAction* mniQuickDropOpen = nullptr;
    QAction* mniDropOpen = nullptr;
    QAction* mniLockHold = nullptr;
    QAction* mniPreMody = nullptr;
    QAction* mniNEntrust = nullptr;
    QAction* mniNQuery = nullptr;
    QAction* mniNF5Fresh = nullptr;
    QAction* N1 = nullptr;
    QAction* mniNClearEntrustData = nullptr;
    QAction* mniNGridStyle = nullptr;
    QAction* mniNExportData = nullptr;

    // The grids of the entrust and query pages.
    StringGrid* AdvGridEntrust = nullptr;
    StringGrid* AdvGridEntrustDetail = nullptr;
    StringGrid* AdvGridQryEntrust = nullptr;
    StringGrid* AdvGridQueryBusin = nullptr;
    StringGrid* AdvGridQueryFund = nullptr;
    StringGrid* AdvGridQueryHold = nullptr;
    StringGrid* AdvGridQueryWater = nullptr;
    QWidget* pnlEntrustDetail = nullptr;
    QLabel* lblDetailcount = nullptr;

    // The row under the detail grid; the batch label takes its place after its caption.
    QHBoxLayout* detailTotals = nullptr;
    QLabel* lblcount = nullptr;
    QLabel* lblEntrustHand = nullptr;
    QLabel* lblBusinessHand = nullptr;
    QLabel* lblTotalBusin = nullptr;
    QLabel* lblZZBusin = nullptr;
    QLabel* lblDLBusin = nullptr;
    QLabel* lblSHBusin = nullptr;
    QLabel* lblZJBusin = nullptr;

    // The order panel's controls that the settings reach.
    QComboBox* cbbEntrustCode = nullptr;
    QComboBox* cbbEntrustKP = nullptr;
    QPushButton* btnPreEntrust = nullptr;
    QCheckBox* chkShowDetail = nullptr;

    // Pages and controls.
    QTabWidget* pgczx = nullptr;
    QWidget* tsCheckID = nullptr;
    QWidget* tsEntrust = nullptr;
    QWidget* tsQuery = nullptr;
    QWidget* tsPreEntrust = nullptr;
    QWidget* tsConfig = nullptr;
    QTabWidget* pgcQuery = nullptr;
    QLineEdit* edtCheckID = nullptr;
    QLineEdit* edtCheckPass = nullptr;
    QPushButton* btnCheck = nullptr;
    QPushButton* btnSkipCheck = nullptr;
    QPushButton* btnGetInfoByManual = nullptr;
    QPlainTextEdit* mmoLog = nullptr;
    QGroupBox* grpCombineAllList = nullptr;
    QCheckBox* chkShowEntrustDetail = nullptr;
    QWidget* pnlCombine = nullptr;
    QWidget* pnlEntrust = nullptr;
    QWidget* pnlLevelPrice = nullptr;
    QCheckBox* chkShowLevelPrice = nullptr;
    TFrameLevelPrice* FrameLevelPrice = nullptr;
    QTimer* tmrSys = nullptr;
    QTimer* tmrCheck = nullptr;
    QTimer* tmrSystem = nullptr;
};
