/*
 * Lets the user choose which columns of one grid are shown and change its fonts and colours, then
 * stores the choice in ini files. The opener hands over the folder, the grid and its present
 * styles before showing the dialog, because the first showing reads that grid's style file. Until
 * OK, edits live in members and widgets, with a bit in changed_ for each altered font or
 * background; btnOKClick writes them out. The agent copy differs in its folder, its lists of grids
 * and the order of its writes.
 */
#include "TfrmGridStyleConfig.h"

#include <algorithm>
#include <stdexcept>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "IniFile.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

struct StatusDef {
    const char* name;
    const char* key;
};
// A row's position is its status number: the combo box index, the index into statusColors_ and the
// key in the ini file all follow it, so rows cannot be moved or inserted without renumbering the
// colours.
constexpr StatusDef kStatuses[TfrmGridStyleConfig::kStatusCount] = {
    {"撤废", "ColorWithDrawAbolish"},
    {"未报", "ColorNotReport"},
    {"待报", "ColorWaitReport"},
    {"已报", "ColorReported"},
    {"已报待撤", "ColorReportedWaitCancel"},
    {"部成待撤", "ColorPartOverWaitCancel"},
    {"部撤", "ColorPartCancel"},
    {"已撤", "ColorCancel"},
    {"部成", "ColorPartOver"},
    {"已成", "ColorAllOver"},
    {"废单", "ColorAbolish"},
    {"正报", "ColorReporting"},
    {"待撤", "ColorWaitCancel"},
    {"正撤", "ColorCancelling"},
    {"待查", "ColorWaitCheck"},
    {"已查", "ColorChecked"},
    {"查错", "ColorCheckError"},
};

const QStringList kQuoteGrids = {
    QStringLiteral("AdvGridPrice_Select"), QStringLiteral("AdvGridPrice_ZZ"),
    QStringLiteral("AdvGridPrice_DL"),     QStringLiteral("AdvGridPrice_SH"),
    QStringLiteral("AdvGridPrice_ZJ"),     QStringLiteral("AdvGridPrice_Arbit")};
// Used twice: for the field left out in English and, outside the agent copy, to tell which grids
// have status colours. The agent copy takes the latter from SetAgentCopy.
const QStringList kEntrustGrids = {QStringLiteral("AdvGridEntrust"),
                                   QStringLiteral("AdvGridQueryEntrust")};
const QStringList kHoldGrids = {QStringLiteral("AdvGridQueryHold"),
                                QStringLiteral("AdvGridQueryHoldF")};

// Width stored for a newly ticked field whose grid column has width 0; storing the 0 would keep it
// hidden.
constexpr int kDefaultWidth = 64;

// Red goes in the lowest byte and blue in the third: red 255, green 128, blue 0 gives 255 + 128 *
// 256 = 33023.
int bgrOf(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// Bold counts 1 and italic 2, so a bold italic font gives 3; other traits of the font, such as
// underline, are not carried.
int fontStyleOf(const QFont& font) {
    return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0);
}

// The font as the sample paints it: a family the machine lacks (the style files' default
// "Tahoma") stands for the one painted in its place, which the font dialog lists; and its
// style by the name the family gives it ("Book"), which the dialog would otherwise look for
// as "Normal" and, not finding it, open at the family's first style.
QFont AsShown(const QFont& font) {
    const QFontInfo painted(font);
    QFont shown = font;
    shown.setFamily(painted.family());
    shown.setStyleName(painted.styleName());
    return shown;
}

// The character set the class library would name; our fonts carry none.
constexpr int kDefaultCharSet = 1;

} // namespace

// Builds the widgets and connects them, with no grid known yet; the handlers therefore have to
// cope with a null grid_ and empty lists. colorText must hold a callable, as btnOKClick calls it
// without a test.
TfrmGridStyleConfig::TfrmGridStyleConfig(std::function<QString(const QColor&)> colorText,
                                         QWidget* parent)
    : TfrmBaseForm(parent), colorText_(std::move(colorText)) {
    setObjectName(QStringLiteral("frmGridStyleConfig"));
    setWindowTitle(QStringLiteral("外观自定义"));
    resize(466, 261);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* fields = new QGroupBox(QStringLiteral("显示字段选择"), this);
    fields->setObjectName(QStringLiteral("grpFiledSelect"));
    auto* fieldColumn = new QVBoxLayout(fields);
    chklstFiledSelect = new QListWidget(fields);
    chklstFiledSelect->setObjectName(QStringLiteral("chklstFiledSelect"));
    fieldColumn->addWidget(chklstFiledSelect);
    top->addWidget(fields, 1);

    auto* looks = new QGroupBox(QStringLiteral("字体、颜色"), this);
    looks->setObjectName(QStringLiteral("grpFontColor"));
    // The group's Enter event clears the hint that the status sample puts up.
    looks->installEventFilter(this);
    auto* grid = new QGridLayout(looks);
    const auto newButton = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), looks);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    const auto newSample = [&](const char* name, const char* caption) {
        auto* sample = new QLabel(QString::fromUtf8(caption), looks);
        sample->setObjectName(QLatin1String(name));
        sample->setAutoFillBackground(true);
        sample->setAlignment(Qt::AlignCenter);
        sample->setMinimumHeight(28);
        return sample;
    };
    pnlDemoHeader = newSample("pnlDemoHeader", "示例文字");
    pnlDemo = newSample("pnlDemo", "示例文字");
    // Made row by row, as Tab walks them: the header's font and colour, then the body's.
    btnHeaderFont = newButton("btnHeaderFont", "抬头字体");
    btn1 = newButton("btn1", "抬头背景颜色");
    btnFont = newButton("btnFont", "正文字体");
    btn2 = newButton("btn2", "正文背景颜色");
    CbbEntrustStatusColor = new QComboBox(looks);
    CbbEntrustStatusColor->setObjectName(QStringLiteral("CbbEntrustStatusColor"));
    pnlDemoStatus = newSample("pnlDemoStatus", "ABC");
    // A label has no clicked signal, so the filter turns a mouse release on it into a click.
    pnlDemoStatus->installEventFilter(this);
    chkUseHQGrid = new QCheckBox(QStringLiteral("启用行情网格"), looks);
    chkUseHQGrid->setObjectName(QStringLiteral("chkUseHQGrid"));
    chkUseHQFlash = new QCheckBox(QStringLiteral("启用行情闪烁"), looks);
    chkUseHQFlash->setObjectName(QStringLiteral("chkUseHQFlash"));
    grid->addWidget(pnlDemoHeader, 0, 0);
    grid->addWidget(btnHeaderFont, 0, 1);
    grid->addWidget(btn1, 0, 2);
    grid->addWidget(pnlDemo, 1, 0);
    grid->addWidget(btnFont, 1, 1);
    grid->addWidget(btn2, 1, 2);
    grid->addWidget(CbbEntrustStatusColor, 2, 0, 1, 2);
    grid->addWidget(pnlDemoStatus, 2, 2);
    grid->addWidget(chkUseHQGrid, 3, 0);
    grid->addWidget(chkUseHQFlash, 3, 1);
    top->addWidget(looks, 2);
    layout->addLayout(top, 1);

    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setTextFormat(Qt::PlainText);
    layout->addWidget(lblHint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // As a shortcut, Escape presses this button and ends the dialog with result 2, where QDialog's
    // own handling of the key would give 0.
    btnCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(chklstFiledSelect, &QListWidget::currentRowChanged, this,
            [this] { chklstFiledSelectClick(); });
    connect(CbbEntrustStatusColor, &QComboBox::currentIndexChanged, this,
            [this] { CbbEntrustStatusColorChange(); });
    connect(btnHeaderFont, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, AsShown(headerFont_), this);
        if (ok) {
            headerFont_ = chosen;
            changed_ |= HeaderFontChanged;
            PaintSample(pnlDemoHeader, headerFont_, headerFontColor_, headerColor_);
        }
    });
    connect(btnFont, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, AsShown(font_), this);
        if (ok) {
            font_ = chosen;
            changed_ |= FontChanged;
            PaintSample(pnlDemo, font_, fontColor_, bgColor_);
        }
    });
    connect(btn1, &QPushButton::clicked, this, [this] {
        // A cancelled colour dialog returns an invalid colour, which leaves both the colour and
        // its change bit alone.
        const QColor chosen = QColorDialog::getColor(headerColor_, this);
        if (chosen.isValid()) {
            headerColor_ = chosen;
            changed_ |= HeaderColorChanged;
            PaintSample(pnlDemoHeader, headerFont_, headerFontColor_, headerColor_);
        }
    });
    connect(btn2, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(bgColor_, this);
        if (chosen.isValid()) {
            bgColor_ = chosen;
            changed_ |= BgChanged;
            PaintSample(pnlDemo, font_, fontColor_, bgColor_);
        }
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// A number outside the table gives an empty string, so callers need not check the range first.
QString TfrmGridStyleConfig::StatusKey(int status) {
    return status >= 0 && status < kStatusCount ? QString::fromLatin1(kStatuses[status].key)
                                                : QString();
}

QString TfrmGridStyleConfig::StatusName(int status) {
    return status >= 0 && status < kStatusCount ? QString::fromUtf8(kStatuses[status].name)
                                                : QString();
}

// The agent copy has no quote options: there the two check boxes stay hidden and their settings
// are not written, whatever the grid is called.
bool TfrmGridStyleConfig::QuoteGrid() const {
    return !agent_ && grid_ != nullptr && kQuoteGrids.contains(grid_->objectName());
}

bool TfrmGridStyleConfig::EntrustGrid() const {
    return grid_ != nullptr &&
           (agent_ ? statusGrids_ : kEntrustGrids).contains(grid_->objectName());
}

// Fills the list with one ticked entry for each titled column. SetAgentCopy has to come before it,
// since agent_ decides which fields are left out and which entry is locked. Ticks for hidden
// columns are corrected later, in FormShow.
void TfrmGridStyleConfig::LoadFromGrid(StringGrid* grid, bool english) {
    grid_ = grid;
    chklstFiledSelect->clear();
    itemColumns_.clear();
    if (grid == nullptr)
        return;
    const QString name = grid->objectName();
    QStringList omitted;
    // With English switched off, the agent copy leaves no field out by name.
    if (agent_)
        english = false;
    if (english && kEntrustGrids.contains(name))
        omitted << QStringLiteral("WeaveType");
    if (english && kHoldGrids.contains(name))
        omitted << QStringLiteral("ExchType") << QStringLiteral("FutuAccount")
                << QStringLiteral("ProfitPoint");
    // Outside the agent copy the hedge column is recognised by its title, these two translated
    // words joined; the agent copy goes by the column's name. The locked entry stays ticked
    // because it is disabled after its tick is set.
    const QString fixedHeader =
        TransText(QStringLiteral("投机"), '2') + TransText(QStringLiteral("套保"), '2');
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QString header = grid->headerText(column);
        if (header.isEmpty() || omitted.contains(grid->column(column).name))
            continue;
        auto* item = new QListWidgetItem(header, chklstFiledSelect);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        // The hedge column of the position grids cannot be switched off.
        if (agent_ ? name == QLatin1String("AdvGridQueryHold") &&
                         grid->column(column).name == QLatin1String("HedgeType")
                   : kHoldGrids.contains(name) && header == fixedHeader)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        // Keeps the grid column behind each list row, as skipped columns make the two differ: with
        // column 2 left out, rows 0, 1, 2 stand for columns 0, 1, 3. It must grow in step with the
        // list, since btnOKClick stores widths through it.
        itemColumns_.append(column);
    }
    // Every title shows whole beside its box, the list's frame and its scroll bar: the
    // dialog widens for the longer English titles.
    chklstFiledSelect->setMinimumWidth(chklstFiledSelect->sizeHintForColumn(0) +
                                       2 * chklstFiledSelect->frameWidth() +
                                       chklstFiledSelect->style()->pixelMetric(
                                           QStyle::PM_ScrollBarExtent, nullptr, chklstFiledSelect));
    ShowWholeRows();
}

void TfrmGridStyleConfig::ShowWholeRows() {
    QListWidget* list = chklstFiledSelect;
    const int rows = list->count();
    if (rows == 0)
        return;
    // The list is as high as its rows where the screen leaves room, else as high as the
    // rows that fit: a row half in sight at its lower edge read as a cut title.
    const int rowHeight = list->sizeHintForRow(0);
    const int frame = 2 * list->frameWidth();
    // Limits from an earlier call are lifted first, because the layout's size hint used below
    // takes them into account.
    list->setMinimumHeight(0);
    list->setMaximumHeight(QWIDGETSIZE_MAX);
    int room = rows * rowHeight;
    if (const QScreen* shown = screen()) {
        // Height the dialog needs besides the list: the rest of the layout and the title bar.
        const int others = layout()->sizeHint().height() - list->sizeHint().height() +
                           style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        room = std::min(room, shown->availableGeometry().height() - others - frame);
    }
    // With 30 rows of 20 pixels, a screen of 700, others at 200 and a frame of 2, room is min(600,
    // 498) = 498, so 24 rows fit and the list is fixed at 482. The lower bound keeps one row even
    // when no room is left. When all rows fit, only the minimum is set and the list may still
    // grow.
    const int fit = std::clamp(room / std::max(1, rowHeight), 1, rows);
    if (fit == rows)
        list->setMinimumHeight(rows * rowHeight + frame);
    else
        list->setFixedHeight(fit * rowHeight + frame);
}

// Takes the grid's present look as the starting point. It leaves changed_ alone, so a look the
// user does not touch is not written on OK.
void TfrmGridStyleConfig::SetDemoStyle(const QFont& headerFont, const QColor& headerFontColor,
                                       const QColor& headerColor, const QFont& font,
                                       const QColor& fontColor, const QColor& bgColor) {
    headerFont_ = headerFont;
    headerFontColor_ = headerFontColor;
    headerColor_ = headerColor;
    font_ = font;
    fontColor_ = fontColor;
    bgColor_ = bgColor;
    PaintSample(pnlDemoHeader, headerFont_, headerFontColor_, headerColor_);
    PaintSample(pnlDemo, font_, fontColor_, bgColor_);
}

// The Window colour shows behind the text only because newSample turned on autoFillBackground for
// the labels.
void TfrmGridStyleConfig::PaintSample(QLabel* sample, const QFont& font, const QColor& text,
                                      const QColor& back) {
    sample->setFont(font);
    QPalette palette = sample->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, back);
    sample->setPalette(palette);
}

// One trailing slash is dropped because the paths built from the folder add their own: "data/"
// becomes "data", then "data/style/".
void TfrmGridStyleConfig::SetAccountFolder(const QString& folder) {
    folder_ = folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

// Call it before LoadFromGrid and before the first showing, as both act on agent_.
void TfrmGridStyleConfig::SetAgentCopy(const QStringList& statusGrids) {
    agent_ = true;
    statusGrids_ = statusGrids;
}

void TfrmGridStyleConfig::SetQuoteOptions(bool useQuotationNet, bool useHqFlash) {
    useNet_ = useQuotationNet;
    useFlash_ = useHqFlash;
}

// The grid AdvGridEntrust gets style/Entrust.ini under the account folder, or
// style/link/Entrust.ini in the agent copy, so the two kinds of window keep separate styles for
// grids of the same name.
QString TfrmGridStyleConfig::StyleFile() const {
    QString name = grid_ ? grid_->objectName() : QString();
    name.remove(QStringLiteral("AdvGrid"));
    return folder_ + (agent_ ? QStringLiteral("/style/link/") : QStringLiteral("/style/")) + name +
           QStringLiteral(".ini");
}

void TfrmGridStyleConfig::showEvent(QShowEvent* event) {
    // The set-up runs once; showing the dialog again keeps the ticks and colours the user left.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    TfrmBaseForm::showEvent(event);
}

// Brings the list in line with the stored style file and sets the parts that depend on the kind of
// grid. It needs the folder and the grid in place, and throws when the style folder cannot be
// made.
void TfrmGridStyleConfig::FormShow() {
    TransForm(this, agent_ ? QStringLiteral("c_sorbane") : QStringLiteral("Velontra"));
    const QString styleFolder =
        folder_ + (agent_ ? QStringLiteral("/style/link") : QStringLiteral("/style"));
    if (!QDir().mkpath(styleFolder))
        throw std::runtime_error(styleFolder.toStdString());
    CbbEntrustStatusColor->clear();
    // Without a style file the fields all keep the tick LoadFromGrid gave them.
    if (grid_ != nullptr && QFileInfo::exists(StyleFile())) {
        const IniFile ini(StyleFile());
        for (int i = 0; i < chklstFiledSelect->count(); ++i) {
            // The entry is matched to its column by title, without outer blanks; where two columns
            // share a title, the last one counts.
            const QString header = chklstFiledSelect->item(i)->text().trimmed();
            int column = -1;
            for (int c = 0; c < grid_->columnCount(); ++c)
                if (grid_->headerText(c).trimmed() == header)
                    column = c;
            if (column < 0)
                continue;
            const QString section = grid_->column(column).name;
            // The file names its sections after the columns. A width of 0 means hidden, and since
            // 0 is also the default, a column the file does not mention is unticked too.
            if (ini.readInteger(section, QStringLiteral("Width"), 0) == 0)
                chklstFiledSelect->item(i)->setCheckState(Qt::Unchecked);
        }
        if (EntrustGrid()) {
            for (int status = 0; status < kStatusCount; ++status)
                CbbEntrustStatusColor->addItem(TransText(StatusName(status), '2'));
            CbbEntrustStatusColor->setCurrentIndex(0);
            CbbEntrustStatusColorChange();
        }
    }
    // The snapshot must follow the unticking above. Taken earlier, it would hold a hidden field as
    // ticked, and btnOKClick would then see no change when the user ticks that field and would
    // leave it hidden.
    shownTicks_.clear();
    for (int i = 0; i < chklstFiledSelect->count(); ++i)
        shownTicks_.append(chklstFiledSelect->item(i)->checkState() == Qt::Checked);
    // Both stay hidden until the user selects the status field in the list.
    CbbEntrustStatusColor->hide();
    pnlDemoStatus->hide();
    const bool quote = QuoteGrid();
    chkUseHQGrid->setVisible(quote);
    chkUseHQFlash->setVisible(quote);
    chkUseHQGrid->setChecked(useNet_);
    chkUseHQFlash->setChecked(useFlash_);
    chkUseHQGrid->setText(TransText(QStringLiteral("启用行情网格"), '0'));
    btn1->setText(TransText(QStringLiteral("抬头背景颜色"), '0'));
    chkUseHQFlash->setText(TransText(QStringLiteral("启用行情闪烁"), '0'));
}

void TfrmGridStyleConfig::chklstFiledSelectClick() {
    const int row = chklstFiledSelect->currentRow();
    // EntrustGrid() comes first because it rules out a null grid_ before columnByName is called.
    // The row is -1 while nothing is selected, for instance after the list is cleared.
    const bool status = EntrustGrid() && row >= 0 && row < itemColumns_.size() &&
                        itemColumns_[row] == grid_->columnByName(QStringLiteral("Status"));
    CbbEntrustStatusColor->setVisible(status);
    pnlDemoStatus->setVisible(status);
}

void TfrmGridStyleConfig::CbbEntrustStatusColorChange() {
    const int status = CbbEntrustStatusColor->currentIndex();
    // Clearing the combo box reports index -1, which must not reach statusColors_.
    if (status < 0)
        return;
    pnlDemoStatus->setText(CbbEntrustStatusColor->currentText());
    if (EntrustGrid())
        PaintSample(pnlDemoStatus, pnlDemoStatus->font(), statusColors_[std::size_t(status)],
                    palette().color(QPalette::Window));
}

bool TfrmGridStyleConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlDemoStatus && event->type() == QEvent::Enter) {
        lblHint->setText(QStringLiteral("★ ") +
                         TransText(QStringLiteral("单击或双击修改委托状态颜色"), '0'));
    } else if (watched->objectName() == u"grpFontColor" && event->type() == QEvent::Enter) {
        lblHint->clear();
    } else if (watched == pnlDemoStatus && event->type() == QEvent::MouseButtonRelease) {
        // The dialog opens on the sample's present text colour. The choice goes into statusColors_
        // under the selected status, so it survives a switch to another status, but reaches the
        // file only on OK.
        const int status = CbbEntrustStatusColor->currentIndex();
        const QColor chosen =
            QColorDialog::getColor(pnlDemoStatus->palette().color(QPalette::WindowText), this);
        if (chosen.isValid()) {
            if (EntrustGrid() && status >= 0)
                statusColors_[std::size_t(status)] = chosen;
            PaintSample(pnlDemoStatus, pnlDemoStatus->font(), chosen,
                        palette().color(QPalette::Window));
        }
        // The release has been dealt with here and does not go on to the label.
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Writes the grid's style file and the account's MyTrade.ini, then closes with result 1. Fonts and
// backgrounds are written only where their change bit is set, so other keys of the style file are
// left alone. The order of the calls below is the order of the writes, which differs between the
// two copies.
void TfrmGridStyleConfig::btnOKClick() {
    IniFile style(StyleFile());
    const QString common = QStringLiteral("Common");
    const bool headerFont = changed_ & HeaderFontChanged;
    const bool headerColor = changed_ & HeaderColorChanged;
    const bool bodyFont = changed_ & FontChanged;
    const bool bodyColor = changed_ & BgChanged;
    const auto writeFonts = [&] {
        if (!headerFont)
            return;
        style.writeString(common, QStringLiteral("HeaderFont"), headerFont_.family());
        style.writeInteger(common, QStringLiteral("HeaderFontSize"), headerFont_.pointSize());
        style.writeString(common, QStringLiteral("HeaderFontColor"), colorText_(headerFontColor_));
    };
    const auto writeBody = [&] {
        if (bodyFont) {
            style.writeString(common, QStringLiteral("Font"), font_.family());
            style.writeInteger(common, QStringLiteral("FontSize"), font_.pointSize());
            style.writeString(common, QStringLiteral("FontColor"), colorText_(fontColor_));
        }
        if (bodyColor)
            style.writeString(common, QStringLiteral("BgColor"), colorText_(bgColor_));
        // The row height follows the body font: a size of 9 points gives 19.
        if (bodyFont)
            style.writeInteger(common, QStringLiteral("RowHight"), font_.pointSize() + 10);
    };
    const auto writeStyles = [&] {
        // The header background is stored as a number through bgrOf, while the body background
        // goes through colorText_. This test and the one further down exclude each other, so the
        // key is written once, before the font styles or after them.
        if (!agent_ && headerColor)
            style.writeInteger(common, QStringLiteral("HeaderBackGround"), bgrOf(headerColor_));
        if (headerFont)
            style.writeInteger(common, QStringLiteral("HeaderFontStyle"), fontStyleOf(headerFont_));
        if (bodyFont)
            style.writeInteger(common, QStringLiteral("FontStyle"), fontStyleOf(font_));
        if (agent_ && headerColor)
            style.writeInteger(common, QStringLiteral("HeaderBackGround"), bgrOf(headerColor_));
        if (headerFont)
            style.writeInteger(common, QStringLiteral("HeaderFontCharSet"), kDefaultCharSet);
        if (bodyFont)
            style.writeInteger(common, QStringLiteral("FontCharSet"), kDefaultCharSet);
    };
    writeFonts();
    // The plug-in's files keep the fonts first and the styles after the widths.
    if (agent_) {
        writeBody();
    } else {
        writeStyles();
        writeBody();
    }
    for (int i = 0; i < chklstFiledSelect->count() && i < itemColumns_.size(); ++i) {
        const bool ticked = chklstFiledSelect->item(i)->checkState() == Qt::Checked;
        // Only a tick that differs from the snapshot leads to a write. A field unticked now gets
        // 0, which FormShow reads as hidden; one ticked now gets its grid width, say 80, or 64 if
        // the grid has it at 0.
        if (i < shownTicks_.size() && ticked == shownTicks_[i])
            continue; // a field the user left keeps the width the grid gave it
        const int column = itemColumns_[i];
        int width = 0;
        if (ticked) {
            width = grid_->columnWidthOf(column);
            if (width == 0)
                width = kDefaultWidth;
        }
        style.writeInteger(grid_->column(column).name, QStringLiteral("Width"), width);
    }
    IniFile trade(folder_ + QStringLiteral("/MyTrade.ini"));
    // For other grids the two boxes are hidden, and writing them would store options the user
    // never saw.
    if (QuoteGrid()) {
        trade.writeBool(QStringLiteral("PriceLink"), QStringLiteral("UseQuotationNet"),
                        chkUseHQGrid->isChecked());
        trade.writeBool(QStringLiteral("PriceLink"), QStringLiteral("UseHQFlash"),
                        chkUseHQFlash->isChecked());
    }
    if (agent_)
        writeStyles();
    // The agent copy writes the status colours whichever grid is open, the other one only for its
    // entrust grids. The whole set is written, changed or not, so statusColors_ must hold the
    // colours in force before OK.
    if (EntrustGrid() || agent_)
        for (int status = 0; status < kStatusCount; ++status)
            trade.writeInteger(QStringLiteral("EntrustStatusColor"), StatusKey(status),
                               bgrOf(statusColors_[std::size_t(status)]));
    done(1);
}
