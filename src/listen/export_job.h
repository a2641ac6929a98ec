// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An audio export on a thread of its own. The window that starts it owns it; the result
// reaches the window through finished() only while both exist, and destroying the job
// cancels the export and waits for it, so that a window closed at any moment frees
// nothing twice and leaves no temporary file behind.

#include "sender/audio_export.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class QThread;

namespace taviq::listen {

class ExportJob final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportJob)

public:
    // air: the band conditions the sound is written under (off: the clean sound).
    ExportJob(sender::SendText text, const sender::ToneShape& shape, sender::AudioFormat format, const QString& path,
              sender::OnAir air, QObject* parent = nullptr);
    ~ExportJob() override;

    void start();
    // Asks the export to stop; finished() then reports it cancelled.
    void cancel();
    // Blocks until the export has ended; the cancel is seen within one piece of audio.
    void cancelAndWait();

    QString path() const { return m_path; }
    // How far the export is, in thousandths.
    int permille() const { return m_progress.permille; }

signals:
    void finished(const taviq::sender::ExportResult& result);

private:
    class Progress final : public sender::ExportProgress {
    public:
        bool progress(std::int64_t done, std::int64_t total) override {
            permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
            return !cancelled;
        }
        std::atomic<int> permille{0};
        std::atomic<bool> cancelled{false};
    };

    sender::SendText m_text;
    sender::ToneShape m_shape;
    sender::AudioFormat m_format;
    QString m_path;
    sender::OnAir m_air;
    Progress m_progress;
    sender::ExportResult m_result;
    std::unique_ptr<QThread> m_thread;
};

} // namespace taviq::listen
