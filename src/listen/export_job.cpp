// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/export_job.h"

#include <QFile>
#include <QThread>

namespace taviq::listen {

ExportJob::ExportJob(sender::SendText text, const sender::ToneShape& shape, sender::AudioFormat format,
                     const QString& path, sender::OnAir air, QObject* parent)
    : QObject(parent), m_text(std::move(text)), m_shape(shape), m_format(format), m_path(path), m_air(std::move(air)) {}

ExportJob::~ExportJob() {
    cancelAndWait();
}

void ExportJob::start() {
    m_thread.reset(QThread::create([this] {
        m_result = sender::ExportAudio(m_text, m_shape, m_format, QFile::encodeName(m_path).toStdString(), &m_progress,
                                       &m_air);
    }));
    // Queued to this object's thread: the result is read after the worker has written it,
    // and not at all once this object is gone.
    connect(
        m_thread.get(), &QThread::finished, this, [this] { emit finished(m_result); }, Qt::QueuedConnection);
    m_thread->start();
}

void ExportJob::cancel() {
    m_progress.cancelled = true;
}

void ExportJob::cancelAndWait() {
    cancel();
    if (m_thread) {
        m_thread->wait();
    }
}

} // namespace taviq::listen
