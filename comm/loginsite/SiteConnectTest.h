#pragma once

#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTcpSocket;

// How fast each login site accepts a TCP connection: one non-blocking connect
// per site, all at once. The choice is the site that connected first in time.
class SiteConnectTest : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kNoResult = 99999;
    static constexpr quint16 kDefaultPort = 8001;

    struct Site {
        QString name;
        QString address;
        quint16 port = kDefaultPort;
    };
    enum class Status { Connecting, Connected, Failed };
    struct Result {
        Status status = Status::Connecting;
        qint64 milliseconds = kNoResult;
    };

    explicit SiteConnectTest(QObject* parent = nullptr);
    ~SiteConnectTest() override;

    // The site values of Client.ini ("name;address;port"); a port that is no
    // number is tested on the default port.
    void setSites(const QStringList& siteValues);
    const std::vector<Site>& sites() const { return sites_; }
    const std::vector<Result>& results() const { return results_; }

    // Starts a test of every site; a running one is abandoned.
    void start();
    bool running() const;
    // Closes every socket; results stay as they are.
    void closeAll();

    // The index of the smallest result; the first on equal results and when
    // none connected.
    static int chooseFastest(const std::vector<Result>& results);
    int chosenIndex() const { return chooseFastest(results_); }

    // "=12(ms)", "<1(ms)", ">99999(ms)".
    static QString timeText(const Result& result);
    static QString statusText(Status status);

signals:
    void siteChanged(int index);

private:
    void finishSite(int index, bool connected);

    std::vector<Site> sites_;
    std::vector<Result> results_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
    std::vector<QElapsedTimer> started_;
};
