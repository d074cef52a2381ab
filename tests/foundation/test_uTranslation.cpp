#include <thread>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <gtest/gtest.h>

#include "ControlTag.h"
#include "LanguageFolder.h"
#include "ScriptedMessageBoxService.h"
#include "uTranslation.h"

namespace {

const QString crlf = QStringLiteral("\r\n");

// Makes no prepare call of its own, so each test picks its language and whether the library is
// there.
class NoLibrary : public LanguageFolder {};
class English : public LanguageFolder {
protected:
    // Prepared before the test body runs, so the first lookup in a test already finds English.
    void SetUp() override { prepare(1033, true); }
};

} // namespace

TEST_F(NoLibrary, WithoutALanguageSectionEveryKindGivesItsInput) {
    prepare(0, false);
    // With no language set, the number falls back to 2052.
    EXPECT_EQ(LType(), 2052);
    EXPECT_FALSE(EnglishChosen());
    EXPECT_FALSE(TranslationEnabled());
    for (const char kind : {'0', '1', '2', '7'}) {
        EXPECT_EQ(TransText(QStringLiteral("操作提示"), kind), QStringLiteral("操作提示"));
        // When an alternative is given, it is what comes back, not the first text: 123 goes in and
        // the bracketed message comes out.
        EXPECT_EQ(TransText(QStringLiteral("123"), kind, QStringLiteral("[123][资金不足]\r\n[x]")),
                  QStringLiteral("[123][资金不足]\r\n[x]"));
    }
    EXPECT_EQ(TransText(std::string("买入"), '2'), "买入");
    EXPECT_EQ(TransTradeTerms(QStringLiteral("买入开仓")), QStringLiteral("买入开仓"));
    EXPECT_EQ(TransByKey(QStringLiteral("Velontra.frmMain.AdvGridQueryHold.Columns[5].Header"),
                         QStringLiteral("总持仓")),
              QStringLiteral("总持仓"));
}

TEST_F(NoLibrary, AMissingLibraryFileLeavesTranslationOff) {
    prepare(1033, false);
    EXPECT_EQ(LType(), 1033);
    EXPECT_TRUE(EnglishChosen()) << "the setting holds, though nothing is translated";
    EXPECT_FALSE(TranslationEnabled());
    EXPECT_EQ(TransText("操作提示", '0'), QStringLiteral("操作提示"));
}

// The library file is present here, so it is the language number alone that keeps translation off.
TEST_F(NoLibrary, ChineseNeverLoadsTheLibrary) {
    prepare(2052, true);
    EXPECT_FALSE(TranslationEnabled());
    EXPECT_EQ(TransText("操作提示", '0'), QStringLiteral("操作提示"));
}

TEST_F(English, TextsOfEachKind) {
    EXPECT_TRUE(TranslationEnabled());
    EXPECT_EQ(LType(), 1033);
    EXPECT_EQ(TransText("操作提示", '0'), QStringLiteral("Information"));
    EXPECT_EQ(TransText("买入", '2'), QStringLiteral("Buy"));
    EXPECT_EQ(TransText("130", '5'), QStringLiteral("Insufficient available funds"));
    EXPECT_EQ(TransText(std::string("卖出"), '2'), "Sell");
    // The vocabulary's padded words keep their blanks around the translation.
    EXPECT_EQ(TransText(QStringLiteral(" 卖出"), '2'), QStringLiteral(" Sell"));
    EXPECT_EQ(TransText(QStringLiteral(" 平今仓"), '2'), QStringLiteral(" Close today"));
    // Blanks alone hold no word to look up and must come back whole, neither trimmed nor doubled.
    EXPECT_EQ(TransText(QStringLiteral("  "), '2'), QStringLiteral("  "));
    EXPECT_EQ(TransText(QStringLiteral(" 没有的词"), '2'), QStringLiteral(" 没有的词"));
    // Looked up with the first text; the fallback is the alternative.
    EXPECT_EQ(TransText("没有的文字", '0'), QStringLiteral("没有的文字"));
    EXPECT_EQ(TransText("没有的文字", '0', "替代"), QStringLiteral("替代"));
    EXPECT_EQ(TransText("操作提示", '0', "替代"), QStringLiteral("Information"));
}

// Kind '1' reads a server message of the form [number][text], optionally followed by a line break
// and [details]. The number selects the translated text, the details keep their content except for
// a leading 相关参数, and the parts are joined again with CR LF even if the input had a line feed
// alone. Blanks around the number and the details are dropped, so [ 130 ] becomes [130].
TEST_F(English, ServerErrorTexts) {
    struct Case {
        QString alternative;
        QString expected;
    };
    const Case cases[] = {
        // The library knows no error 123: the message stays, the details' leading words are
        // translated.
        {QStringLiteral("[123][资金不足]") + crlf + QStringLiteral("[相关参数:x]"),
         QStringLiteral("[123][资金不足]") + crlf + QStringLiteral("[Parameters:x]")},
        {QStringLiteral("[ 130 ][资金不足]") + crlf + QStringLiteral("[ 明细 ]"),
         QStringLiteral("[130][Insufficient available funds]") + crlf + QStringLiteral("[明细]")},
        // A line feed alone, and brackets inside the details, which are kept whole.
        {QStringLiteral("[130][资金不足]\n[明细]"),
         QStringLiteral("[130][Insufficient available funds]") + crlf + QStringLiteral("[明细]")},
        {QStringLiteral("[130][资金不足]") + crlf + QStringLiteral("[相关参数:[合约]m2501]"),
         QStringLiteral("[130][Insufficient available funds]") + crlf +
             QStringLiteral("[Parameters:[合约]m2501]")},
        // "相关参数" elsewhere than at the start is left alone.
        {QStringLiteral("[123][资金不足]") + crlf + QStringLiteral("[见相关参数]"),
         QStringLiteral("[123][资金不足]") + crlf + QStringLiteral("[见相关参数]")},
        // Without the details part the message is translated all the same.
        {QStringLiteral("[130][资金不足]"), QStringLiteral("[130][Insufficient available funds]")},
        {QStringLiteral(" [ 130 ][资金不足] "),
         QStringLiteral("[130][Insufficient available funds]")},
        {QStringLiteral("[123][资金不足]"), QStringLiteral("[123][资金不足]")},
        // Any other shape comes back unchanged.
        {QStringLiteral("资金不足"), QStringLiteral("资金不足")},
        {QStringLiteral("[130][资金不足] 之后"), QStringLiteral("[130][资金不足] 之后")},
        {QStringLiteral("[130][资金不足"), QStringLiteral("[130][资金不足")},
        {QStringLiteral("[130][资金[不]足]") + crlf + QStringLiteral("[x]"),
         QStringLiteral("[130][资金[不]足]") + crlf + QStringLiteral("[x]")},
    };
    // The first argument is 123 in each case, yet the cases with 130 in their brackets come out
    // translated: the number is taken from the alternative, not from the first argument.
    for (const Case& c : cases)
        EXPECT_EQ(TransText(QStringLiteral("123"), '1', c.alternative), c.expected)
            << c.alternative.toStdString();
    // No alternative: the error number itself is the input.
    EXPECT_EQ(TransText(QStringLiteral("130"), '1'), QStringLiteral("130"));
}

TEST_F(English, KeysCompareWithoutCase) {
    // The blanks around the key are ignored as well as the case of its letters.
    EXPECT_EQ(TransByKey(QStringLiteral(" velontra.FRMMAIN.AdvGridQueryHold.COLUMNS[5].HEADER "),
                         QStringLiteral("总持仓")),
              QStringLiteral("Total position"));
    EXPECT_EQ(
        TransByKey(QStringLiteral("Velontra.frmLogin.btnLogin.CAPTION"), QStringLiteral("登录")),
        QStringLiteral("Login"));
    // A key without a row gives back the second argument, so callers can pass the current text as
    // the fallback.
    EXPECT_EQ(TransByKey(QStringLiteral("Velontra.frmNone.btn.Caption"), QStringLiteral("原文")),
              QStringLiteral("原文"));
}

TEST_F(English, TradeTermsAreReplacedOnce) {
    // The replaced term is 上海交易, not the full 上海交易所, so 所 stays behind the English name. The blank
    // after it is kept too.
    EXPECT_EQ(TransTradeTerms(QStringLiteral("上海交易所 买入开仓")),
              QStringLiteral("SHFE所 BuyOpen"));
    // Here 中金交易所 is replaced in full, then 卖 and 平今仓, with no blanks put between the results.
    EXPECT_EQ(TransTradeTerms(QStringLiteral("中金交易所卖平今仓")),
              QStringLiteral("CFFEXSellClose today"));
    // The two blanks after 银行转存 vanish with the term, so the amount follows directly.
    EXPECT_EQ(TransTradeTerms(QStringLiteral("银行转存  100")), QStringLiteral("Deposit100"));
}

// The term found in the text and the term looked up can differ: 买 is looked up as 买入 and 金融 as 中金.
// The angle brackets of the fake dictionary show what was looked up and where each replacement
// begins and ends.
TEST(TransTradeTermsWith, ALibraryWithoutATermNeverDoublesIt) {
    // A dictionary that lacks "买入" and "卖出" gives them back unchanged.
    const auto lacking = [](const QString& term) {
        return term == u"买入" || term == u"卖出"
                   ? term
                   : QStringLiteral("<") + term + QStringLiteral(">");
    };
    // A second pass over the result would find 买 inside 买入 and give 买入入. Each part of the input
    // may therefore be replaced once only.
    EXPECT_EQ(TransTradeTermsWith(QStringLiteral("买入"), lacking), QStringLiteral("买入"));
    // The single 买 grows to 买入 because that is the term it is looked up as, while the 买入 before 开仓
    // must not grow.
    EXPECT_EQ(TransTradeTermsWith(QStringLiteral("买 卖出 买入开仓"), lacking),
              QStringLiteral("买入 卖出 买入<开仓>"));
    // 上海交易 and the bare 上海 are both looked up as 上海, which leaves 所 between two equal results.
    EXPECT_EQ(TransTradeTermsWith(QStringLiteral("上海交易所上海"), lacking),
              QStringLiteral("<上海>所<上海>"));
    EXPECT_EQ(TransTradeTermsWith(QStringLiteral("金融期货"), lacking),
              QStringLiteral("<中金>期货"));
    EXPECT_EQ(TransTradeTermsWith(QString(), lacking), QString());
}

// The fourth field of the version decides: 0 and 1 keep the language, 10 and 12 reset it to
// Chinese, and a field that is missing or not a number turns translation off. The second argument
// is the module's name, and the reset applies to the program but not to the plug-in library.
TEST(LanguageVersion, FourthFieldRule) {
    EXPECT_EQ(CheckLanguageVersion("1.0.0.1", "Velontra"), LanguageVersionRule::Keep);
    EXPECT_EQ(CheckLanguageVersion("1.0.0.10", "Velontra"), LanguageVersionRule::ResetToChinese);
    // Blanks around the field are skipped, and a full path counts by its last part.
    EXPECT_EQ(CheckLanguageVersion("1.0.0. 12 ", "/opt/x/Velontra"),
              LanguageVersionRule::ResetToChinese);
    EXPECT_EQ(CheckLanguageVersion("1.0.0.10", "c_mervit.so"), LanguageVersionRule::Keep);
    EXPECT_EQ(CheckLanguageVersion("1.0.0.x", "Velontra"), LanguageVersionRule::Off);
    EXPECT_EQ(CheckLanguageVersion("", "Velontra"), LanguageVersionRule::Off);
    EXPECT_EQ(CheckLanguageVersion("1.0.0.0", "Velontra"), LanguageVersionRule::Keep);
}

// Both halves are split at the first separator, so a later one stays in the right part. Without a
// separator both give an empty text instead of the whole input.
TEST(TranslationPieces, LeftRightAndPieces) {
    EXPECT_EQ(LeftOfChar("abc:def", ':'), "abc");
    EXPECT_EQ(RightOfChar("abc:def:g", ':'), "def:g");
    EXPECT_EQ(LeftOfChar("abc", ':'), "");
    EXPECT_EQ(RightOfChar("abc", ':'), "");
    // Pieces count from 1 and empty ones count too: the text starts with a separator, so piece 1
    // is empty and piece 2 is 123. Index 0 and an index past the last piece give an empty text.
    EXPECT_EQ(GetPiece("]123]]x]", ']', 2), "123");
    EXPECT_EQ(GetPiece("a]b", ']', 0), "");
    EXPECT_EQ(GetPiece("a]b", ']', 3), "");
}

namespace {

// Each row ties a key made of program, form, control and property to the number of a library text.
// One text can serve several keys: 203 gives Login to both the memo's first line and mniLogin.
// Indexed rows cover only some of the indexes, so the test can see that entries without a row keep
// their text.
const TransKeyRow testRows[] = {
    {"Velontra.frmTest.Caption", 200, ""},
    {"Velontra.frmTest.memo.lines.strings[0]", 203, ""},
    {"Velontra.frmTest.memo.lines.strings[2]", 204, ""},
    {"Velontra.frmTest.cbb.items[1]", 901, ""},
    {"Velontra.frmTest.cbb.Hint", 205, ""},
    {"Velontra.frmTest.chk.Caption", 202, ""},
    {"Velontra.frmTest.chk.Hint", 206, ""},
    {"Velontra.frmTest.edt.EditLabel.Caption", 207, ""},
    {"Velontra.frmTest.grp.Caption", 208, ""},
    {"Velontra.frmTest.grp.items[1]", 902, ""},
    {"Velontra.frmTest.ts1.Caption", 100, ""},
    {"Velontra.frmTest.mniLogin.Caption", 203, ""},
    {"Velontra.frmTest.bar.buttons[1].Caption", 204, ""},
    {"Velontra.frmTest.grid.Columns[1].Header", 600, ""},
    {"Velontra.frmTest.btn.Caption", 205, ""},
};

} // namespace

TEST_F(English, FormsAreTranslatedInPlace) {
    // Has to come before TransForm, which finds its keys in this table. The rows have static
    // storage, so they outlive the form.
    SetTransKeyTableForTests(testRows);
    QWidget form;
    // Object names form the middle parts of the key: this one and the chosen program name give
    // Velontra.frmTest.
    form.setObjectName(QStringLiteral("frmTest"));
    form.setWindowTitle(QStringLiteral("客户登录"));

    auto* memo = new QPlainTextEdit(&form);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setPlainText(QStringLiteral("一\n二\n三"));

    auto* combo = new QComboBox(&form);
    combo->setObjectName(QStringLiteral("cbb"));
    combo->addItems({QStringLiteral("郑州"), QStringLiteral("大连"), QStringLiteral("上海")});
    // Item 1 gets translated while item 2 is selected; changing the items must not move the
    // selection.
    combo->setCurrentIndex(2);
    combo->setToolTip(QStringLiteral("提示"));

    auto* check = new QCheckBox(QStringLiteral("记住帐号"), &form);
    check->setObjectName(QStringLiteral("chk"));
    check->setToolTip(QStringLiteral("提示"));

    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("edt"));
    auto* editLabel = new QLabel(QStringLiteral("标签"), &form);
    // The label has no object name. It is reached through its buddy, as the EditLabel of edt.
    editLabel->setBuddy(edit);

    auto* group = new QGroupBox(QStringLiteral("分组"), &form);
    group->setObjectName(QStringLiteral("grp"));
    // The radio buttons carry no names either; items[n] in the key refers to their order within
    // the group, starting at 0.
    auto* item0 = new QRadioButton(QStringLiteral("甲"), group);
    auto* item1 = new QRadioButton(QStringLiteral("乙"), group);

    auto* tabs = new QTabWidget(&form);
    auto* sheet = new QWidget;
    // The tab's text is keyed by the page's object name, not by that of the tab widget. The page
    // is created without a parent because addTab hands it to the tab widget.
    sheet->setObjectName(QStringLiteral("ts1"));
    tabs->addTab(sheet, QStringLiteral("结算单查询"));

    auto* menu = new QMenu(&form);
    QAction* login = menu->addAction(QStringLiteral("登录"));
    login->setObjectName(QStringLiteral("mniLogin"));

    auto* bar = new QToolBar(&form);
    bar->setObjectName(QStringLiteral("bar"));
    // Actions on the bar are matched by position, so buttons[1] is the second one added.
    bar->addAction(QStringLiteral("零"));
    bar->addAction(QStringLiteral("一"));

    auto* grid = new QTableWidget(1, 2, &form);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("合约"), QStringLiteral("总持仓")});

    auto* button = new QPushButton(QStringLiteral("按钮"), &form);
    button->setObjectName(QStringLiteral("btn"));

    // The name passed here becomes the first part of each key.
    TransForm(&form, QStringLiteral("Velontra"));

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Client login"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Login\n二\nExit"));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("郑州"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Dalian Exchange"));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(combo->toolTip(), QStringLiteral("Site test"));
    EXPECT_EQ(check->text(), QStringLiteral("Remember account"));
    EXPECT_EQ(check->toolTip(), QStringLiteral("Connection"));
    EXPECT_EQ(editLabel->text(), QStringLiteral("Keyboard"));
    EXPECT_EQ(group->title(), QStringLiteral("Switch login type"));
    EXPECT_EQ(item0->text(), QStringLiteral("甲"));
    EXPECT_EQ(item1->text(), QStringLiteral("Shanghai Exchange"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Bill query"));
    EXPECT_EQ(login->text(), QStringLiteral("Login"));
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("零"));
    EXPECT_EQ(bar->actions()[1]->text(), QStringLiteral("Exit"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("合约"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Total position"));
    EXPECT_EQ(button->text(), QStringLiteral("Site test"));
}

// A picture is looked up under program, form and control joined by underscores in capitals, as in
// VELONTRA_FRMLOGIN_IMGBG. The sizes tell the sources apart: the 2 by 2 pixmap becomes the
// library's 12 by 8, while imgClose has no picture there and keeps its 3 by 3.
TEST_F(English, PicturesComeFromTheLibrary) {
    QWidget form;
    form.setObjectName(QStringLiteral("frmLogin"));
    auto* background = new QLabel(&form);
    background->setObjectName(QStringLiteral("imgBG"));
    background->setPixmap(QPixmap(2, 2));
    auto* other = new QLabel(&form);
    other->setObjectName(QStringLiteral("imgClose"));
    other->setPixmap(QPixmap(3, 3));
    TransForm(&form, QStringLiteral("Velontra"));
    EXPECT_EQ(background->pixmap().size(), QSize(12, 8));
    EXPECT_EQ(other->pixmap().size(), QSize(3, 3));
    // An unknown name gives false, and so does a known name asked for under the wrong type.
    EXPECT_FALSE(LoadResJpeg(QStringLiteral("NONE"), QStringLiteral("JPEG"), other));
    EXPECT_FALSE(
        LoadResJpeg(QStringLiteral("VELONTRA_FRMLOGIN_IMGBG"), QStringLiteral("PNG"), other));
}

TEST_F(NoLibrary, FormsKeepTheirTextsWithoutALibrary) {
    prepare(2052, false);
    QWidget form;
    form.setObjectName(QStringLiteral("frmLogin"));
    form.setWindowTitle(QStringLiteral("客户登录"));
    auto* button = new QPushButton(QStringLiteral("登录"), &form);
    button->setObjectName(QStringLiteral("btnLogin"));
    auto* label = new QLabel(QStringLiteral("标签"), &form);
    TransForm(&form, QStringLiteral("Velontra"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("客户登录"));
    EXPECT_EQ(button->text(), QStringLiteral("登录"));
    // True comes back even though the label is not given the Latin family, so the result does not
    // tell whether a font was changed.
    EXPECT_TRUE(SetLatinFont(&form));
    EXPECT_NE(label->font().family(), QStringLiteral("MS Sans Serif"));
}

TEST_F(English, LatinFontForLabelsAndCombos) {
    QWidget form;
    auto* label = new QLabel(QStringLiteral("标签"), &form);
    auto* combo = new QComboBox(&form);
    auto* button = new QPushButton(&form);
    // Read before the call, since the button's default family depends on the platform.
    const QString buttonFamily = button->font().family();
    EXPECT_TRUE(SetLatinFont(&form));
    EXPECT_EQ(label->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(combo->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(button->font().family(), buttonFamily);
    EXPECT_FALSE(SetLatinFontOf(nullptr));
}

TEST_F(English, LookupsFromSeveralThreads) {
    std::vector<std::thread> threads;
    // One slot per thread, so the counters need no lock. They are compared only after all threads
    // have been joined.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 200; ++i)
                if (TransText(std::string("买入"), '2') != "Buy")
                    ++wrong[static_cast<size_t>(t)];
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

namespace {

// A main window whose close can be refused, as the exit confirmation does.
class ClosableWindow : public QWidget {
public:
    bool refuseClose = false;

protected:
    // An ignored close event leaves the window visible, which is how the tests recognise a refused
    // close.
    void closeEvent(QCloseEvent* event) override {
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

// Runs in Chinese with the library present, answers Yes by default, and counts restarts instead of
// starting a process. The hint of each menu action holds the language number it stands for.
class LanguageSwitch : public LanguageFolder {
protected:
    void SetUp() override {
        prepare(2052, true);
        auto scripted = std::make_unique<ScriptedMessageBoxService>();
        // The raw pointer is taken before ownership moves into replace. It stays valid until
        // TearDown puts the previous service back.
        boxes = scripted.get();
        boxes->setDefaultAnswer(MessageResult::Yes);
        previousBoxes = MessageBoxService::replace(std::move(scripted));
        LanguageSwitchServices services;
        services.restartAfterExit = [this] { ++restarts; };
        SetLanguageSwitchServices(services);
        english = menu.addAction(QStringLiteral("English"));
        ControlTag::setHint(english, QStringLiteral("1033"));
        chinese = menu.addAction(QStringLiteral("简体中文"));
        ControlTag::setHint(chinese, QStringLiteral("2052"));
        window.show();
    }
    // The restart callback captures this fixture, so it is cleared before the fixture goes away.
    void TearDown() override {
        SetLanguageSwitchServices({});
        MessageBoxService::replace(std::move(previousBoxes));
        LanguageFolder::TearDown();
    }
    // Opens the ini file afresh to see what was really stored; -1 marks a missing entry and cannot
    // be mistaken for a language.
    int storedLanguage() const {
        return IniFile(clientIni())
            .readInteger(QStringLiteral("Language"), QStringLiteral("LType"), -1);
    }

    QMenu menu;
    QAction* english = nullptr;
    QAction* chinese = nullptr;
    ClosableWindow window;
    ScriptedMessageBoxService* boxes = nullptr;
    std::unique_ptr<MessageBoxService> previousBoxes;
    int restarts = 0;
};

} // namespace

TEST_F(LanguageSwitch, MenuTicksTheCurrentLanguage) {
    CheckLanguageMenu(&menu);
    EXPECT_TRUE(chinese->isChecked());
    EXPECT_FALSE(english->isChecked());
}

TEST_F(LanguageSwitch, YesClosesStoresAndRestarts) {
    SwitchLanguage(&window, english);
    const auto shown = boxes->shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("操作提示"));
    // The question names the language with the text of the chosen action.
    EXPECT_EQ(shown[0].text, QStringLiteral("是否要切换为 English ？"));
    EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(shown[0].icon, MessageIcon::Question);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(storedLanguage(), 1033);
    EXPECT_EQ(restarts, 1);
    // The running process keeps its language.
    EXPECT_EQ(LType(), 2052);
}

TEST_F(LanguageSwitch, NoChangesNothing) {
    boxes->setDefaultAnswer(MessageResult::No);
    SwitchLanguage(&window, english);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(storedLanguage(), 2052);
    EXPECT_EQ(restarts, 0);
}

// The close comes before the storing: when the window refuses it, the ini file still holds 2052
// and nothing is restarted.
TEST_F(LanguageSwitch, ARefusedCloseStartsNoSecondInstance) {
    window.refuseClose = true;
    SwitchLanguage(&window, english);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(storedLanguage(), 2052);
    EXPECT_EQ(restarts, 0);
}

// Any question would be answered Yes, so it is the unreadable hint alone that stops the switch.
TEST_F(LanguageSwitch, AHintThatIsNotANumberEndsSilently) {
    ControlTag::setHint(english, QStringLiteral("en"));
    SwitchLanguage(&window, english);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(storedLanguage(), 2052);
    EXPECT_EQ(restarts, 0);
}
