/*
 * Edits the trading options kept in an ini file, together with a few that belong to a sound
 * manager and to a condition-order library. One table, kKeys, drives three passes: BuildPages
 * makes a control for each key, LoadValues fills the controls, and btnOKClick writes them back in
 * table order. The constructor builds the pages once, and the first show loads the values and fits
 * the window, so SetConfigFile has to be called before that. Edits, picked colours included, stay
 * in the dialog until OK; cancelling drops them, though loading itself may already write to the
 * file.
 */
#include "TfrmEntrustConfig.h"

#include <algorithm>
#include <span>
#include <vector>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FormKeys.h"
#include "IConditionSettingsHost.h"
#include "IniFile.h"
#include "ShownTabs.h"
#include "SoundFileRow.h"
#include "TSoundManager.h"
#include "uTranslation.h"

namespace {

// The kind decides which widget class BuildPages makes and which class LoadValues and btnOKClick
// cast it back to. A new kind needs a branch in all three switches, and they have to agree on the
// class, because the casts are static and unchecked.
enum class Kind { Check, Number, List, Text, Path, Time, Order, Style, Color, FundHold };

// The values are also the tab positions in pgcConfig and the indexes into kPageCaptions, so the
// three have to keep the same order. PageCount stays last, as it sizes the arrays.
enum Page { General, FieldOrder, Sounds, StopLoss, OpenClose, Other, PageCount };

// One stored value: where it lives, the control that edits it and what the dialog shows
// when the key is absent. Rows are in the order OK writes them.
struct KeyDef {
    const char* section;
    const char* key;
    Kind kind;
    Page page;
    const char* caption;
    const char* defaultValue;
    const char* hint = nullptr;
};

constexpr const char* P = "Param";
constexpr const char* Q = "Quotation";

// Order matters beyond the writing. UseAutoLock has to come before AutoLockTime, whose row takes
// in the finished check box, and UseHexlune before UseQuickMode, because loading the second looks
// at the state of the first. Within a page, the rows also give the order of the lines on screen.
constexpr KeyDef kKeys[] = {
    {P, "UseHexlune", Kind::Check, General, "使用快捷合约", "0",
     "输入合约代码时使用自定义快捷合约"},
    {P, "UseQuickMode", Kind::Check, General, "使用快捷品种", "0",
     "输入合约代码时使用自定义快捷品种"},
    {P, "DonotClearLastEntrustData", Kind::Check, General, "下单不清空上次委托数据", "0",
     "下单点击确定后不清空上次委托数据，请谨慎选择"},
    {P, "DlClickWithDrawShowMessageBox", Kind::Check, General, "双击委托撤单提示", "1",
     "在委托列表双击委托记录撤单时弹出确认对话框"},
    {P, "ConfirmEntrust", Kind::Check, General, "下单前再次确认", "0",
     "在点击下单按钮后弹出确认对话框"},
    {P, "UseSoundHint", Kind::Check, Sounds, "下单反馈启用声音提示", "0"},
    {P, "UPDOWNTAB", Kind::Check, General, "上下键=Tab键", "1", "在委托输入区使用上下键等于Tab键"},
    {P, "LEFTRIGHTTAB", Kind::Check, General, "左右键=Tab键", "0",
     "在委托输入区使用左右键等于Tab键"},
    {P, "UseAutoLock", Kind::Check, General, "系统在", "0",
     "在设定时间内如果没有鼠标键盘操作将自动锁屏"},
    {P, "AutoLockTime", Kind::Number, General, "分钟内无操作自动锁屏", "5"},
    {P, "DopOpenNeedConfirm", Kind::Check, General, "反向开仓指令发送前需要确认", "1",
     "启用此项后发送反向开仓指令前将弹出确认框"},
    {P, "QuickDropOpenNeedConfirm", Kind::Check, General, "市价反手指令发送需要确认", "1",
     "启用此项后发送市价反手指令前将弹出确认框"},
    {P, "ShfeMOrderToHLPrice", Kind::Check, General, "上海市价输0以合约涨跌停价格申报", "0",
     "上海交易所不支持市价订单,若强制市价单,则以合约\n    涨跌停价格申报"},
    {P, "OpenDropTodayAndHis", Kind::Check, General, "启用 [平今+平仓] 功能", "0",
     "上海市场下单时可以在开平方向上选择\"平今+平仓\"\n    系统将根据平仓数量优先平今仓,再平老仓"},
    {P, "AutoJumpToQuery", Kind::Check, General, "下单自动跳转到委托挂单页面", "0",
     "下单成功后,查询显示区自动跳转到“委托挂单”页面"},
    {P, "DropOpenType", Kind::List, General, "市价反手和反向开仓委托方式：", "0"},
    {P, "MiniToTray", Kind::Check, General, "最小化为托盘图标", "0",
     "点击最小化按钮,系统将会最小化到托盘区"},
    {P, "UsePreEntrust", Kind::Check, General, "启用预埋委托", "0", "启用预埋委托功能"},
    {P, "QuickDropNeedConfirm", Kind::Check, General, "快捷平仓需要确认", "1",
     "启用此项后发送快捷平仓指令前将弹出确认框"},
    {P, "ShowErrorMsg", Kind::Check, General, "弹窗提示错误信息", "0",
     "启用此项后,所有错误信息均弹窗提示\n    取消此项后,部分错误信息将只在状态栏提示"},
    {"EntrustOrder", "Order", Kind::Order, FieldOrder, "下单顺序", "合约|买卖|开平|价格|数量|"},
    {"EntrustOrder", "Style", Kind::Style, FieldOrder, "委托界面风格", "1"},
    {P, "UseSoundHint", Kind::Check, Sounds, "下单反馈启用声音提示", "0"},
    {P, "EntrustOKSound", Kind::Path, Sounds, "委托成功", "res/sound/委托成功.WAV"},
    {P, "EntrustFalseSound", Kind::Path, Sounds, "委托失败", "res/sound/委托失败.WAV"},
    {P, "RealBackSound", Kind::Path, Sounds, "成交回报", "res/sound/成交回报.WAV"},
    {P, "WithDrawSound", Kind::Path, Sounds, "撤单成功", "res/sound/撤单成功.WAV"},
    {P, "EntrustOKTime1", Kind::Number, Sounds, "连续播放间隔", "0"},
    {P, "EntrustOKTime2", Kind::Number, Sounds, "连续播放间隔", "0"},
    {P, "EntrustOKTime3", Kind::Number, Sounds, "连续播放间隔", "0"},
    {P, "EntrustOKTime4", Kind::Number, Sounds, "连续播放间隔", "0"},
    {Q, "UseQuoSound", Kind::Check, OpenClose, "启用声音", "0"},
    {Q, "OpenSound", Kind::Path, OpenClose, "开盘", ""},
    {Q, "CloseSound", Kind::Path, OpenClose, "收盘", ""},
    {Q, "ZZOT", Kind::Time, OpenClose, "郑州开盘", "09:00"},
    {Q, "DLOT", Kind::Time, OpenClose, "大连开盘", "09:00"},
    {Q, "SHOT", Kind::Time, OpenClose, "上海开盘", "09:00"},
    {Q, "ZJOT", Kind::Time, OpenClose, "中金开盘", "09:15"},
    {Q, "ZZCT", Kind::Time, OpenClose, "郑州收盘", "15:30"},
    {Q, "DLCT", Kind::Time, OpenClose, "大连收盘", "15:30"},
    {Q, "SHCT", Kind::Time, OpenClose, "上海收盘", "15:30"},
    {Q, "ZJCT", Kind::Time, OpenClose, "中金收盘", "15:15"},
    {P, "SHFirstCloseToday", Kind::Check, Other, "上海持仓优先平今仓", "1",
     "点击上海持仓总可用时优先平今仓。"},
    {P, "AutoFillClosing", Kind::Check, Other, "开仓成交后自动填写平仓单", "0",
     "开仓成交后自动在普通委托面板填写平仓单。"},
    {P, "MarketOrder", Kind::Check, Other, "打开市价下单按钮", "0", "启用市价下单按钮"},
    {P, "SimpleEntrustPanel", Kind::Check, Other, "简化委托面板", "0",
     "仅委托挂单和预埋页面显示委托面板"},
    {P, "WithDrawAllType", Kind::List, Other, "全部撤单选项：", "0"},
    {"HoldProfitLose", "Profit", Kind::Color, Other, "盈利", ""},
    {"HoldProfitLose", "Lose", Kind::Color, Other, "亏损", ""},
    {P, "FundHold", Kind::FundHold, Other, "持仓资金设置：", ""},
    {P, "ShowNameOnTask", Kind::Check, Other, "标题、任务栏显示姓名", "1"},
    {P, "WithdrawOnlyPrice", Kind::Check, Other, "撤单改价手数不可修改", "0"},
    {P, "DbFastClose", Kind::Check, Other, "双击持仓快速平仓（有挂单先撤单）", "0"},
    {P, "AutoToStable", Kind::Check, Other, "手动修改价格后跟随价自动转固定价", "0"},
    {P, "NormalDefaultKp", Kind::List, Other, "普通委托下单后默认开平方向：", "0"},
    {P, "FastLockHold", Kind::Check, Other, "启用快速锁仓功能（默认开仓）", "0"},
    {P, "AutoCommToNormal", Kind::Check, Other, "通用委托单腿自动转普通委托", "0"},
    {P, "HideBuySalePrice", Kind::Check, Other, "隐藏买价、卖价显示栏", "0"},
    {P, "UseCancel", Kind::Check, Other, "启用取消按钮(初始化下单数据)", "0"},
    {P, "FillEntrust", Kind::Check, Other, "启用撤单填单（默认不填单）", "0"},
    {P, "FollowAsLastPrice", Kind::Check, Other, "跟随价按最新价变动(默认对手价)", "0"},
    {P, "EnableExchCode", Kind::Check, Other, "启用交易所自选行情", "0"},
};

// The items of one drop-down, matched to a kKeys row by key. The file stores the position of the
// chosen item, not its text, so reordering items or inserting one in the middle changes the
// meaning of values already saved.
struct ListDef {
    const char* key;
    std::initializer_list<const char*> items;
};
const ListDef kLists[] = {
    {"DropOpenType",
     {"1 开仓依赖平仓回报(先发送平仓指令,平仓全部成交后再发送开仓指令)",
      "2 开仓不依赖平仓回报(平仓指令和开仓指令同时发出)"}},
    {"WithDrawAllType",
     {"撤委托界面所有委托", "撤委托界面最近可撤委托", "撤委托界面选择的委托", "撤所有可撤委托"}},
    {"FundHold", {"分开显示", "合并且持仓在上", "合并且持仓在下"}},
    {"NormalDefaultKp", {"不变", "开仓", "平仓", "对手方向"}},
};

constexpr const char* kPageCaptions[PageCount] = {"常规",        "下单顺序", "声音设置",
                                                  "止损/盈设置", "开盘收盘", "其它设置"};
// This array and the English one below run in parallel: FieldOrderText finds a name in either form
// at index i and stores the Chinese one at the same index.
constexpr const char* kFieldNames[] = {"合约", "买卖", "开平", "价格", "数量"};
constexpr const char* kEnglishFieldNames[] = {"Contract", "B/S", "O/C", "Price", "Quantity"};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Builds the object name from the kind and the key, such as chkUseAutoLock or cbbDropOpenType.
// HideReverseControls and eventFilter look controls up by these exact names, so changing a prefix
// or a key breaks them without any compile error.
QString controlName(const KeyDef& def) {
    const QString key = text(def.key);
    switch (def.kind) {
    case Kind::Check:
        return QStringLiteral("chk") + key;
    case Kind::List:
    case Kind::FundHold:
        return QStringLiteral("cbb") + key;
    default:
        return QStringLiteral("edt") + key;
    }
}

// A colour as the class library stores it: red in the low byte.
int bgrOf(const QColor& color) {
    // Pure red (255, 0, 0) gives 255 and pure blue (0, 0, 255) gives 16711680, the reverse of the
    // byte order in QColor's own rgb value.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// Digits only; anything else gives the fallback.
int typedNumber(const QString& typed, int fallback) {
    // The whole text has to be a number: " 12 " gives 12, while "12a", an empty box or a value too
    // large for an int gives the fallback.
    bool ok = false;
    const int value = typed.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// The parameter has been moved from by the time the colours are set, so they are read from
// context_. That needs context_ to be declared before profit_ and loss_, as members are
// initialised in declaration order.
TfrmEntrustConfig::TfrmEntrustConfig(EntrustConfigContext context, QWidget* parent)
    : TfrmBaseForm(parent), context_(std::move(context)), profit_(context_.profitColor),
      loss_(context_.lossColor) {
    setObjectName(QStringLiteral("frmEntrustConfig"));
    setWindowTitle(QStringLiteral("委托参数"));
    resize(517, 392);
    auto* layout = new QVBoxLayout(this);
    pgcConfig = new QTabWidget(this);
    pgcConfig->setObjectName(QStringLiteral("pgcConfig"));
    layout->addWidget(pgcConfig, 1);
    // The pages first, so that Tab goes from a page's tab into its settings and then on to
    // the buttons below them.
    BuildPages();
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setTextFormat(Qt::PlainText);
    lblHint->setMinimumHeight(32);
    layout->addWidget(lblHint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter keeps the settings from wherever the keys are.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Closes without touching the file or the sound manager.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// Works in two stages: the first makes the widgets and notes them in lines, the second puts them
// into the grids. Most widgets are made without a parent and get one when the grid takes them, so
// a widget that is neither placed nor put into another layout would belong to nobody and never
// show.
void TfrmEntrustConfig::BuildPages() {
    QGridLayout* grids[PageCount] = {};
    // Each page's lines, laid out once all are made: the long pages in two columns.
    struct Line {
        QWidget* label;
        QWidget* control;
        QWidget* extra;
    };
    std::vector<Line> lines[PageCount];
    for (int page = 0; page < PageCount; ++page) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("tsPage%1").arg(page));
        // This page gets no grid and no scroll area. Its entry in grids stays null, which is how
        // the layout stage below knows to leave it out, and FitPages passes over it because it is
        // not a QScrollArea.
        if (page == StopLoss) {
            // The library's own form fills the page; the dialog puts nothing of its own there.
            pnlStopLoss = sheet;
            pnlStopLoss->setObjectName(QStringLiteral("pnlStopLoss"));
            pnlStopLoss->installEventFilter(this);
            pgcConfig->addTab(sheet, text(kPageCaptions[page]));
            continue;
        }
        grids[page] = new QGridLayout(sheet);
        auto* scroll = new QScrollArea;
        // Its settings take the keys; the frame around them shows nothing when it has them.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(true);
        scroll->setWidget(sheet);
        pgcConfig->addTab(scroll, text(kPageCaptions[page]));
    }
    // Lets eventFilter see the mouse enter the General page and clear the hint line there.
    pgcConfig->widget(General)->installEventFilter(this);
    // One line has up to three parts: caption, control, and something to the right such as a unit.
    // A null part takes no widget, and a missing caption lets the control start in the caption's
    // column.
    const auto place = [&](Page page, QWidget* label, QWidget* control, QWidget* extra = nullptr) {
        lines[page].push_back({label, control, extra});
    };
    for (const KeyDef& def : kKeys) {
        const QString key = text(def.key);
        // The lookup uses the key alone, without its section. Two rows with the same key in
        // different sections would therefore share a single control and save the same value twice.
        if (controls_.contains(key))
            continue; // a key written twice has one control
        const QString name = controlName(def);
        QWidget* control = nullptr;
        switch (def.kind) {
        case Kind::Check: {
            auto* box = new QCheckBox(text(def.caption));
            if (def.hint) {
                box->setToolTip(text(def.hint));
                box->installEventFilter(this);
            }
            control = box;
            // The auto-lock box gets no line of its own; the AutoLockTime row fetches it from
            // controls_ and sets it in front of the minutes edit.
            if (key != u"UseAutoLock")
                place(def.page, nullptr, box);
            break;
        }
        case Kind::Number: {
            auto* edit = new QLineEdit;
            edit->setMaximumWidth(60);
            control = edit;
            if (key == u"AutoLockTime") {
                // The minutes edit stands inside the auto-lock box's caption.
                auto* row = new QWidget;
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(controls_.value(QStringLiteral("UseAutoLock")));
                line->addWidget(edit);
                auto* rest = new QLabel(text(def.caption));
                rest->setObjectName(QStringLiteral("lblAutoLockTime"));
                line->addWidget(rest);
                line->addStretch();
                edit->setValidator(nullptr);
                // Strips whatever is not a digit as it is typed or pasted, so "1a5" becomes "15".
                // The textEdited signal comes only from the user's editing, so the setText inside
                // does not call the handler again.
                connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
                    QString digits;
                    for (QChar c : typed)
                        if (c.isDigit())
                            digits += c;
                    if (digits != typed)
                        edit->setText(digits);
                });
                place(def.page, nullptr, row);
            } else {
                auto* label = new QLabel(text(def.caption));
                label->setObjectName(QStringLiteral("lbl") + key);
                auto* unit = new QLabel(QStringLiteral("秒"));
                unit->setObjectName(QStringLiteral("lbl") + key + QStringLiteral("Unit"));
                place(def.page, label, edit, unit);
            }
            break;
        }
        case Kind::List:
        case Kind::FundHold: {
            auto* box = new QComboBox;
            // The closed box shows its longest item whole, in the interface language; a
            // small screen scrolls the page rather than squeeze the box.
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
            // A key without an entry in kLists would leave its box empty.
            for (const ListDef& list : kLists)
                if (key == text(list.key))
                    for (const char* item : list.items)
                        box->addItem(text(item));
            auto* label = new QLabel(text(def.caption));
            label->setObjectName(QStringLiteral("lbl") + key);
            if (key == u"DropOpenType") {
                const QString tip =
                    QStringLiteral("1 先发送平仓指令,平仓全部成交后再发送开仓指令.\n2 "
                                   "平仓指令和开仓指令同时发出.");
                box->setToolTip(tip);
                label->installEventFilter(this);
                box->installEventFilter(this);
                // Widens the open list to its longest sentence plus 24 pixels, so the items are
                // not cut off there.
                box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
            } else if (key == u"WithDrawAllType") {
                label->installEventFilter(this);
                box->installEventFilter(this);
            }
            control = box;
            if (key == u"DropOpenType") {
                // Its items are whole sentences: the caption stands above the box, which
                // takes the width of the label's and the control's columns.
                place(def.page, label, nullptr);
                // Two lines instead of one: the first has only the caption, the second only the
                // box. Without a caption of its own, the second line spans two columns in the
                // layout stage.
                place(def.page, nullptr, box);
            } else {
                place(def.page, label, box);
            }
            if (key == u"WithDrawAllType") {
                // The profit and loss colours sit right after the cancel choice.
                cbbColorKind = new QComboBox;
                cbbColorKind->setObjectName(QStringLiteral("cbbColorKind"));
                cbbColorKind->addItems({QStringLiteral("盈利"), QStringLiteral("亏损")});
                pnlColorSample = new QLabel(QStringLiteral("ABC"));
                pnlColorSample->setObjectName(QStringLiteral("pnlColorSample"));
                pnlColorSample->installEventFilter(this);
                auto* label2 = new QLabel(QStringLiteral("盈亏颜色设置："));
                label2->setObjectName(QStringLiteral("lblColorKind"));
                place(Other, label2, cbbColorKind, pnlColorSample);
                // Switching between profit and loss only repaints the sample; both colours stay in
                // profit_ and loss_ until OK.
                connect(cbbColorKind, &QComboBox::currentIndexChanged, this,
                        [this] { ShowColorSample(); });
            }
            break;
        }
        case Kind::Text:
        case Kind::Path: {
            auto* edit = new QLineEdit;
            auto* label = new QLabel(text(def.caption));
            label->setObjectName(QStringLiteral("lbl") + key);
            control = edit;
            place(def.page, label, SoundFileRow::make(this, edit, key));
            break;
        }
        case Kind::Time: {
            auto* edit = new QLineEdit;
            edit->setMaximumWidth(60);
            auto* label = new QLabel(text(def.caption));
            label->setObjectName(QStringLiteral("lbl") + key);
            // Runs when the edit loses the focus or Enter is pressed, not at each key, so a
            // half-typed time is left alone. A time that fails the check is replaced by an empty
            // text.
            connect(edit, &QLineEdit::editingFinished, edit,
                    [edit] { edit->setText(CheckedTime(edit->text())); });
            control = edit;
            place(def.page, label, edit);
            break;
        }
        case Kind::Order: {
            lstEntrustOrder = new QListWidget;
            lstEntrustOrder->setObjectName(QStringLiteral("lstEntrustOrder"));
            auto* side = new QWidget;
            auto* column = new QVBoxLayout(side);
            const auto addButton = [&](const char* name, const char* caption) {
                auto* button = new QPushButton(text(caption));
                button->setObjectName(QLatin1String(name));
                column->addWidget(button);
                return button;
            };
            btnUp = addButton("btnUp", "上移");
            btnDown = addButton("btnDown", "下移");
            btnDefaultOrder = addButton("btnDefaultOrder", "还原默认顺序");
            column->addStretch();
            connect(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(); });
            connect(btnDown, &QPushButton::clicked, this, [this] { btnDownClick(); });
            connect(btnDefaultOrder, &QPushButton::clicked, this,
                    [this] { btnDefaultOrderClick(); });
            control = lstEntrustOrder;
            // The list takes the caption's place in the line and the buttons the control's, which
            // puts them side by side.
            place(def.page, lstEntrustOrder, side);
            // Skips the naming and the insert below, so the list keeps its own name and controls_
            // has no entry for this key. Loading and saving reach it through lstEntrustOrder.
            continue;
        }
        case Kind::Style: {
            auto* group = new QWidget;
            group->setObjectName(QStringLiteral("rgStyle"));
            auto* line = new QHBoxLayout(group);
            auto* label = new QLabel(text(def.caption));
            label->setObjectName(QStringLiteral("lblStyle"));
            rbHorizontal = new QRadioButton(QStringLiteral("横向排列"));
            rbHorizontal->setObjectName(QStringLiteral("rbHorizontal"));
            rbVertical = new QRadioButton(QStringLiteral("纵向排列"));
            rbVertical->setObjectName(QStringLiteral("rbVertical"));
            line->addWidget(rbHorizontal);
            line->addWidget(rbVertical);
            auto* note = new QLabel(QStringLiteral("注：横向排列风格仅适用于普通委托"));
            note->setObjectName(QStringLiteral("lblStyleNote"));
            place(def.page, label, group);
            place(def.page, note, nullptr);
            control = group;
            break;
        }
        case Kind::Color:
            // No control for each colour: both are edited through the one chooser and sample made
            // with the WithDrawAllType row, and they are saved from profit_ and loss_.
            continue;
        }
        control->setObjectName(name);
        // From here on the key finds the control, for loading and for saving alike.
        controls_.insert(key, control);
    }
    // The link-drop sounds and the sound source belong to the sound manager, not to
    // MyTrade.ini.
    chkDisConnectSound = new QCheckBox(QStringLiteral("断线时声音提示"));
    chkDisConnectSound->setObjectName(QStringLiteral("chkDisConnectSound"));
    chkDisConnectSound->setToolTip(QStringLiteral("交易或行情连接断开时播放声音提示"));
    chkDisConnectSound->installEventFilter(this);
    place(Sounds, nullptr, chkDisConnectSound);
    // Makes the two lines of one link-drop sound, the path and the repeat delay. The edits are
    // handed back through references to the member pointers, since these settings are not in kKeys
    // and controls_ does not know them.
    const auto linkRow = [&](QLineEdit*& edit, QLineEdit*& delay, const char* key,
                             const char* caption) {
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edt") + text(key));
        // Keeps the typed path within the length the sound manager sets for its paths.
        edit->setMaxLength(TSoundManager::kMaxPath);
        auto* label = new QLabel(text(caption));
        label->setObjectName(QStringLiteral("lbl") + text(key));
        place(Sounds, label, SoundFileRow::make(this, edit, text(key)));
        delay = new QLineEdit;
        delay->setObjectName(QStringLiteral("edt") + text(key) + QStringLiteral("Delay"));
        delay->setMaximumWidth(60);
        auto* delayLabel = new QLabel(QStringLiteral("连续播放间隔"));
        delayLabel->setObjectName(QStringLiteral("lbl") + text(key) + QStringLiteral("Delay"));
        auto* unit = new QLabel(QStringLiteral("秒"));
        unit->setObjectName(QStringLiteral("lbl") + text(key) + QStringLiteral("DelayUnit"));
        place(Sounds, delayLabel, delay, unit);
    };
    linkRow(edtTradeDisConnect, edtTradeDisConnectDelay, "TradeDisConnect", "交易断开");
    linkRow(edtHQDisConnect, edtHQDisConnectDelay, "HQDisConnect", "行情断开");
    {
        auto* group = new QWidget;
        group->setObjectName(QStringLiteral("rgSoundSource"));
        auto* line = new QHBoxLayout(group);
        rbMultimedia = new QRadioButton(QStringLiteral("多媒体音响"));
        rbMultimedia->setObjectName(QStringLiteral("rbMultimedia"));
        rbPCSpeaker = new QRadioButton(QStringLiteral("PC喇叭"));
        rbPCSpeaker->setObjectName(QStringLiteral("rbPCSpeaker"));
        line->addWidget(rbMultimedia);
        line->addWidget(rbPCSpeaker);
        auto* label = new QLabel(QStringLiteral("声音来源"));
        label->setObjectName(QStringLiteral("lblSoundSource"));
        place(Sounds, label, group);
    }

    auto* timeNote = new QLabel(QStringLiteral("时间格式为HH:MM,如09:00,15:00 "));
    timeNote->setObjectName(QStringLiteral("lblTimeNote"));
    place(OpenClose, timeNote, nullptr);
    for (int page = 0; page < PageCount; ++page) {
        QGridLayout* grid = grids[page];
        if (grid == nullptr)
            continue;
        // The two pages with the most settings are split into two blocks side by side, each three
        // grid columns wide.
        const int blocks = page == General || page == Other ? 2 : 1;
        const int perBlock = int(lines[page].size() + blocks - 1) / blocks;
        for (int at = 0; at < int(lines[page].size()); ++at) {
            const Line& line = lines[page][std::size_t(at)];
            const int row = at % perBlock;
            const int column = at / perBlock * 3;
            if (line.label)
                grid->addWidget(line.label, row, column);
            // Behind a caption the control takes the second column; without one it starts in the
            // first and covers both, which leaves the third free for the extra part.
            if (line.control)
                grid->addWidget(line.control, row, column + (line.label ? 1 : 0), 1,
                                line.label ? 1 : 2);
            if (line.extra)
                grid->addWidget(line.extra, row, column + 2);
        }
        // The stretch goes to a row below the last one, so spare height gathers at the bottom
        // instead of pulling the lines apart.
        grid->setRowStretch(grid->rowCount(), 1);
    }

    auto* hexlune = qobject_cast<QCheckBox*>(controls_.value(QStringLiteral("UseHexlune")));
    auto* quickMode = qobject_cast<QCheckBox*>(controls_.value(QStringLiteral("UseQuickMode")));
    // The two shortcut modes exclude each other, but both may be off. The clicked signal does not
    // fire on setChecked, so clearing the other box starts no chain, and values set by LoadValues
    // do not pass through here; that method settles a conflict itself.
    connect(hexlune, &QCheckBox::clicked, this, [hexlune, quickMode] {
        if (hexlune->isChecked())
            quickMode->setChecked(false);
    });
    connect(quickMode, &QCheckBox::clicked, this, [hexlune, quickMode] {
        if (quickMode->isChecked())
            hexlune->setChecked(false);
    });
    // The stop-loss page shows only a bound condition-order library's own form.
    ShowTab(*pgcConfig, StopLoss, false);
    // Tells the library each time its page comes to the front. The condition pointer may be null
    // when no library is bound.
    connect(pgcConfig, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == StopLoss && context_.condition)
            context_.condition->SettingsPageShown();
    });
}

// Only notes the path. The file is read at the first show and opened again on OK, so changing the
// path between the two would save the values into a different file from the one they came from.
void TfrmEntrustConfig::SetConfigFile(const QString& path) {
    file_ = path;
}

void TfrmEntrustConfig::showEvent(QShowEvent* event) {
    // Filled and sized first, so that the window is centred as it will stand.
    if (!shown_) {
        // Later shows of the same dialog skip the loading, so the controls keep what they held
        // when it was hidden.
        shown_ = true;
        FormShow();
        // Has to follow FormShow: translated captions and loaded texts change how much room the
        // pages ask for.
        FitPages();
    }
    // The keys start on the tabs, where Ctrl+Tab and the arrows turn the pages.
    FormKeys::focusShown(*this, pgcConfig->tabBar());
    FormKeys::showFocus(*this);
    TfrmBaseForm::showEvent(event);
}

// Enlarges the window until the largest page fits without scroll bars, as far as the screen
// allows. It never makes the window smaller.
void TfrmEntrustConfig::FitPages() {
    // The window is not on screen yet, so the layout has to be worked out now; otherwise the
    // viewport size read below would not be the real one.
    layout()->activate();
    const auto* current = qobject_cast<QScrollArea*>(pgcConfig->widget(General));
    if (current == nullptr)
        return;
    // Width and height are gathered separately, so the result may take its width from one page and
    // its height from another.
    QSize needed;
    for (int page = 0; page < pgcConfig->count(); ++page)
        if (const auto* scroll = qobject_cast<QScrollArea*>(pgcConfig->widget(page)))
            needed = needed.expandedTo(scroll->widget()->sizeHint());
    // The General page's room serves for all pages, as they share the area of the same tab widget.
    // The size is counted as if no scroll bars were showing.
    const QSize room = current->maximumViewportSize();
    const QSize grow(std::max(0, needed.width() - room.width()),
                     std::max(0, needed.height() - room.height()));
    // With 700 x 500 needed and room for 480 x 300, the window grows by 220 x 200, so 517 x 392
    // becomes 737 x 592.
    QSize fitted = size() + grow;
    // A small screen keeps the pages' scroll bars rather than a window past its edges.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        fitted = fitted.boundedTo(screen->availableGeometry().size() -
                                  (frameGeometry().size() - geometry().size()));
    // Even when the screen limit comes out below the present size, that size is kept.
    resize(fitted.expandedTo(size()));
}

void TfrmEntrustConfig::FormShow() {
    TransForm(this, QStringLiteral("Velontra"));
    for (int page = 0; page < PageCount; ++page)
        pgcConfig->setTabText(page, TransText(text(kPageCaptions[page]), '0'));
    LoadValues();
    // Without the reverse buttons, the settings that govern them are not offered.
    if (!context_.reverseButtonsEnabled)
        HideReverseControls();
    LoadConditionSettings();
}

// Starts from a hidden page and shows it only if a library is bound and reports its form as
// loaded, so a failed load leaves no empty tab behind.
void TfrmEntrustConfig::LoadConditionSettings() {
    ShowTab(*pgcConfig, StopLoss, false);
    if (context_.condition && context_.condition->LoadSettingsForm(pnlStopLoss))
        ShowTab(*pgcConfig, StopLoss, true);
    // Comes last, because it overrides a successful load: the English interface does without this
    // page.
    if (context_.english)
        ShowTab(*pgcConfig, StopLoss, false);
}

// Takes the table row by row and fills each control from the file, or from the row's default when
// the key is absent. Most rows only read, but two of the branches below also write, so opening the
// dialog can change the file even if it is cancelled afterwards.
void TfrmEntrustConfig::LoadValues() {
    IniFile ini(file_);
    for (const KeyDef& def : kKeys) {
        const QString section = text(def.section);
        const QString key = text(def.key);
        const QString fallback = text(def.defaultValue);
        // Null for the order and colour rows, which have no entry here; their branches do not use
        // it.
        QWidget* control = controls_.value(key);
        switch (def.kind) {
        case Kind::Check: {
            auto* box = static_cast<QCheckBox*>(control);
            bool on = ini.readBool(section, key, fallback == u"1");
            // A file may have both shortcut modes on. The first one wins: UseHexlune has already
            // been loaded, so UseQuickMode is turned off here and in the file.
            if (key == u"UseQuickMode" && on &&
                static_cast<QCheckBox*>(controls_.value(QStringLiteral("UseHexlune")))
                    ->isChecked()) {
                ini.writeBool(section, key, false);
                on = false;
            }
            box->setChecked(on);
            // Stores a value that has no control in this dialog: the level price state comes from
            // the context and is written while this row is loaded.
            if (key == u"ShowNameOnTask")
                ini.writeBool(QStringLiteral("Param"), QStringLiteral("ShowLevelPrice"),
                              context_.levelPriceShown);
            break;
        }
        case Kind::Number: {
            QString value = ini.readString(section, key, fallback);
            // A lock time of 0 minutes is shown as 1, the same lower value that OK applies when
            // saving.
            if (key == u"AutoLockTime" && value == u"0")
                value = QStringLiteral("1");
            static_cast<QLineEdit*>(control)->setText(value);
            break;
        }
        case Kind::List:
            static_cast<QComboBox*>(control)->setCurrentIndex(
                ini.readInteger(section, key, fallback.toInt()));
            break;
        // The choice comes from the context rather than from the file, although OK writes it to
        // the file like any other list.
        case Kind::FundHold:
            static_cast<QComboBox*>(control)->setCurrentIndex(context_.fundHold);
            break;
        case Kind::Path: {
            QString value = ini.readString(section, key, QString());
            // A stored path is shown as it is. Otherwise the row's default is joined to the
            // program folder, so a folder of /app gives /app/res/sound/ and the file name. As an
            // empty stored path counts as absent, a path cleared by the user is filled in again at
            // the next loading.
            if (value.isEmpty() && !fallback.isEmpty())
                value = QDir(context_.programFolder).filePath(fallback);
            static_cast<QLineEdit*>(control)->setText(value);
            break;
        }
        case Kind::Text:
        case Kind::Time:
            static_cast<QLineEdit*>(control)->setText(ini.readString(section, key, fallback));
            break;
        case Kind::Order: {
            const QString order = ini.readString(section, key);
            // The fallback order comes from kFieldNames through the button's own handler, not from
            // the row's default text.
            if (order.isEmpty()) {
                btnDefaultOrderClick();
            } else {
                QStringList names = order.split(QLatin1Char('|'));
                // The stored text ends with a bar, so splitting five names gives six parts, the
                // last one empty. Shorter texts are filled up to five, which keeps the indexing
                // below in range, and anything past the fifth is ignored.
                while (names.size() < 5)
                    names << QString();
                QStringList shown;
                for (int i = 0; i < 5; ++i)
                    shown << TransText(names[i], '2');
                FillFieldOrder(shown);
            }
            break;
        }
        case Kind::Style: {
            // Any value other than 0 counts as vertical, and so does an absent key.
            const bool vertical = ini.readInteger(section, key, 1) != 0;
            rbVertical->setChecked(vertical);
            rbHorizontal->setChecked(!vertical);
            break;
        }
        case Kind::Color:
            break;
        }
    }
    cbbColorKind->setCurrentIndex(0);
    // Called directly as well, because setting an index that is already current sends no change
    // signal and the sample would keep its old colour.
    ShowColorSample();
    // Without a sound manager these controls keep their initial state, and OK skips them in the
    // same way.
    if (ISoundManager* sounds = context_.sounds) {
        const ISoundManager::SlotSettings trade = sounds->Settings(ISoundManager::TradeDisConnect);
        const ISoundManager::SlotSettings push = sounds->Settings(ISoundManager::HQDisConnect);
        // One box stands for both connections. It shows the trade slot's state, and OK gives that
        // one state to both slots.
        chkDisConnectSound->setChecked(trade.enabled);
        edtTradeDisConnect->setText(trade.path);
        edtTradeDisConnectDelay->setText(QString::number(trade.delay));
        edtHQDisConnect->setText(push.path);
        edtHQDisConnectDelay->setText(QString::number(push.delay));
        rbPCSpeaker->setChecked(sounds->PCSpeaker());
        rbMultimedia->setChecked(!sounds->PCSpeaker());
    }
}

// Writes each row whether or not it was changed, so defaults that were only shown become stored
// values. Controls hidden by HideReverseControls are written too, with the values they were loaded
// with.
void TfrmEntrustConfig::btnOKClick() {
    IniFile ini(file_);
    for (const KeyDef& def : kKeys) {
        const QString section = text(def.section);
        const QString key = text(def.key);
        QWidget* control = controls_.value(key);
        switch (def.kind) {
        case Kind::Check:
            ini.writeBool(section, key, static_cast<QCheckBox*>(control)->isChecked());
            break;
        case Kind::Number: {
            const QString typed = static_cast<QLineEdit*>(control)->text();
            int value = typedNumber(typed, 0);
            // An empty or unreadable entry arrives here as 0 and is stored as 1 minute.
            if (key == u"AutoLockTime" && value == 0)
                value = 1;
            ini.writeInteger(section, key, value);
            break;
        }
        case Kind::List:
        case Kind::FundHold:
            // Stores the item's position, counted from 0, which setCurrentIndex takes back when
            // the list is loaded.
            ini.writeInteger(section, key, static_cast<QComboBox*>(control)->currentIndex());
            break;
        case Kind::Text:
        case Kind::Path:
        case Kind::Time:
            ini.writeString(section, key, static_cast<QLineEdit*>(control)->text());
            break;
        case Kind::Order:
            ini.writeString(section, key, FieldOrderText());
            break;
        case Kind::Style:
            ini.writeInteger(section, key, rbHorizontal->isChecked() ? 0 : 1);
            break;
        case Kind::Color:
            // No control is read here: PickColor has already put the user's choice into the
            // member, and without a choice it still holds the colour from the context.
            ini.writeInteger(section, key, bgrOf(key == u"Profit" ? profit_ : loss_));
            break;
        }
    }
    if (ISoundManager* sounds = context_.sounds) {
        const bool enabled = chkDisConnectSound->isChecked();
        sounds->SetSettings(
            ISoundManager::TradeDisConnect,
            {enabled, edtTradeDisConnect->text(), typedNumber(edtTradeDisConnectDelay->text(), 0)});
        sounds->SetSettings(
            ISoundManager::HQDisConnect,
            {enabled, edtHQDisConnect->text(), typedNumber(edtHQDisConnectDelay->text(), 0)});
        sounds->SetPCSpeaker(rbPCSpeaker->isChecked());
        // Saved once, after both slots and the sound source have been handed over, so that the
        // save covers all three.
        sounds->SaveSettings();
    }
    done(1);
}

// Returns the trimmed text when it is a time of day written with five characters, and an empty
// string otherwise. "09:00" passes; "9:00" is too short, "24:00" has no such hour and "12:60" no
// such minute.
QString TfrmEntrustConfig::CheckedTime(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.size() != 5)
        return {};
    const QStringList parts = trimmed.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return {};
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts[0].toInt(&hourOk);
    const int minute = parts[1].toInt(&minuteOk);
    if (!hourOk || !minuteOk || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return {};
    return trimmed;
}

void TfrmEntrustConfig::FillFieldOrder(const QStringList& names) {
    // Clearing the list also drops the selected row, so the up and down buttons do nothing until a
    // row is chosen again.
    lstEntrustOrder->clear();
    lstEntrustOrder->addItems(names);
}

// Serves both the button and LoadValues when the file has no order. The names are translated in
// the same way as those read from the file, so both routes show the same wording.
void TfrmEntrustConfig::btnDefaultOrderClick() {
    QStringList names;
    for (const char* name : kFieldNames)
        names << TransText(text(name), '2');
    FillFieldOrder(names);
}

// Exchanges the texts of two rows and lets the selection follow the moved field, so repeated
// clicks carry it further. Moving row 2 up swaps it with row 1 and selects row 1.
void TfrmEntrustConfig::SwapFieldRows(int from, int to) {
    if (from < 0 || to < 0 || to >= lstEntrustOrder->count())
        return;
    const QString moving = lstEntrustOrder->item(from)->text();
    lstEntrustOrder->item(from)->setText(lstEntrustOrder->item(to)->text());
    lstEntrustOrder->item(to)->setText(moving);
    lstEntrustOrder->setCurrentRow(to);
}

void TfrmEntrustConfig::btnUpClick() {
    const int row = lstEntrustOrder->currentRow();
    if (row > 0)
        SwapFieldRows(row, row - 1);
}

// The last row needs no test here: with five rows, moving row 4 down asks for row 5, which
// SwapFieldRows turns away. No selection gives -1 and is stopped by the test below.
void TfrmEntrustConfig::btnDownClick() {
    const int row = lstEntrustOrder->currentRow();
    if (row >= 0)
        SwapFieldRows(row, row + 1);
}

// Joins the rows from top to bottom with a bar after each name, the last included. Rows showing
// Price and then B/S start the text with 价格|买卖| whatever language was displayed.
QString TfrmEntrustConfig::FieldOrderText() const {
    QString stored;
    for (int row = 0; row < lstEntrustOrder->count(); ++row) {
        // A name that matches neither form is stored just as it is shown.
        QString name = lstEntrustOrder->item(row)->text();
        // The order is always kept in Chinese, whatever the interface's language.
        for (std::size_t i = 0; i < std::size(kEnglishFieldNames); ++i)
            if (name.trimmed() == text(kEnglishFieldNames[i]) ||
                name.trimmed() == TransText(text(kFieldNames[i]), '2'))
                name = text(kFieldNames[i]);
        stored += name + QLatin1Char('|');
    }
    return stored;
}

// Paints the sample text in the colour of the chosen kind: index 1 means loss, and any other index
// means profit.
void TfrmEntrustConfig::ShowColorSample() {
    const QColor color = cbbColorKind->currentIndex() == 1 ? loss_ : profit_;
    QPalette palette = pnlColorSample->palette();
    palette.setColor(QPalette::WindowText, color);
    pnlColorSample->setPalette(palette);
}

void TfrmEntrustConfig::PickColor() {
    // A reference, so that the assignment below changes the member itself. The same index test as
    // in ShowColorSample keeps the edited colour and the shown one the same.
    QColor& target = cbbColorKind->currentIndex() == 1 ? loss_ : profit_;
    const QColor chosen = QColorDialog::getColor(target, this);
    // Cancelling the colour dialog gives an invalid colour, and the old one stays.
    if (!chosen.isValid())
        return;
    target = chosen;
    ShowColorSample();
}

// Finds the widgets by object name and hides both the caption and the box of the reverse order
// type. A name that is not found is passed over silently.
void TfrmEntrustConfig::HideReverseControls() {
    for (const char* name : {"lblDropOpenType", "cbbDropOpenType", "chkDopOpenNeedConfirm",
                             "chkQuickDropOpenNeedConfirm"})
        if (auto* widget = findChild<QWidget*>(QLatin1String(name)))
            widget->hide();
}

// Serves several kinds of widget at once: hints as the mouse enters a setting, size changes of the
// stop-loss page, and clicks on the colour sample. All but the last are only observed and go on to
// the base class.
bool TfrmEntrustConfig::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        const QString name = watched->objectName();
        // The hint line shows the box's tool tip, so a box without one leaves the previous hint
        // standing.
        if (auto* box = qobject_cast<QCheckBox*>(watched); box && !box->toolTip().isEmpty())
            lblHint->setText(QStringLiteral("★ ") + box->toolTip());
        else if (name == u"lblDropOpenType" || name == u"cbbDropOpenType")
            lblHint->setText(
                QStringLiteral("★ ") +
                TransText(QStringLiteral("1 先发送平仓指令,平仓全部成交后再发送开仓指令."), '0') +
                QLatin1Char('\n') +
                TransText(QStringLiteral("    2 平仓指令和开仓指令同时发出."), '0'));
        else if (name == u"lblWithDrawAllType" || name == u"cbbWithDrawAllType")
            lblHint->setText(QStringLiteral("★ ") +
                             TransText(QStringLiteral("使用全部撤单命令时撤销定义选项"), '0'));
        else if (watched == pgcConfig->widget(General))
            lblHint->clear();
    } else if (watched == pnlStopLoss && event->type() == QEvent::Resize) {
        // Size changes while the page is hidden are not passed on to the library.
        if (context_.condition && pnlStopLoss->isVisible())
            context_.condition->SettingsFormResized();
    } else if (watched == pnlColorSample && event->type() == QEvent::MouseButtonRelease) {
        PickColor();
        // The click has been dealt with, so the label does not get it as well.
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}
