// A headless chromium driven over its DevTools protocol (see HeadlessBrowser.h).
#include "tests/hub_web/HeadlessBrowser.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTimer>

#include "tests/support/WaitUntil.h"

namespace vek::testing {

namespace {

// Lets the event loop run for `ms`: the pause between two looks at a page.
void Pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

QString HeadlessBrowser::Program() {
    return QStandardPaths::findExecutable("chromium");
}

QString HeadlessBrowser::JsString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

HeadlessBrowser::HeadlessBrowser(QSize window) : window_(window) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        if (message.contains("id")) answers_[message["id"].toInt()] = message;
        // Events are not followed: every wait looks at the page itself.
    });
}

HeadlessBrowser::~HeadlessBrowser() {
    Stop();
}

bool HeadlessBrowser::Fail(const QString& why) {
    error_ = why;
    return false;
}

bool HeadlessBrowser::Start() {
    const QString program = Program();
    if (program.isEmpty()) return Fail("chromium is not installed");
    if (!profile_.isValid()) return Fail("no temporary folder for the browser's profile");

    // A process group of its own, so that its renderers and helpers go with it; and it goes
    // when we do, should we be killed before we could end it.
    process_.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(profile_.filePath("browser.log"));
    process_.start(
        program,
        {"--headless=new", "--remote-debugging-port=0", "--user-data-dir=" + profile_.path(),
         "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         QStringLiteral("--window-size=%1,%2").arg(window_.width()).arg(window_.height()),
         "about:blank"});
    if (!process_.waitForStarted(10000)) return Fail("chromium did not start");
    group_ = process_.processId();

    // The browser writes its port and its own DevTools path once it listens.
    QStringList active;
    const bool listening = WaitUntil(
        [&] {
            QFile file(profile_.filePath("DevToolsActivePort"));
            if (file.open(QIODevice::ReadOnly))
                active = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
            return active.size() >= 2 || process_.state() == QProcess::NotRunning;
        },
        30000);
    if (!listening || active.size() < 2) {
        QFile log(profile_.filePath("browser.log"));
        log.open(QIODevice::ReadOnly);
        return Fail("chromium did not open its DevTools port: " +
                    QString::fromUtf8(log.readAll().right(2000)));
    }
    socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(active[0], active[1])));
    if (!WaitUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, 10000))
        return Fail("no DevTools connection: " + socket_.errorString());

    // A page of our own, in one session over the browser's socket.
    const QJsonObject target = Call("Target.createTarget", {{"url", "about:blank"}}, true);
    if (!target.contains("targetId")) return false;
    const QJsonObject attached =
        Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, true);
    session_ = attached["sessionId"].toString();
    if (session_.isEmpty()) return false;
    // The page is exactly the window's size, whatever the browser keeps for itself.
    Call("Emulation.setDeviceMetricsOverride", {{"width", window_.width()},
                                                {"height", window_.height()},
                                                {"deviceScaleFactor", 1},
                                                {"mobile", false}});
    return error_.isEmpty();
}

QJsonObject HeadlessBrowser::Call(const QString& method, const QJsonObject& params, bool toBrowser,
                                  int ms) {
    // A browser that stopped answering once is not waited for again: the test ends soon.
    if (!answering_) {
        Fail(method + ": the browser stopped answering");
        return {};
    }
    const int id = ++lastId_;
    QJsonObject message{{"id", id}, {"method", method}, {"params", params}};
    if (!toBrowser) message["sessionId"] = session_;
    error_.clear();
    socket_.sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    const bool answered = WaitUntil(
        [&] {
            return answers_.count(id) > 0 || socket_.state() != QAbstractSocket::ConnectedState;
        },
        ms);
    const auto found = answers_.find(id);
    if (!answered || found == answers_.end()) {
        answering_ = false;
        Fail(method + ": no answer from the browser");
        return {};
    }
    const QJsonObject answer = found->second;
    answers_.erase(found);
    if (answer.contains("error")) {
        Fail(method + ": " + answer["error"].toObject()["message"].toString());
        return {};
    }
    return answer["result"].toObject();
}

bool HeadlessBrowser::Open(const QUrl& url) {
    const QJsonObject navigated = Call("Page.navigate", {{"url", url.toString()}});
    if (!error_.isEmpty()) return false;
    if (navigated.contains("errorText"))
        return Fail(url.toString() + ": " + navigated["errorText"].toString());
    if (WaitFor(QStringLiteral("location.href === %1 && document.readyState === 'complete'")
                    .arg(JsString(url.toString()))))
        return true;
    return Fail(url.toString() + " did not load");
}

QJsonValue HeadlessBrowser::Evaluate(const QString& expression, int ms) {
    const QJsonObject result =
        Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}}, false, ms);
    if (!error_.isEmpty()) return QJsonValue::Undefined;
    if (result.contains("exceptionDetails")) {
        const QJsonObject details = result["exceptionDetails"].toObject();
        const QString thrown = details["exception"].toObject()["description"].toString();
        Fail(expression + ": " + (thrown.isEmpty() ? details["text"].toString() : thrown));
        return QJsonValue::Undefined;
    }
    const QJsonObject value = result["result"].toObject();
    return value.contains("value") ? value["value"] : QJsonValue(QJsonValue::Undefined);
}

bool HeadlessBrowser::WaitFor(const QString& expression, int ms) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (Evaluate(expression) == QJsonValue(true)) return true;
        if (deadline.hasExpired() || !answering_) return false;
        Pause(20);
    }
}

QByteArray HeadlessBrowser::Screenshot() {
    const QJsonObject shot = Call("Page.captureScreenshot", {{"format", "png"}});
    return QByteArray::fromBase64(shot["data"].toString().toLatin1());
}

bool HeadlessBrowser::SaveScreenshot(const QString& path) {
    const QByteArray png = Screenshot();
    if (png.isEmpty()) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
        return Fail("cannot write " + path);
    return true;
}

bool HeadlessBrowser::SetBackdrop(int red, int green, int blue, int alpha) {
    const QJsonObject colour{{"r", red}, {"g", green}, {"b", blue}, {"a", alpha / 255.0}};
    Call("Emulation.setDefaultBackgroundColorOverride", {{"color", colour}});
    return error_.isEmpty();
}

void HeadlessBrowser::Stop() {
    socket_.abort();
    if (group_ > 0) {
        // Every process of the group at once; the helpers' remains are the system's to reap.
        ::kill(static_cast<pid_t>(-group_), SIGKILL);
        process_.waitForFinished(10000);
        group_ = 0;
    }
}

}  // namespace vek::testing
