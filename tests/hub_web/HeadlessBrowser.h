// A headless chromium of our own, driven over its DevTools protocol: open a page, run a script in
// it and read the result as JSON, take a screenshot. The browser and every process it started go
// when the object goes, also when a test fails half-way.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebSocket>
#include <map>

namespace vek::testing {

class HeadlessBrowser {
public:
    // The browser program, empty when none is installed.
    static QString Program();
    // `text` as a string literal of a script.
    static QString JsString(const QString& text);

    explicit HeadlessBrowser(QSize window = {1920, 1080});
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    // Starts the browser and attaches to a page of its own. False with Error() when it failed.
    bool Start();

    // Loads `url` into the page and waits until the document and its scripts are loaded.
    bool Open(const QUrl& url);

    // Runs `expression` in the page and returns its value as JSON; undefined, with Error(), when
    // it threw or the browser did not answer in time.
    QJsonValue Evaluate(const QString& expression, int ms = 10000);

    // Polls `expression` until it is true or `ms` have passed; returns whether it became true.
    bool WaitFor(const QString& expression, int ms = 10000);

    // The page as the viewer sees it, as PNG bytes (empty with Error() when it failed).
    QByteArray Screenshot();
    bool SaveScreenshot(const QString& path);

    // What shows where the page itself draws nothing (its own default is white).
    bool SetBackdrop(int red, int green, int blue, int alpha = 255);

    QString Error() const { return error_; }

private:
    // Sends one command to the page (or the browser when `toBrowser`) and waits for its answer.
    QJsonObject Call(const QString& method, const QJsonObject& params = {}, bool toBrowser = false,
                     int ms = 10000);
    bool Fail(const QString& why);
    void Stop();

    QSize window_;
    QTemporaryDir profile_;
    QProcess process_;
    qint64 group_ = 0;  // the browser's process group, to end every process it started
    QWebSocket socket_;
    QString session_;  // the DevTools session attached to our page
    int lastId_ = 0;
    bool answering_ = true;
    std::map<int, QJsonObject> answers_;
    QString error_;
};

}  // namespace vek::testing
