#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>

#include "AccountSession.h"
#include "AgentWindowTest.h"
#include "EventPump.h"
#include "GridCheckBoxClick.h"

namespace {

// The agent parks orders in its window once the settings allow it, and sends or deletes
// them later from the page "预埋委托", also after the window was closed and opened again.
class AgentParkedOrdersWithPeer : public AgentWindowTest {
protected:
    // "启用预埋委托" ticked in 系统配置 → 委托参数, on its first page, and kept with OK.
    void AllowParkedOrders(TfrmMain& window) {
        DialogAnswerer settings(QStringLiteral("frmEntrustConfig"), [](QWidget& dialog) {
            auto* park = dialog.findChild<QCheckBox*>(QStringLiteral("chkUsePreEntrust"));
            ASSERT_NE(park, nullptr);
            ASSERT_TRUE(park->isVisible());
            // Scrolled to, and clicked on its box: the row is wider than its caption.
            for (QWidget* up = park->parentWidget(); up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up))
                    scroll->ensureWidgetVisible(park);
            QStyleOptionButton option;
            option.initFrom(park);
            const QRect box =
                park->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, park);
            QTest::mouseClick(park, Qt::LeftButton, {}, box.center());
            EXPECT_TRUE(park->isChecked());
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
        });
        ASSERT_TRUE(ChooseMenuItem(window, "NEntrustConfig"));
        ASSERT_EQ(settings.Answered(), 1);
    }

    // The program logged in as the agent, parked orders allowed before its window opens.
    void ShowAgentAllowingParkedOrders(TfrmMain& window) {
        ShowAgentLoggedIn(window);
        if (!HasFatalFailure())
            AllowParkedOrders(window);
    }

    // The agent window closed by a switch to the normal entrust and opened again.
    void ReopenAgentWindow(TfrmMain& window) {
        ASSERT_TRUE(ChooseMenuItem(window, "NNormalEntrust"));
        ASSERT_TRUE(pumpEventsUntil([&] {
            return window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust")) == nullptr;
        }));
        form = nullptr;
        OpenAgentWindow(window);
    }

    // The parked orders the page lists: contract, group, lots and price of each row.
    QStringList ParkedRows() const {
        auto* grid = Child<StringGrid>("AdvGridPreEntrust");
        QStringList rows;
        for (int row = 1; row < grid->rowCount(); ++row)
            if (!Cell(*grid, "ContractCode", row).isEmpty())
                rows << QStringList{Cell(*grid, "ContractCode", row), Cell(*grid, "groupno", row),
                                    Cell(*grid, "GroupName", row),
                                    Cell(*grid, "EntrustAmount", row),
                                    Cell(*grid, "EntrustPrice", row)}
                            .join(QLatin1Char(' '));
        return rows;
    }

    void TickParkedRow(int row) {
        auto* grid = Child<StringGrid>("AdvGridPreEntrust");
        const int selected = grid->columnByName(QStringLiteral("Selected"));
        ClickCheckBox(*grid, row, selected);
        ASSERT_TRUE(grid->isChecked(selected, row)) << row;
    }

    QString ReturnLine(TfrmMain& window) const {
        return window.findChild<QLabel*>(QStringLiteral("pnlReturnMsg"))->text();
    }
};

TEST_F(AgentParkedOrdersWithPeer, AParkedGroupOrderOutlivesTheWindowAndGoesWhenSent) {
    TfrmMain window;
    ShowAgentAllowingParkedOrders(window);
    if (HasFatalFailure())
        return;
    OpenAgentWindow(window);
    if (HasFatalFailure())
        return;
    auto* pages = Child<QTabWidget>("pgczx");
    auto* parkedPage = Child<QWidget>("tsPreEntrust");
    auto* park = Child<QPushButton>("btnPreEntrust");
    ASSERT_TRUE(pages->isTabVisible(pages->indexOf(parkedPage)));
    ASSERT_TRUE(park->isVisible());
    const QString file =
        QDir(window.Session().AccountFolder()).filePath(QStringLiteral("Combine/PreEntrust.xml"));

    // Without a client in the personal mode, parking is refused as ordering is.
    QTest::mouseClick(Child<QRadioButton>("rbPersonal"), Qt::LeftButton);
    ASSERT_TRUE(Child<QComboBox>("cbbGroupList")->currentText().isEmpty());
    QTest::mouseClick(park, Qt::LeftButton);
    EXPECT_EQ(ReturnLine(window).toStdString(), "请选择下单帐户！");
    EXPECT_FALSE(QFile::exists(file));

    // Two orders of the copper group parked: the page lists them, newest first, and
    // nothing goes to the server.
    QTest::mouseClick(Child<QRadioButton>("rbGroup"), Qt::LeftButton);
    ChooseByKeys(Child<QComboBox>("cbbGroupList"), QStringLiteral("2 "));
    for (const char* lots : {"6", "12"}) {
        TypeEntry(QStringLiteral("cu2501"), QStringLiteral("75000"), QString::fromLatin1(lots));
        if (HasFatalFailure())
            return;
        QTest::mouseClick(park, Qt::LeftButton);
        ASSERT_EQ(pages->currentWidget(), parkedPage) << ReturnLine(window).toStdString();
    }
    EXPECT_EQ(ParkedRows(), (QStringList{QStringLiteral("cu2501 2 铜组 12 75000"),
                                         QStringLiteral("cu2501 2 铜组 6 75000")}));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(Received(1026), 0);

    // The newer one deleted after the question.
    TickParkedRow(1);
    if (HasFatalFailure())
        return;
    const std::size_t asked = boxes->shown().size();
    QTest::mouseClick(Child<QPushButton>("btnDeletePreEntrust"), Qt::LeftButton);
    ASSERT_GT(boxes->shown().size(), asked);
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("即将删除所选的预埋记录，确实要继续吗？"));
    EXPECT_EQ(ParkedRows(), QStringList{QStringLiteral("cu2501 2 铜组 6 75000")});

    // The window closed and opened again lists what stayed parked; sent, it reaches the
    // copper group's members (values 1, 2 and 3) once and leaves the page.
    ReopenAgentWindow(window);
    if (HasFatalFailure())
        return;
    pages = Child<QTabWidget>("pgczx");
    ClickTab(pages, Child<QWidget>("tsPreEntrust"));
    ASSERT_EQ(ParkedRows(), QStringList{QStringLiteral("cu2501 2 铜组 6 75000")});
    TickParkedRow(1);
    if (HasFatalFailure())
        return;
    QTest::mouseClick(Child<QPushButton>("btnSendPreEntrust"), Qt::LeftButton);
    const std::pair<const char*, long long> shares[] = {{"80001", 1}, {"80002", 2}, {"80003", 3}};
    ASSERT_TRUE(pumpEventsUntil([&] {
        return std::all_of(std::begin(shares), std::end(shares),
                           [&](const auto& share) { return !EntrustsOf(share.first).empty(); });
    })) << Diagnosis();
    for (const auto& [account, lots] : shares) {
        const auto book = EntrustsOf(account);
        ASSERT_EQ(book.size(), 1u) << account;
        EXPECT_EQ(book[0].code, "cu2501") << account;
        EXPECT_EQ(book[0].bs, "1") << account;
        EXPECT_EQ(book[0].kp, "1") << account;
        EXPECT_DOUBLE_EQ(book[0].price, 75000) << account;
        EXPECT_EQ(book[0].lots, lots) << account;
    }
    EXPECT_EQ(Received(1026), 1);
    EXPECT_TRUE(ParkedRows().isEmpty()) << ParkedRows().join(QLatin1Char('|')).toStdString();
}

} // namespace

namespace {

struct DamagedFile {
    const char* name;
    const char* bytes;
};

const DamagedFile kDamagedFiles[] = {
    {"CutOffMidEntry",
     "<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
     "<CombinePreEntrust version=\"1.0\" count=\"2\">\n"
     "    <enum id=\"1\" groupno=\"2\" clientaccount=\"-\" entrusttype=\"2\" code=\"cu2501\" "
     "bs=\"1\" kp=\"1\" price=\"75000\" am"},
    {"AnotherRoot", "<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                    "<PreEntrust count=\"1\">\n"
                    "    <enum id=\"1\" code=\"cu2501\" bs=\"1\" kp=\"1\" status=\"0\"/>\n"
                    "</PreEntrust>\n"},
};

// A parked-order file of the agent's that cannot be read is kept byte for byte; the page
// says so above its empty list, naming the file, and the log has it once. Parking a new
// order fails, and the page comes to the front to say why.
class AgentParkedOrderFileDamaged : public AgentParkedOrdersWithPeer,
                                    public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(AgentParkedOrderFileDamaged, ThePageSaysTheFileCannotBeReadAndKeepsIt) {
    TfrmMain window;
    ShowAgentAllowingParkedOrders(window);
    if (HasFatalFailure())
        return;
    const QString file =
        QDir(window.Session().AccountFolder()).filePath(QStringLiteral("Combine/PreEntrust.xml"));
    const QByteArray damaged(GetParam().bytes);
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(damaged), damaged.size());
    }
    const auto bytes = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    OpenAgentWindow(window);
    if (HasFatalFailure())
        return;
    auto* pages = Child<QTabWidget>("pgczx");
    auto* parkedPage = Child<QWidget>("tsPreEntrust");
    ClickTab(pages, parkedPage);
    if (HasFatalFailure())
        return;

    const QString said =
        QStringLiteral("预埋委托文件已损坏，无法读取，预埋委托未能列出；文件原样保留在 ") +
        QDir::toNativeSeparators(QDir::cleanPath(file));
    auto* notice = Child<QLabel>("lblPreEntrustUnreadable");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), said);
    EXPECT_TRUE(ParkedRows().isEmpty()) << ParkedRows().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pumpEventsUntil([&] { return Logged(said); })) << OrderLog().toStdString();

    // A copper group order parked now cannot join the file: the page comes to say why.
    ClickTab(pages, Child<QWidget>("tsEntrust"));
    if (HasFatalFailure())
        return;
    QTest::mouseClick(Child<QRadioButton>("rbGroup"), Qt::LeftButton);
    ChooseByKeys(Child<QComboBox>("cbbGroupList"), QStringLiteral("2 "));
    TypeEntry(QStringLiteral("cu2501"), QStringLiteral("75000"), QStringLiteral("6"));
    if (HasFatalFailure())
        return;
    const std::size_t asked = boxes->shown().size();
    QTest::mouseClick(Child<QPushButton>("btnPreEntrust"), Qt::LeftButton);
    ASSERT_GT(boxes->shown().size(), asked);
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("预埋委托保存失败！"));
    EXPECT_EQ(pages->currentWidget(), parkedPage);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(Received(1026), 0) << "parked, never sent";

    EXPECT_EQ(bytes(), damaged);
    QTest::qWait(300); // the order log's writer works on its own thread
    EXPECT_EQ(OrderLog().count(said), 1) << OrderLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Damages, AgentParkedOrderFileDamaged, ::testing::ValuesIn(kDamagedFiles),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
