// Captures what a strip's scoring machine sends into a file, for vek-decode and replay.
#pragma once

#include <QFile>
#include <QObject>
#include <QTimer>

#include "link/qt/StripListener.h"

namespace vek {

// Writes every byte the listener hands on, as it arrives, and finishes `seconds` after the
// first connection.
class Recorder : public QObject {
    Q_OBJECT
public:
    Recorder(StripListener& listener, const QString& path, double seconds,
             QObject* parent = nullptr);

    // Creates the file; false (see ErrorString) when it cannot.
    bool Open();
    QString ErrorString() const { return file_.errorString(); }
    qint64 BytesWritten() const { return written_; }

signals:
    void Finished();

private:
    QFile file_;
    QTimer deadline_;
    double seconds_;
    qint64 written_ = 0;
};

}  // namespace vek
