/*
 * Gives tests the host side of a library manager. RecordingOutsideHost is handed to the manager
 * through its interfaces, stores calls in public members for later checks, and replies from
 * scriptedAnswer or answerFor, which a test sets beforehand. Its widgets are real Qt ones, so a
 * QApplication must exist before it is built. ScratchProgramFolder redirects AppPaths and has to
 * be in place before libraries are looked up there. LoadedLibrary comes last, because it attaches
 * to a library already in the process and reaches its state from the other side.
 */
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include "AppPaths.h"
#include "BizPacket.h"
#include "EventPump.h"
#include "IAutoCodeHost.h"
#include "ILibraryPages.h"
#include "IOutsideLink.h"
#include "IOutsideMessages.h"
#include "IOutsideRecords.h"
#include "IOutsideWindowControls.h"
#include "IProfitHost.h"
#include "ITradeCard.h"
#include "PluginUserInfo.h"
#include "StandIn.h"
#include "TDLLInitParam.h"
#include "TROperator.h"

// The library a manager bound, reached through the same loaded instance, and the state
// it shows the test through the export `stateExport`.
template <class State> class LoadedLibrary {
public:
    // RTLD_NOLOAD loads nothing: dlopen gives a handle only if this library is already in the
    // process. Built too early, the object keeps a null handle_ and loaded() stays false.
    LoadedLibrary(const QString& path, const char* stateExport)
        : handle_(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD)),
          stateExport_(stateExport) {}
    // A successful dlopen raises the reference count even with RTLD_NOLOAD, so this gives back
    // just that one reference and leaves the manager's own in place.
    ~LoadedLibrary() {
        if (handle_)
            dlclose(handle_);
    }
    // A copy would hold the same handle and close it twice for one dlopen.
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    bool loaded() const { return handle_ != nullptr; }
    // Looks the export up again on each call and asks the library for its state. State must match
    // the type the library was built with, since the cast from dlsym's plain address checks
    // nothing.
    State* operator->() const {
        using StateFunc = State* (*)();
        auto state = reinterpret_cast<StateFunc>(dlsym(handle_, stateExport_));
        return state ? state() : nullptr;
    }

private:
    void* handle_;
    // Only the pointer is kept, so the text must outlive this object, as a string literal does.
    const char* stateExport_;
};

// A program folder of its own, holding the libraries a test puts there under the
// names the host looks for.
class ScratchProgramFolder {
public:
    ScratchProgramFolder() {
        // The old folder has to be read before it is replaced, or the destructor could not put it
        // back. QTemporaryDir::path() ends without a slash, so one is added.
        previous_ = AppPaths::programFolder();
        AppPaths::setProgramFolder(folder_.path() + QLatin1Char('/'));
    }
    // This body runs before folder_ is destroyed, so AppPaths has left the scratch folder by the
    // time it is deleted.
    ~ScratchProgramFolder() { AppPaths::setProgramFolder(previous_); }

    // A library built into the program folder (or the test libraries' folder) copied
    // under `name`.
    void Install(const QString& built, const QString& name, bool testLibrary = false) {
        const QString source = QDir(testLibrary ? QStringLiteral(MAINWINDOW_TEST_LIBRARIES)
                                                : QStringLiteral(VELONTRA_PROGRAM_DIR))
                                   .filePath(built);
        // QFile::copy refuses to overwrite, so an earlier file of this name goes first; a second
        // Install under one name replaces the first.
        QFile::remove(Path(name));
        QFile::copy(source, Path(name));
    }
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

private:
    QTemporaryDir folder_;
    QString previous_;
};

// Records what the managers ask of the main window, in every role; answers from a script.
class RecordingOutsideHost : public IOutsideRecords,
                             public IOutsideMessages,
                             public ILibraryPages,
                             public IOutsideWindowControls,
                             public IOutsideLink,
                             public IProfitHost,
                             public IAutoCodeHost,
                             public ITradeCard {
public:
    struct Request {
        // One packed request: synchronous is false from SendPackedRequest and true from the
        // waiting and condition calls, and fields holds what StandIn::FirstRow reads from the
        // packet.
        int functionNo = 0;
        bool synchronous = false;
        std::map<std::string, std::string> fields;
    };

    RecordingOutsideHost() {
        // Neither record has a member initialiser, so both are zeroed before the two strings go
        // in, and the remaining fields read as zero.
        std::memset(&operatorRecord, 0, sizeof operatorRecord);
        std::memset(&userInfo, 0, sizeof userInfo);
        std::strcpy(userInfo.fundAccount, "80001");
        std::strcpy(userInfo.password, "111111");
        window.setObjectName(QStringLiteral("frmMain"));
        auto* layout = new QVBoxLayout(&window);
        pages = new QTabWidget(&window);
        pages->setObjectName(QStringLiteral("pgcTrade"));
        layout->addWidget(pages);
        for (const char* name :
             {"tsEntrust", "tsCondition", "tsBatch", "tsServerCondition", "tsLoseGet"}) {
            // addTab takes ownership of the parentless page. The object name and the layout are
            // both needed later, because TradePagePanel finds a page by name and adds to its
            // layout.
            auto* page = new QWidget;
            page->setObjectName(QString::fromLatin1(name));
            new QVBoxLayout(page);
            pages->addTab(page, QString::fromLatin1(name));
        }
    }

    TROperator* OperatorRecord() override { return &operatorRecord; }
    PluginUserInfo* UserInfo() override { return &userInfo; }
    // This and the next three return the address of the list object itself, not of its elements,
    // so a test can change the contents after the pointer was handed out.
    const void* ContractListVariable() override { return &contracts; }
    const void* TradingCodeListVariable() override { return &tradingCodes; }
    const void* ShortcutListVariable() override { return &shortcuts; }
    const void* QuickModeListVariable() override { return &quickModes; }
    QString EntrustWay() const override { return QStringLiteral("7"); }
    TDLLInitParam* InitParam() override { return &initParam; }
    const void* StatusColoursAddress() override { return colours; }
    // The address of the pointer variable, which is non-null even while hedgeBox itself is null.
    const void* HedgeBoxVariable() override { return &hedgeBox; }
    QWidget* LibraryPanel(const QString& name) override {
        // The search covers the whole window, tabs included, so asking twice for a name gives the
        // same widget and adds no second panel.
        if (auto* existing = window.findChild<QWidget*>(name))
            return existing;
        if (name == QLatin1String("pnlBatchOrder"))
            return TradePagePanel(QStringLiteral("tsBatch"), name);
        auto* panel = new QWidget(&window);
        panel->setObjectName(name);
        window.layout()->addWidget(panel);
        return panel;
    }
    void SetQuotePageVisible(const QString& page, bool visible) override {
        // Shares its map with SetTradePageVisible, so for one page name the later call of either
        // wins.
        pageVisible[page] = visible;
    }

    // The window shown at 400 x 300 with the page that holds the library's panel in front;
    // false when the library made no such panel.
    bool ShowPanelPage(const char* panel) {
        QWidget* made = window.findChild<QWidget*>(QLatin1String(panel));
        if (made == nullptr)
            return false;
        // Relies on the panel being a direct child of its tab, which is how TradePagePanel makes
        // it.
        pages->setCurrentWidget(made->parentWidget());
        window.resize(400, 300);
        window.show();
        QApplication::processEvents();
        return true;
    }

    QWidget* TradePagePanel(const QString& page, const QString& panel) override {
        // findChild searches recursively, which matters because QTabWidget keeps its pages inside
        // an inner stack. An unknown page name gives null.
        QWidget* tab = pages->findChild<QWidget*>(page);
        if (tab == nullptr)
            return nullptr;
        if (auto* existing = tab->findChild<QWidget*>(panel))
            return existing;
        auto* made = new QWidget(tab);
        made->setObjectName(panel);
        tab->layout()->addWidget(made);
        return made;
    }
    void SetTradePageVisible(const QString& page, bool visible) override {
        pageVisible[page] = visible;
    }
    void ShowTradePage(const QString& page) override { shownPages << page; }
    void SetControlVisible(const QString& name, bool visible) override {
        controlVisible[name] = visible;
    }
    void FoldOrderPanel() override { ++folds; }
    void WriteLog(int kind, const QString& text) override {
        std::lock_guard lock(recordLock);
        logs.emplace_back(kind, text);
    }
    void ShowReturnMessage(int kind, const QString& text) override {
        std::lock_guard lock(recordLock);
        returnMessages.emplace_back(kind, text);
    }
    void ShowEntrustHint(int kind, const QString& text) override { hints.emplace_back(kind, text); }
    void SelectQuoteRow(const QString& code) override { selected << code; }
    void SubscribeContract(const QString& code) override { subscribed << code; }
    void SetStayOnTopMark(bool marked) override { onTopMark = marked; }
    void StayOnTopClick() override {
        // The click toggles the mark, not topmost: after SetStayOnTopMark(true), a click makes
        // both false, and the next makes both true.
        topmost = !onTopMark;
        onTopMark = topmost;
    }
    // Link 0 is the trade link; every other number answers for the push link.
    bool IsLinkUp(int link) const override { return link == 0 ? tradeUp : pushUp; }
    void SendPackedRequest(const TBizPacker& packer, int functionNo) override {
        requests.push_back(
            {functionNo, false,
             StandIn::FirstRow(std::string(packer.GetBuffer(), packer.GetLength()))});
    }
    std::optional<Answer> SendPackedRequestWait(const TBizPacker& packer, int functionNo) override {
        requests.push_back(
            {functionNo, true,
             StandIn::FirstRow(std::string(packer.GetBuffer(), packer.GetLength()))});
        // Replies with scriptedAnswer whatever the function number; answerFor is not consulted
        // here.
        return scriptedAnswer;
    }
    std::optional<Answer> ForwardConditionRequest(const void* data, int length,
                                                  int functionNo) override {
        requests.push_back(
            {functionNo, true,
             StandIn::FirstRow(std::string(static_cast<const char*>(data), length))});
        // answerFor takes precedence once set: if it returns no answer, that is the reply, with no
        // fallback to scriptedAnswer.
        if (answerFor)
            return answerFor(functionNo);
        return scriptedAnswer;
    }
    void QueryFund() override { ++fundQueries; }
    void PluginMessage(int flag, const QString& text) override {
        pluginMessages.emplace_back(flag, text);
    }
    void RefreshTradePage() override { ++tradePageRefreshes; }
    void SubscribeContracts(const QStringList& codes) override { subscribedLists.push_back(codes); }
    std::optional<Answer> ForwardPluginRequest(const void* data, int length, int functionNo,
                                               int flag, int marker) override {
        // Thrown before anything is recorded, so a refused request leaves forwarded unchanged.
        if (throwOnForward)
            throw std::runtime_error("refused");
        forwarded.push_back(
            {functionNo, flag, marker, std::string(static_cast<const char*>(data), length)});
        // Only flag 0 can get an answer, and only from answerFor. With flag 1, say, the request is
        // recorded and the reply is empty.
        if (flag == 0 && answerFor)
            return answerFor(functionNo);
        return std::nullopt;
    }
    void SetEntrustCode(const QString& code, bool change) override {
        entrustCodes.emplace_back(code, change);
    }
    void HideAutoCodePanel() override { ++autoCodeHides; }
    void QuickFillFromQuoteRow() override { ++quickFills; }
    void ShowHoldProfits(const RealPLProfitList& profits) override {
        holdProfits.push_back(profits);
    }
    void ShowFundLine(const QString& line) override { fundLines << line; }
    bool TradeCardBound() const override { return false; }
    void AddToTradeCard(const QString&) override {}
    void TradeCardAction(int action, const QString& card) override {
        cardActions.emplace_back(action, card);
    }

    // Any thread.
    std::vector<std::pair<int, QString>> Logs() const {
        // Returns a copy made under the lock, so the caller can walk it while WriteLog adds more.
        std::lock_guard lock(recordLock);
        return logs;
    }

    struct Forwarded {
        int functionNo = 0;
        int flag = 0;
        int marker = 0;
        std::string packet;
    };

    // Owns the tab widget, its pages and the panels through Qt parenting, so pages is a plain
    // pointer that needs no delete.
    QWidget window;
    QTabWidget* pages = nullptr;
    TDLLInitParam initParam{};
    std::int32_t colours[17] = {};
    void* hedgeBox = nullptr;
    QStringList fundLines;
    std::vector<std::pair<int, QString>> pluginMessages, cardActions;
    std::vector<std::pair<QString, bool>> entrustCodes;
    std::vector<QStringList> subscribedLists;
    std::vector<Forwarded> forwarded;
    std::vector<RealPLProfitList> holdProfits;
    int tradePageRefreshes = 0;
    int autoCodeHides = 0;
    int quickFills = 0;
    bool throwOnForward = false;
    TROperator operatorRecord;
    PluginUserInfo userInfo;
    QStringList contracts, shortcuts, quickModes;
    std::vector<int> tradingCodes;
    std::map<QString, bool> pageVisible;
    std::map<QString, bool> controlVisible;
    QStringList shownPages, selected, subscribed;
    std::vector<std::pair<int, QString>> hints;
    std::vector<std::pair<int, QString>> returnMessages; // guarded by recordLock
    std::vector<Request> requests;
    std::optional<Answer> scriptedAnswer;
    std::function<std::optional<Answer>(int functionNo)> answerFor;
    bool tradeUp = true;
    bool pushUp = true;
    bool onTopMark = false;
    bool topmost = false;
    int folds = 0;
    int fundQueries = 0;

private:
    // Mutable so that the const Logs() can lock it.
    mutable std::mutex recordLock; // guards logs and returnMessages
    std::vector<std::pair<int, QString>> logs;
};
