// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring_job.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>

namespace taviq::scoring {

ScoringJob::ScoringJob(QObject* owner, std::filesystem::path sourceFile, std::string copy, sender::Speeds defaults,
                       copy_check::ScoredPart part, std::function<void(ScoringResult)> done)
    : QObject(owner), m_done(std::move(done)) {
    // The arrow with a busy sign: the program is at work, and its windows take input.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_busy = true;
    m_thread = std::jthread([this, sourceFile = std::move(sourceFile), copy = std::move(copy), defaults,
                             part](const std::stop_token& stop) {
        std::string source;
        m_result.error = copy_check::ReadCodeSource(sourceFile, source);
        if (m_result.error.empty()) {
            m_result.check = copy_check::CheckCopy(source, copy, defaults, part, stop);
        }
        // Queued to this object: dropped unread if the job is deleted first.
        QMetaObject::invokeMethod(this, &ScoringJob::deliver, Qt::QueuedConnection);
    });
}

ScoringJob::~ScoringJob() {
    m_thread.request_stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    endBusyCursor();
}

void ScoringJob::endBusyCursor() {
    if (m_busy) {
        m_busy = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

void ScoringJob::deliver() {
    m_thread.join();
    endBusyCursor();
    // Handed back, the job ends itself: what `done` opens (a window, a message) may outlive
    // the owner, and the owner's going no longer deletes the job under it.
    setParent(nullptr);
    deleteLater();
    const std::function<void(ScoringResult)> done = std::move(m_done);
    if (done) {
        done(std::move(m_result));
    }
}

} // namespace taviq::scoring
