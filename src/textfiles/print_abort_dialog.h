// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small window shown while a document prints (ABORTDIAG). Cancel or Esc asks the job to
// stop; the window stays until the job has ended, and the job closes it.

#include <QDialog>

namespace taviq::textfiles {

class PrintAbortDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintAbortDialog)

public:
    explicit PrintAbortDialog(QWidget* owner);

    bool userAborted() const { return m_userAborted; }

    void reject() override; // Cancel (2), Esc and the close button

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_userAborted = false;
};

} // namespace taviq::textfiles
