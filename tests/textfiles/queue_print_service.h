// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print service for tests: it takes each job by copying its file into a folder (job1.pdf,
// job2.pdf, ...) and writing down what it was asked, or refuses every job with a reason, as
// a queue that does not accept jobs does: when the job comes, or already when asked before.

#include "textfiles/print_service.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

namespace taviq::test {

struct QueuedJob {
    QString printer;
    QString title;
    QString media;
    QString file; // the copy in the folder
};

class QueuePrintService final : public textfiles::PrintService {
public:
    enum class Refuses { Never, WhenTheJobComes, AlreadyBefore };

    explicit QueuePrintService(QString folder, QString refusal = {}, Refuses refuses = Refuses::Never)
        : m_folder(std::move(folder)), m_refusal(std::move(refusal)), m_refuses(refuses) {}

    QString refusal(const QString&) override { return m_refuses == Refuses::AlreadyBefore ? m_refusal : QString(); }

    QString submit(const QString& printer, const QString& pdfFile, const QString& title,
                   const QString& media) override {
        ++m_asked;
        if (m_refuses != Refuses::Never) {
            return m_refusal;
        }
        const QString copy = QDir(m_folder).filePath(QStringLiteral("job%1.pdf").arg(m_jobs.size() + 1));
        QFile::copy(pdfFile, copy);
        m_jobs.append({printer, title, media, copy});
        return {};
    }

    const QList<QueuedJob>& jobs() const { return m_jobs; }
    int asked() const { return m_asked; }

private:
    QString m_folder;
    QString m_refusal;
    Refuses m_refuses;
    QList<QueuedJob> m_jobs;
    int m_asked = 0;
};

} // namespace taviq::test
