// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A copy scored on a thread of its own, so that a long copy (seconds of comparing) leaves
// every window free. The job works on copies of its inputs and hands the check back on the
// GUI thread. It belongs to a window: when that window goes, the job is told to stop and
// waited for (the comparison stops within a row of its table), and nothing is handed back.

#include "copy_check/copy_check.h"

#include <QObject>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace taviq::scoring {

struct ScoringResult {
    copy_check::CopyCheck check;
    std::string error; // the file could not be read or the copy not compared; empty when scored
};

class ScoringJob final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScoringJob)

public:
    // Reads the source file and scores `copy` against its part; `done` is called once, on the
    // GUI thread, unless the owner goes first. The job deletes itself after `done`.
    ScoringJob(QObject* owner, std::filesystem::path sourceFile, std::string copy, sender::Speeds defaults,
               copy_check::ScoredPart part, std::function<void(ScoringResult)> done);
    ~ScoringJob() override;

private:
    void deliver();
    void endBusyCursor();

    std::function<void(ScoringResult)> m_done;
    ScoringResult m_result;
    bool m_busy = false;
    std::jthread m_thread; // last: it goes first, before what it writes to
};

} // namespace taviq::scoring
