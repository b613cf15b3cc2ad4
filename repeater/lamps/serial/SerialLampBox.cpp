// The serial lamp-box probe, stepped on the injected clock so no wait blocks the window.
#include "repeater/lamps/serial/SerialLampBox.h"

#include <QSerialPort>
#include <array>

#include "repeater/lamps/dlpio8/DlpIo8.h"
#include "repeater/lamps/dlpior4/DlpIor4.h"

namespace vek {
namespace {

constexpr int kAnswerWaitMs = 100;

struct Search {
    const LampBoxKind* kind;
    char endingAnswer;  // the other box's answer: no box of this kind is to be found
};
// This order drives the probe: every candidate is tried at the DLP-IO8 speed, then all of them
// again at the DLP-IOR4 speed.
const std::array<Search, 2> kSearches{
    {{&kDlpIo8, kDlpIor4.PingAnswer}, {&kDlpIor4, kDlpIo8.PingAnswer}}};

}  // namespace

SerialLampBox::SerialLampBox(SerialPortCatalogue& catalogue, Scheduler& clock)
    : catalogue_(catalogue), clock_(clock), port_(std::make_unique<QSerialPort>()) {}

SerialLampBox::~SerialLampBox() {
    // The pending answer wait captures this, so it is cancelled before the object goes.
    if (wait_) clock_.Cancel(wait_);
}

std::string_view SerialLampBox::Kind() const {
    return found_ ? found_->SerialName : std::string_view{};
}

void SerialLampBox::Forget() {
    // The cancelled wait never reaches ReadAnswer, and clearing done_ is why an earlier probe's
    // callback is dropped unrun.
    if (wait_) clock_.Cancel(wait_);
    wait_ = 0;
    probing_ = false;
    done_ = nullptr;
    found_ = nullptr;
    portName_.clear();
    if (port_->isOpen()) port_->close();
}

void SerialLampBox::ProbeSerialLampBox(std::function<void()> done) {
    Forget();
    done_ = std::move(done);
    probing_ = true;
    candidates_ = catalogue_.LampBoxPorts();
    search_ = 0;
    next_ = 0;
    TryPort();
}

void SerialLampBox::TryPort() {
    // Ports that do not open are passed over at once; only an open port waits for its answer.
    while (next_ < candidates_.size()) {
        // The one port object is reused, so it is closed before it is renamed and reopened with
        // this search's baud rate.
        if (port_->isOpen()) port_->close();
        port_->setPortName(QString::fromStdString(candidates_[next_]));
        port_->setBaudRate(kSearches[search_].kind->BaudRate);
        port_->setDataBits(QSerialPort::Data8);
        port_->setParity(QSerialPort::NoParity);
        port_->setStopBits(QSerialPort::OneStop);
        port_->setFlowControl(QSerialPort::NoFlowControl);
        if (port_->open(QIODevice::ReadWrite)) {
            port_->clear(QSerialPort::Input);  // only the answer to this ping counts
            // The token is kept so Forget or the destructor can cancel the wait. The wait always
            // ends in ReadAnswer, whatever has arrived.
            wait_ = clock_.After(kAnswerWaitMs, [this] { ReadAnswer(); });
            port_->write(&kLampBoxPing, 1);
            port_->flush();
            return;
        }
        ++next_;
    }
    // Every candidate has had its turn at this speed: the next search starts, or the probe ends.
    EndSearch();
}

void SerialLampBox::ReadAnswer() {
    wait_ = 0;
    // With nothing buffered, a zero-millisecond wait lets the port take in bytes that have already
    // arrived, without blocking.
    if (port_->bytesAvailable() == 0) port_->waitForReadyRead(0);
    char answer = 0;
    // A missing byte becomes 0 and is then compared like any other answer.
    if (port_->read(&answer, 1) != 1) answer = 0;

    const Search& search = kSearches[search_];
    if (answer == search.kind->PingAnswer) {
        found_ = search.kind;
        // The port stays open, and SendLampCommand writes to it from now on.
        portName_ = candidates_[next_];
        Finish();
        return;
    }
    port_->close();
    if (answer == search.endingAnswer) {
        EndSearch();
        return;
    }
    NextPort();
}

void SerialLampBox::NextPort() {
    ++next_;
    TryPort();
}

void SerialLampBox::EndSearch() {
    // After the DLP-IO8 search, the candidates start again from the first. After both searches,
    // Finish runs with found_ still null.
    if (++search_ < kSearches.size()) {
        next_ = 0;
        TryPort();
        return;
    }
    Finish();
}

void SerialLampBox::Finish() {
    probing_ = false;
    // done_ is emptied before the call, so it runs at most once and may start a new probe itself.
    if (auto done = std::exchange(done_, nullptr)) done();
}

void SerialLampBox::SendLampCommand(std::string_view lampCommand) {
    // Forget may have closed the port, and the box is then treated as not found.
    if (!found_ || !port_->isOpen()) return;
    const std::string bytes = found_->CommandBytes(lampCommand);
    port_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    port_->flush();
}

}  // namespace vek
