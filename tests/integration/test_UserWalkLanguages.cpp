// The user's walk through every window in both interface languages: the real main window
// at its default settings and size, logged in against the peer through the login dialog,
// opens each form the program and both plug-ins show by the user's own path (clicks on
// what is on screen), and every text a user can read there must be in the interface
// language: no Han character left in English, no Western word in Chinese where the form
// gives a Chinese text.
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "AgentVerifySteps.h"
#include "MainMenus.h"
#include "MenuClicks.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "ShownTabs.h"
#include "StringGrid.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

// One text a user can read, with where it stands.
struct ShownText {
    QString object;
    QString text;
};

QString ObjectPath(const QObject* object, const QWidget* window) {
    QStringList names;
    for (const QObject* at = object; at && at != window; at = at->parent())
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(u"qt_"))
            names.prepend(at->objectName());
    if (names.isEmpty() || object->objectName().isEmpty())
        names << QString::fromLatin1(object->metaObject()->className());
    return names.join(u'.');
}

bool IsForm(const QWidget* widget) {
    return QLatin1String(widget->metaObject()->className()).startsWith(QLatin1String("Tfrm"));
}

// A widget a user can see in the window, or see by choosing its tab; a form shown inside
// the window (a plug-in's) is walked as a form of its own.
bool Reachable(const QWidget* widget, const QWidget* window) {
    for (const QWidget* at = widget; at && at != window; at = at->parentWidget()) {
        if (IsForm(at))
            return false;
        if (at->width() <= 0 || at->height() <= 0)
            return false;
        if (!at->isHidden())
            continue;
        const auto* stack = qobject_cast<const QStackedWidget*>(at->parentWidget());
        const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (!tabs || !TabShown(*tabs, tabs->indexOf(const_cast<QWidget*>(at))))
            return false;
    }
    return true;
}

QString PlainText(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return plain.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
}

void CollectMenu(const QMenu* menu, const QString& owner, std::vector<ShownText>& texts,
                 std::set<const QAction*>& seen) {
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || !seen.insert(action).second)
            continue;
        const QString name = action->objectName().isEmpty() ? owner : action->objectName();
        texts.push_back({name, action->text()});
        if (action->menu())
            CollectMenu(action->menu(), name, texts, seen);
    }
}

// The columns whose cells hold the program's own words (sides, open/close, hedge, status,
// order kinds), not the server's data.
bool FixedVocabularyColumn(const QString& name) {
    static const QStringList columns = {
        QStringLiteral("EntrustBS"),   QStringLiteral("EntrustKP"),
        QStringLiteral("HedgeType"),   QStringLiteral("EntrustStatus"),
        QStringLiteral("EntrustType"), QStringLiteral("EntrustProp"),
        QStringLiteral("ExchType"),    QStringLiteral("BS"),
        QStringLiteral("KP"),          QStringLiteral("Status"),
    };
    return columns.contains(name);
}

// Every text of the window a user can read: its caption, labels, buttons, group and tab
// titles, list items, grid headers and fixed-vocabulary cells, menu items.
std::vector<ShownText> ShownTexts(QWidget* window) {
    std::vector<ShownText> texts;
    texts.push_back({QStringLiteral("Caption"), window->windowTitle()});
    std::set<const QAction*> seenActions;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (qobject_cast<QMenu*>(widget)) {
            CollectMenu(qobject_cast<QMenu*>(widget), ObjectPath(widget, window), texts,
                        seenActions);
            continue;
        }
        if (!Reachable(widget, window))
            continue;
        const QString path = ObjectPath(widget, window);
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.push_back({path, PlainText(label->text())});
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts.push_back({path, button->text()});
            if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->menu())
                CollectMenu(tool->menu(), path, texts, seenActions);
        }
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts.push_back({path, group->title()});
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                if (TabShown(*tabs, i))
                    texts.push_back({ObjectPath(tabs->widget(i), window), tabs->tabText(i)});
        if (auto* bar = qobject_cast<QTabBar*>(widget);
            bar && !qobject_cast<QTabWidget*>(bar->parentWidget()))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    texts.push_back({path, bar->tabText(i)});
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts.push_back({path, combo->itemText(i)});
        if (auto* list = qobject_cast<QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i)
                texts.push_back({path, list->item(i)->text()});
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            texts.push_back({path, edit->placeholderText()});
        if (auto* bar = qobject_cast<QMenuBar*>(widget))
            for (QAction* action : bar->actions())
                if (action->isVisible())
                    texts.push_back({path, action->text()});
        if (auto* grid = qobject_cast<StringGrid*>(widget)) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (grid->isColumnHidden(column) || grid->columnWidth(column) <= 0)
                    continue;
                const QString where =
                    path + QStringLiteral(".Columns[") + grid->column(column).name + u']';
                texts.push_back({where, grid->headerText(column)});
                if (!FixedVocabularyColumn(grid->column(column).name))
                    continue;
                for (int row = 1; row < grid->rowCount(); ++row)
                    texts.push_back({where, grid->cell(column, row)});
            }
        } else if (auto* view = qobject_cast<QTableView*>(widget); view && view->model()) {
            for (int column = 0; column < view->model()->columnCount(); ++column)
                if (!view->isColumnHidden(column))
                    texts.push_back(
                        {path, view->model()->headerData(column, Qt::Horizontal).toString()});
        }
    }
    return texts;
}

// Texts that are data, not the program's words: the site name the installation's
// Client.ini gives, and what the peer sends as any broker would (the account holder's
// name, the site's welcome text, contract names, trading codes, the agent's clients and
// groups). They
// stay as they came in either language.
QString WithoutData(QString text) {
    static const QRegularExpression contractName(
        QStringLiteral("\\b[A-Za-z]{1,2}\\d{3,4}\\|[^|]*"));
    // The trading codes the broker gives the account on each exchange.
    static const QRegularExpression tradingCode(QStringLiteral("\\b[A-Z]{2}\\d{5}\\b"));
    text.remove(contractName);
    text.remove(tradingCode);
    for (const char* data : {"本地", "张三", "欢迎使用", "王五", "赵六", "白糖组", "铜组"})
        text.remove(QString::fromUtf8(data));
    return text;
}

bool HasHan(const QString& text) {
    static const QRegularExpression han(QStringLiteral("[\\p{Han}\\x{3000}-\\x{303F}\\x{FF01}-"
                                                       "\\x{FF5E}]"));
    return text.contains(han);
}

// The Western words of a text that holds no Han character: an English text shown where the
// form gives a Chinese one. Chinese texts may name a key, a unit or a product in Latin letters
// ("USB Key证书", "[Page Down]翻页"); names the form itself writes in Latin letters (a
// protocol, the certificate window's caption, a colour sample, a web address) are allowed.
QStringList WesternWords(const QString& text) {
    static const QStringList allowed = {
        QStringLiteral("socks"), QStringLiteral("http"), QStringLiteral("English"),
        QStringLiteral("CA"),    QStringLiteral("ABC"),
    };
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    static const QRegularExpression address(QStringLiteral("https?://\\S*"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    if (text.contains(han))
        return found;
    const QString plain = QString(text).remove(address).remove(u'&');
    for (auto match = word.globalMatch(plain); match.hasNext();) {
        const QString w = match.next().captured();
        if (!allowed.contains(w))
            found << w;
    }
    return found;
}

// The headers a shown grid cuts: the header font's advance of the text and the header's
// margins either side wider than the column.
std::vector<std::string> CutHeaders(const StringGrid& grid) {
    std::vector<std::string> cut;
    const QHeaderView* header = grid.horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QString title = grid.headerText(column);
        const int width = grid.columnWidthOf(column);
        if (grid.isColumnHidden(column) || width <= 0 || title.isEmpty())
            continue;
        if (metrics.horizontalAdvance(title) + 2 * margin > width)
            cut.push_back(grid.objectName().toStdString() + "." +
                          grid.column(column).name.toStdString() + " \"" + title.toStdString() +
                          "\" in " + std::to_string(width));
    }
    return cut;
}

// A push button's size hint keeps the style's least button width, which a designed
// button may go below with its text whole; a check box or radio button needs its hint.
int NeededWidth(const QAbstractButton& button) {
    if (const auto* push = qobject_cast<const QPushButton*>(&button))
        return push->fontMetrics().horizontalAdvance(push->text()) + 8;
    return button.sizeHint().width();
}

// The labels and buttons of a window that show their texts cut: narrower than the text
// (a label) or than what the style needs to show it whole (a button or check box).
std::vector<std::string> CutTexts(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        int needed = 0;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget);
            label && !label->wordWrap() && !Qt::mightBeRichText(label->text())) {
            text = label->text();
            needed = label->fontMetrics().horizontalAdvance(text);
            if (needed > label->contentsRect().width())
                cut.push_back(ObjectPath(label, &window).toStdString() + " \"" +
                              text.toStdString() + "\" in " +
                              std::to_string(label->contentsRect().width()));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                   button && !button->text().isEmpty() && button->width() < NeededWidth(*button)) {
            cut.push_back(ObjectPath(button, &window).toStdString() + " \"" +
                          button->text().toStdString() + "\" in " +
                          std::to_string(button->width()));
        }
    }
    return cut;
}

// The items of a window's shown combo boxes wider than the box's text field.
std::vector<std::string> CutComboItems(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QComboBox* combo : window.findChildren<QComboBox*>()) {
        if (!combo->isVisible())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const int room =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) > room)
                cut.push_back(ObjectPath(combo, &window).toStdString() + " \"" +
                              combo->itemText(i).toStdString() + "\" in " + std::to_string(room));
    }
    return cut;
}

// Cells of the program's own words: the vocabulary columns, the verification column, the
// agent's all-clients row and the labels of its fund grid.
bool WordCell(const StringGrid& grid, const QString& name, int row) {
    if (FixedVocabularyColumn(name) || name == QLatin1String("CheckFlag") ||
        name == QLatin1String("EntrustType") || name == QLatin1String("Hedge"))
        return true;
    if (grid.objectName() == QLatin1String("AdvGridClientForQry"))
        return row == 1;
    return grid.objectName() == QLatin1String("AdvGridQueryFund") &&
           name.startsWith(QLatin1String("Label"));
}

// The word cells of a shown grid wider than the cell shows whole, as the grid measures a
// text it is to show (the line between the cells, the margins, the characters' advances).
std::vector<std::string> CutWords(const QWidget& window) {
    std::vector<std::string> cut;
    for (const StringGrid* grid : window.findChildren<StringGrid*>()) {
        if (!grid->isVisible())
            continue;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QString name = grid->column(column).name;
            const int width = grid->columnWidthOf(column);
            if (grid->isColumnHidden(column) || width <= 0)
                continue;
            const QFont font =
                grid->column(column).font ? *grid->column(column).font : grid->font();
            for (int row = 1; row < grid->rowCount(); ++row) {
                const QString text = grid->cell(column, row);
                if (!text.isEmpty() && WordCell(*grid, name, row) &&
                    grid->cellWidthToShow(text, font) > width)
                    cut.push_back(grid->objectName().toStdString() + "." + name.toStdString() +
                                  " \"" + text.toStdString() + "\" in " + std::to_string(width));
            }
        }
    }
    return cut;
}

// What a window the walk opened shows cut or squeezed: a grid narrower than its shown
// columns, a text field narrower than `fieldChars` Han characters, a label narrower or
// (wrapped) lower than its text.
std::vector<std::string> Squeezed(const QWidget& window, int fieldChars) {
    std::vector<std::string> found;
    for (const StringGrid* grid : window.findChildren<StringGrid*>()) {
        if (!grid->isVisible())
            continue;
        int columns = 0;
        for (int column = 0; column < grid->columnCount(); ++column)
            if (!grid->isColumnHidden(column))
                columns += grid->columnWidthOf(column);
        if (columns > grid->viewport()->width())
            found.push_back(grid->objectName().toStdString() + " columns " +
                            std::to_string(columns) + " in " +
                            std::to_string(grid->viewport()->width()));
    }
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        const int needed =
            edit->fontMetrics().horizontalAdvance(QString(fieldChars, QChar(0x6C49)));
        if (edit->isVisible() && !qobject_cast<QComboBox*>(edit->parentWidget()) &&
            edit->width() < needed)
            found.push_back(edit->objectName().toStdString() + " " + std::to_string(edit->width()) +
                            " wide");
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const QRect room = label->contentsRect();
        const bool cut = label->wordWrap()
                             ? label->heightForWidth(label->width()) > label->height()
                             : label->fontMetrics().horizontalAdvance(label->text()) > room.width();
        if (cut)
            found.push_back(label->objectName().toStdString() + " \"" +
                            label->text().toStdString() + "\"");
    }
    return found;
}

// Checks the texts of every window of the program when it shows, wherever the walk
// opened it from (also those that open by themselves: the certificate dialog at
// start-up, the waiting window, message pop-ups).
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void(QWidget&)> check) : check_(std::move(check)) {
        qApp->installEventFilter(this);
    }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !widget || !widget->isWindow() ||
            widget->objectName().isEmpty() || qobject_cast<QMenu*>(widget))
            return false;
        // After the window's own show handling, which translates it.
        QPointer<QWidget> shown = widget;
        QMetaObject::invokeMethod(
            this,
            [this, shown] {
                if (shown && shown->isVisible())
                    check_(*shown);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QWidget&)> check_;
};

class UserWalkLanguages : public PeerLanguageTest {
public:
    void SetUp() override {
        language_ = GetParam();
        PeerLanguageTest::SetUp();
    }

    // The interface language chosen and the program started again.
    void UseLanguage(int language) {
        language_ = language;
        ASSERT_TRUE(StartInLanguage(language));
    }

    bool English() const { return language_ == LanguageId::English; }

    // The module whose key table names the window: a plug-in's form class lives in the
    // plug-in's library.
    static QString ModuleOf(const QWidget& window) {
        Dl_info info{};
        if (dladdr(window.metaObject(), &info) != 0 && info.dli_fname) {
            const QString file = QFileInfo(QFile::decodeName(info.dli_fname)).fileName();
            for (const char* plugin : {"c_mervit", "c_sorbane"})
                if (file.startsWith(QLatin1String(plugin)))
                    return QLatin1String(plugin);
        }
        return QStringLiteral("Velontra");
    }

    void CheckTexts(QWidget& window) { CheckTexts(window, ModuleOf(window)); }

    // Every readable text of the window in the interface language, each fault named by
    // form and object.
    void CheckTexts(QWidget& window, const QString& module) {
        const QString form = module + u'.' + window.objectName();
        walked_.insert(form);
        for (const ShownText& shown : ShownTexts(&window)) {
            const QString text = WithoutData(shown.text).trimmed();
            if (text.isEmpty())
                continue;
            if (English()) {
                EXPECT_FALSE(HasHan(text))
                    << form.toStdString() << "." << shown.object.toStdString() << ": \""
                    << text.toStdString() << "\"";
            } else {
                const QStringList words = WesternWords(text);
                EXPECT_TRUE(words.isEmpty())
                    << form.toStdString() << "." << shown.object.toStdString() << ": \""
                    << text.toStdString() << "\"";
            }
        }
        // Nor does a grid the user sees cut a header in its designed width.
        for (const StringGrid* grid : window.findChildren<StringGrid*>())
            if (grid->isVisible() && grid->horizontalHeader()->isVisible()) {
                EXPECT_EQ(CutHeaders(*grid), std::vector<std::string>{}) << form.toStdString();
            }
    }

    // Does what opens the window `name` (a click); once it shows, `work` runs on it (the
    // watcher has checked its texts by then); then it is closed as its user closes it,
    // unless `work` closed it or leaves it open on purpose.
    bool Visit(const QString& name, const std::function<void()>& open,
               const std::function<void(QWidget&)>& work = {}, bool close = true) {
        QPointer<QWidget> found;
        bool done = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (found)
                return;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // A plug-in's form shows inside the main window: the watcher sees windows
                // only, so its texts are checked here.
                QWidget* shown = top->objectName() == name ? top
                                                           : (top->isWindow() && top->isVisible()
                                                                  ? top->findChild<QWidget*>(name)
                                                                  : nullptr);
                if (!shown || !shown->isVisible())
                    continue;
                found = shown;
                poll.stop();
                // The watcher's check is queued behind the show.
                QCoreApplication::processEvents();
                if (!shown->isWindow())
                    CheckTexts(*shown);
                if (work)
                    work(*shown);
                // Read again before it closes: lists its answers filled after it showed.
                if (found && found->isVisible())
                    CheckTexts(*found);
                if (close && found && found->isVisible() && found->isWindow())
                    found->close();
                done = true;
                return;
            }
        });
        poll.start(5);
        open();
        const bool visited = pumpEventsUntil([&] { return done; });
        EXPECT_TRUE(visited) << name.toStdString() << " did not show";
        return visited;
    }

    // A click on the menu tool bar's button of a main menu, then on the item in the
    // drop-down menu that opens.
    void ClickMenuItem(TfrmMain& window, const char* menuName, const char* itemName) {
        QToolBar* bar = window.Menus()->tlbMenu();
        auto* button =
            bar->findChild<QToolButton*>(QStringLiteral("tbtn") + QLatin1String(menuName).mid(3));
        ASSERT_TRUE(button) << menuName;
        QAction* item = window.Menus()->item(QLatin1String(itemName));
        ASSERT_TRUE(item) << itemName;
        // Whether every menu opens by mouse at this width is the menu walk's matter; here a
        // menu the tool bar cannot show is opened by its item, so that its windows are
        // still read in both languages.
        if (!button->isVisible()) {
            std::cout << "  " << menuName << " is not on screen; " << itemName
                      << " opened by its item\n";
            QTimer::singleShot(0, item, &QAction::trigger);
            return;
        }
        EXPECT_TRUE(MenuClicks::ChooseShown(window, *bar, item));
    }

    int language_ = LanguageId::Chinese;
    std::set<QString> walked_;
    ShowWatcher watcher_{[this](QWidget& window) { CheckTexts(window); }};
};

} // namespace

namespace {

// A window the user opens from the main window's menus: the menu and its item, the
// window that shows, and what the user does inside it (opening the windows it opens).
struct MenuWindow {
    const char* menu;
    const char* item;
    const char* form;
    std::function<void(UserWalkLanguages&, QWidget&)> inside;
};

// An account the walk logs in with, the windows its menus open, and what else the user
// opens as that account.
struct WalkAccount {
    const char* account;
    const char* password;
    std::vector<MenuWindow> windows;
    std::function<void(UserWalkLanguages&, TfrmMain&)> more;
};

template <class T> T* Named(QWidget& window, const char* name) {
    return window.findChild<T*>(QLatin1String(name));
}

// A contract typed over what the code box holds and left by Tab, which asks for its check;
// true once `answered` says the window shows what the check's answer brought.
bool EnterContract(QComboBox& code, const char* contract, const std::function<bool()>& answered) {
    // A window the walk closed may have taken the activation with it (offscreen there is no
    // window manager to hand it on), and without it the focus leaves no box.
    QApplication::setActiveWindow(code.window());
    code.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(code.window()))
        return false;
    QTest::mouseClick(code.lineEdit(), Qt::LeftButton);
    QTest::keyClick(code.lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(code.lineEdit(), QLatin1String(contract));
    QTest::keyClick(code.lineEdit(), Qt::Key_Tab);
    return pumpEventsUntil(answered);
}

bool HasItemStartingWith(const QComboBox& box, QChar first) {
    for (int i = 0; i < box.count(); ++i)
        if (box.itemText(i).startsWith(first))
            return true;
    return false;
}

// The order panel's lists once a Shanghai contract is entered: close-today joins the
// open/close box.
void EnterShanghaiContract(UserWalkLanguages& walk, QWidget& panel, QWidget& window) {
    auto* code = Named<QComboBox>(panel, "cbbEntrustCode");
    auto* kp = Named<QComboBox>(panel, "cbbEntrustKP");
    ASSERT_TRUE(code && kp && code->isVisible());
    ASSERT_TRUE(EnterContract(*code, "cu2501", [&] { return HasItemStartingWith(*kp, u'4'); }))
        << walk.Diagnosis();
    walk.CheckTexts(window);
    // Each box shows its longest item whole, close-today among them, and each label its text.
    QCoreApplication::processEvents();
    EXPECT_EQ(CutComboItems(panel), std::vector<std::string>{});
    EXPECT_EQ(CutTexts(panel), std::vector<std::string>{});
}

void ClickTabOf(QTabWidget& tabs, int index) {
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(index).center());
}

// The preview of a group order, as the agent asks for it with the details box ticked, typed
// into the entry and left unsent.
void WalkAgentOrderPreview(UserWalkLanguages& walk, QWidget& agent) {
    auto* details = Named<QCheckBox>(agent, "chkShowDetail");
    auto* groups = Named<QComboBox>(agent, "cbbGroupList");
    auto* code = Named<QComboBox>(agent, "cbbEntrustCode");
    auto* price = Named<QLineEdit>(agent, "edtEntrustPrice");
    auto* lots = Named<QLineEdit>(agent, "edtEntrustAmount");
    ASSERT_TRUE(details && groups && code && price && lots);
    if (!details->isChecked())
        QTest::mouseClick(details, Qt::LeftButton, {},
                          QPoint(details->height() / 2, details->height() / 2));
    ASSERT_TRUE(details->isChecked());
    groups->setFocus();
    for (int i = 0; i < groups->count() && !groups->currentText().startsWith(u'2'); ++i)
        QTest::keyClick(groups, Qt::Key_Down);
    ASSERT_TRUE(groups->currentText().startsWith(u'2')) << groups->currentText().toStdString();
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("cu2501"));
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_TRUE(pumpEventsUntil([&] { return !price->text().isEmpty(); }));
    // The entry's lists as the contract's answer left them.
    walk.CheckTexts(agent);
    lots->setFocus();
    lots->selectAll();
    QTest::keyClicks(lots, QStringLiteral("6"));
    const auto booked = [&] {
        std::size_t count = 0;
        for (const char* account : {"80001", "80002", "80003", "80008"})
            count += walk.peer->Orders().Entrusts(account).size();
        return count;
    };
    const std::size_t before = booked();
    walk.Visit(QStringLiteral("frmEntrustDetail"),
               [&] { QTest::mouseClick(Named<QPushButton>(agent, "btnEntrust"), Qt::LeftButton); });
    // Closed, the preview sends nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(booked(), before);
}

// The order and deal query pages, clicked by their tabs, with the totals below their grids
// as the account's orders and deals filled them.
void WalkQueryTotals(UserWalkLanguages& walk, TfrmMain& window) {
    TradeQueryPages* pages = window.TradePages();
    QTabBar* tabs = pages->tabBar();
    const struct {
        const char* page;
        const char* totals;
    } kQueries[] = {{"tsQueryEntrust", "lblEntrustHand"}, {"tsQueryBusiness", "lblTotalBusin"}};
    for (const auto& query : kQueries) {
        SCOPED_TRACE(query.page);
        auto* page = Named<QWidget>(window, query.page);
        auto* totals = Named<QLabel>(window, query.totals);
        ASSERT_TRUE(page && totals);
        const int index = pages->indexOf(page);
        ASSERT_TRUE(index >= 0 && TabShown(*pages, index));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(pages->currentWidget(), page);
        ASSERT_TRUE(pumpEventsUntil([&] { return !totals->text().isEmpty(); })) << walk.Diagnosis();
        EXPECT_TRUE(totals->isVisible());
        walk.CheckTexts(window);
    }
}

// The agent window's page as shown shows its captions, buttons, box items and the words of
// its grids whole.
void CheckWhole(QWidget& agent) {
    // The query grids fill from the peer's answers.
    auto* orders = agent.findChild<StringGrid*>(QStringLiteral("AdvGridQryEntrust"));
    if (orders && orders->isVisible()) {
        EXPECT_TRUE(pumpEventsUntil([&] { return !orders->cell(0, 1).isEmpty(); }));
    }
    // Totals written by the last answer are laid out as the event loop's next turn does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(CutTexts(agent), std::vector<std::string>{});
    EXPECT_EQ(CutComboItems(agent), std::vector<std::string>{});
    EXPECT_EQ(CutWords(agent), std::vector<std::string>{});
}

// The agent window: its clients verified as the agent does (80003's password typed anew),
// then every page and inner page clicked and read, and the group page's edit windows
// opened by their buttons.
void WalkAgentWindow(UserWalkLanguages& walk, QWidget& agent) {
    // The verification page's own texts read before its clients are verified.
    ASSERT_TRUE(VerifyAgentMembers(agent, [&] { walk.CheckTexts(agent); }));
    auto* pages = Named<QTabWidget>(agent, "pgczx");
    auto* queries = Named<QTabWidget>(agent, "pgcQuery");
    ASSERT_TRUE(pages && queries);
    int pagesWalked = 0;
    for (int page = 0; page < pages->count(); ++page) {
        if (!pages->isTabVisible(page) || !pages->isTabEnabled(page))
            continue;
        SCOPED_TRACE(pages->widget(page)->objectName().toStdString());
        ClickTabOf(*pages, page);
        EXPECT_EQ(pages->currentIndex(), page);
        QCoreApplication::processEvents();
        walk.CheckTexts(agent);
        CheckWhole(agent);
        ++pagesWalked;
        if (pages->widget(page) == Named<QWidget>(agent, "tsEntrust"))
            WalkAgentOrderPreview(walk, agent);
        if (pages->widget(page) == Named<QWidget>(agent, "tsQuery")) {
            // The clients' orders read include the close-today words.
            auto* orders = Named<StringGrid>(agent, "AdvGridQryEntrust");
            const int kp = orders->columnByName(QStringLiteral("EntrustKP"));
            QStringList words;
            for (int row = 1; row < orders->rowCount(); ++row)
                words << orders->cell(kp, row);
            EXPECT_TRUE(words.join(QLatin1Char('|'))
                            .contains(walk.English() ? QStringLiteral("Close today")
                                                     : QStringLiteral("平今")))
                << words.join(QLatin1Char('|')).toStdString();
            for (int inner = 0; inner < queries->count(); ++inner) {
                if (!queries->isTabVisible(inner) || !queries->isTabEnabled(inner))
                    continue;
                ClickTabOf(*queries, inner);
                EXPECT_EQ(queries->currentIndex(), inner);
                QCoreApplication::processEvents();
                walk.CheckTexts(agent);
                CheckWhole(agent);
            }
        }
        if (pages->widget(page) == Named<QWidget>(agent, "tsConfig")) {
            walk.Visit(QStringLiteral("frmCombineGroupEdit"), [&] {
                QTest::mouseClick(Named<QPushButton>(agent, "btnAddGroup"), Qt::LeftButton);
            });
            walk.Visit(QStringLiteral("frmCombineClientEdit"), [&] {
                QTest::mouseClick(Named<QPushButton>(agent, "btnAddClient"), Qt::LeftButton);
            });
        }
    }
    // The orders, query and group pages; the parked-order page shows only when the trade
    // settings use parked orders.
    EXPECT_GE(pagesWalked, 3);
}

} // namespace

TEST_P(UserWalkLanguages, EveryFormSpeaksTheInterfaceLanguage) {
    const WalkAccount accounts[] = {
        {"80001",
         "111111",
         {
             {"mniQueryMenu", "NShowCodeBailInfo", "frmQueryBail", {}},
             {"mniQueryMenu", "mniNEntrustLog", "frmLogView", {}},
             {"mniQueryMenu", "NShowSysMsg", "frmSysMsg", {}},
             {"mniQueryMenu", "mniNQueryHisData", "frmQueryHisdata", {}},
             {"mniConfigMenu", "NChangePass", "frmChangePass", {}},
             {"mniConfigMenu", "NSelfPriceSelect", "frmSelfPriceSelect", {}},
             {"mniConfigMenu", "NHexlune", "frmSetHexlune",
              [](UserWalkLanguages& walk, QWidget& editor) {
                  EXPECT_EQ(Squeezed(editor, 0), std::vector<std::string>{});
                  walk.Visit(
                      QStringLiteral("frmSetHotkey"),
                      [&] {
                          QTest::mouseClick(Named<QPushButton>(editor, "btnAdd"), Qt::LeftButton);
                      },
                      [](QWidget& keys) {
                          EXPECT_EQ(Squeezed(keys, 6), std::vector<std::string>{});
                          // Sized for its two fields, not spread over a large window.
                          EXPECT_LE(keys.height(), keys.sizeHint().height() * 5 / 4);
                          EXPECT_LE(keys.width(), std::max(keys.sizeHint().width(), 320));
                      });
              }},
             {"mniConfigMenu", "NQuickModel", "frmSetHexlune",
              [](UserWalkLanguages&, QWidget& editor) {
                  EXPECT_EQ(Squeezed(editor, 0), std::vector<std::string>{});
              }},
             {"mniConfigMenu", "mniNMenuHotKey", "frmSetMenuHotKey", {}},
             {"mniConfigMenu", "NEntrustConfig", "frmEntrustConfig", {}},
             {"mniConfigMenu", "NPriceLink", "frmPriceLink",
              [](UserWalkLanguages& walk, QWidget& links) {
                  walk.Visit(QStringLiteral("frmSetPriceLinkConfig"), [&] {
                      QTest::mouseClick(Named<QPushButton>(links, "btnNew"), Qt::LeftButton);
                  });
              }},
             {"mniServiceMenu", "mniNSetIdentityInfo", "frmSetIdentityInfo",
              [](UserWalkLanguages&, QWidget& identity) {
                  // Each field holds the 25 characters the text may have.
                  EXPECT_EQ(Squeezed(identity, 25), std::vector<std::string>{});
              }},
             {"mniServiceMenu", "mniNPreService", "frmPreService", {}},
             {"mniServiceMenu", "minNAlarm", "frmAlarm",
              [](UserWalkLanguages& walk, QWidget& alarms) {
                  walk.Visit(QStringLiteral("frmAddAlarm"), [&] {
                      QTest::mouseClick(Named<QPushButton>(alarms, "btnAdd"), Qt::LeftButton);
                  });
              }},
             {"mniServiceMenu", "mniAlarmQuery", "frmAlarmQuery", {}},
             {"mniHelpMenu", "mniNAbout", "frmAbout",
              [](UserWalkLanguages&, QWidget& about) {
                  EXPECT_EQ(Squeezed(about, 0), std::vector<std::string>{});
              }},
         },
         // The general entrust window, opened by its fast button as the user opens it,
         // inside the main window.
         [](UserWalkLanguages& walk, TfrmMain& window) {
             WalkQueryTotals(walk, window);
             const auto clickFast = [&](const char* name) {
                 QToolBar* fast = window.Menus()->tlbFast();
                 QAction* action = fast->findChild<QAction*>(QLatin1String(name));
                 ASSERT_TRUE(action && action->isVisible()) << name;
                 QTest::mouseClick(fast->widgetForAction(action), Qt::LeftButton);
             };
             clickFast("btnCommEntrust");
             QWidget* form = nullptr;
             ASSERT_TRUE(pumpEventsUntil([&] {
                 for (QWidget* child : window.findChildren<QWidget*>())
                     if (IsForm(child) && child->isVisible() && ModuleOf(*child) != u"Velontra")
                         form = child;
                 return form != nullptr;
             })) << walk.Diagnosis();
             QCoreApplication::processEvents();
             walk.CheckTexts(*form);
             EXPECT_EQ(CutTexts(*form), std::vector<std::string>{});
             // The condition box fills once the contract's exchange is known; each exchange
             // has its own conditions.
             auto* code = form->findChild<QComboBox*>(QStringLiteral("cbbEntrustCode"));
             auto* condition = form->findChild<QComboBox*>(QStringLiteral("cbbEntrustCondition"));
             ASSERT_TRUE(code && condition);
             const struct {
                 const char* contract;
                 const char* first;
             } kContracts[] = {{"m2501", "0 "}, {"SR2501", "2 "}};
             for (const auto& entered : kContracts) {
                 SCOPED_TRACE(entered.contract);
                 const QString firstItem = QLatin1String(entered.first);
                 ASSERT_TRUE(EnterContract(*code, entered.contract, [&] {
                     return condition->count() > 0 && condition->itemText(0).startsWith(firstItem);
                 })) << walk.Diagnosis();
                 walk.CheckTexts(*form);
             }
             const auto* side = form->findChild<QComboBox*>(QStringLiteral("cbbEntrustBS"));
             ASSERT_NE(side, nullptr);
             EXPECT_GE(side->width(), side->sizeHint().width()) << "the side box cuts its sides";
             clickFast("btnNormalEntrust");
             walk.CheckTexts(window);
             // The mini order window, by its fast button, at its designed size or as much
             // wider as its English labels need.
             walk.Visit(
                 QStringLiteral("frmMiniEntrust"), [&] { clickFast("btnMiniEntrust"); },
                 [&walk](QWidget& mini) {
                     EXPECT_EQ(mini.height(), 417);
                     EXPECT_GE(mini.width(), 186);
                     EXPECT_EQ(CutTexts(mini), std::vector<std::string>{});
                     auto* panel = Named<QWidget>(mini, "pnlMiniEntrust");
                     ASSERT_NE(panel, nullptr);
                     EnterShanghaiContract(walk, *panel, mini);
                 });
             // The main window's own order panel, back from the mini window.
             ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
             EnterShanghaiContract(walk, *window.EntrustPanel(), window);
         }},
        // The agent window needs an agent account: the demo agent logs in after.
        {"80008",
         "888888",
         {{"mniEntrustMenu", "mniNCombineTrade", "frmCombinEntrust", WalkAgentWindow}},
         {}},
    };
    bool firstLogin = true;
    for (const WalkAccount& login : accounts) {
        SCOPED_TRACE(login.account);
        TfrmMain window;
        // The login dialog, with the dialogs it opens at the first login; then the account
        // typed and 登录 clicked.
        ASSERT_TRUE(Visit(
            QStringLiteral("frmLogin"), [&] { window.Start(); },
            [&](QWidget& dialog) {
                if (firstLogin) {
                    Visit(
                        QStringLiteral("frmCommConfig"),
                        [&] {
                            QTest::mouseClick(Named<QPushButton>(dialog, "btnCommConfig"),
                                              Qt::LeftButton);
                        },
                        [&](QWidget& config) {
                            Visit(QStringLiteral("frmSetConfig"), [&] {
                                QTest::mouseClick(Named<QPushButton>(config, "btnNew"),
                                                  Qt::LeftButton);
                            });
                        });
                    Visit(QStringLiteral("frmTestSpeed"), [&] {
                        QTest::mouseClick(Named<QPushButton>(dialog, "btnTestSpeed"),
                                          Qt::LeftButton);
                    });
                    Visit(QStringLiteral("frmKeyBoard"), [&] {
                        QTest::mouseClick(Named<QPushButton>(dialog, "btnKeyboard"),
                                          Qt::LeftButton);
                    });
                }
                auto* account = Named<QLineEdit>(dialog, "edtFundAccount");
                auto* password = Named<QLineEdit>(dialog, "edtClientKey");
                ASSERT_TRUE(account && password);
                account->setFocus();
                account->selectAll();
                QTest::keyClicks(account, QLatin1String(login.account));
                password->setFocus();
                password->selectAll();
                QTest::keyClicks(password, QLatin1String(login.password));
                QTest::mouseClick(Named<QPushButton>(dialog, "btnLogin"), Qt::LeftButton);
            },
            false));
        firstLogin = false;
        ASSERT_TRUE(pumpEventsUntil([&] {
            return window.isVisible() && window.StartupSteps().isEmpty() &&
                   peer->WaitForRequests(620001, 5, 0ms);
        })) << Diagnosis();
        CheckTexts(window);

        for (const MenuWindow& entry : login.windows) {
            SCOPED_TRACE(entry.item);
            Visit(
                QLatin1String(entry.form), [&] { ClickMenuItem(window, entry.menu, entry.item); },
                [&](QWidget& shown) {
                    if (entry.inside)
                        entry.inside(*this, shown);
                });
        }
        if (login.more)
            login.more(*this, window);
    }

    std::cout << "forms walked in " << GetParam() << ": " << walked_.size() << "\n";
    for (const QString& form : walked_)
        std::cout << "  " << form.toStdString() << "\n";
}

// Each trade page's grids at the default window size show their headers whole: at the first
// login in the other language, and after the user switched to this one, when the style
// files hold the widths the program chose for the other language's headers. A width the
// user dragged stays in either language.
TEST_P(UserWalkLanguages, EveryTradePageShowsItsHeadersWhole) {
    const int other = English() ? LanguageId::Chinese : LanguageId::English;
    const QString dragGrid = QStringLiteral("AdvGridQueryEntrust");
    const QString dragColumn = QStringLiteral("ContractCode");
    int dragged = 0;
    for (const int language : {other, GetParam()}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        TfrmMain window;
        ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        TradeQueryPages* pages = window.TradePages();
        QTabBar* tabs = pages->tabBar();
        int gridsSeen = 0;
        for (int page = 0; page < tabs->count(); ++page) {
            if (!TabShown(*pages, page))
                continue;
            SCOPED_TRACE(tabs->tabText(page).toStdString());
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            ASSERT_EQ(pages->currentIndex(), page);
            for (StringGrid* grid : pages->widget(page)->findChildren<StringGrid*>()) {
                if (!grid->isVisible() || !grid->horizontalHeader()->isVisible())
                    continue;
                ++gridsSeen;
                EXPECT_EQ(CutHeaders(*grid), std::vector<std::string>{});
                if (grid->objectName() != dragGrid)
                    continue;
                const int column = grid->columnByName(dragColumn);
                ASSERT_GE(column, 0);
                if (dragged > 0) {
                    EXPECT_EQ(grid->columnWidthOf(column), dragged);
                    continue;
                }
                // The user drags the right edge of the column's title 40 pixels wider.
                QHeaderView* header = grid->horizontalHeader();
                dragged = grid->columnWidthOf(column) + 40;
                const QPoint edge(header->sectionViewportPosition(column) +
                                      header->sectionSize(column) - 1,
                                  header->height() / 2);
                QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
                QTest::mouseMove(header->viewport(), edge + QPoint(20, 0));
                QTest::mouseMove(header->viewport(), edge + QPoint(40, 0));
                QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(40, 0));
                ASSERT_EQ(grid->columnWidthOf(column), dragged);
            }
        }
        EXPECT_GE(gridsSeen, 7);
    }
    EXPECT_GT(dragged, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, UserWalkLanguages,
                         ::testing::Values(LanguageId::English, LanguageId::Chinese), LanguageName);
