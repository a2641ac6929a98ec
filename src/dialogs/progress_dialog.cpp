// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress_dialog.h"

#include "dialog_controls.h"
#include "help/help_key.h"
#include "shell/dialog_buttons.h"
#include "shell/dialog_units.h"
#include "shell/gui_ids.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace taviq::dialogs {

namespace {
constexpr int kExposeWaitMs = 500;
constexpr int kExposeWaitStepMs = 20;
} // namespace

ProgressDialog::ProgressDialog(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName(QStringLiteral("Status"));
    setWindowTitle(QStringLiteral("Generating tests."));
    help::SetWindowHelpContext(this, help::HcGenerateTests);
    setModal(false);
    const shell::DialogUnits units(font());

    auto* frame = new QGroupBox(this);
    m_bar = MakeValueScrollBar(frame, 102);
    m_number = MakeStatic(frame, 103, QString());
    // The bar only shows how far the merge is.
    m_bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->setMinimumWidth(units.x(120));
    // Read with its value: the number of the set being merged.
    m_bar->setAccessibleName(QStringLiteral("Test set being merged"));
    m_number->setMinimumWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    auto* bar = new QHBoxLayout(frame);
    bar->addWidget(m_bar, 1);
    bar->addWidget(m_number);

    QPushButton* cancel =
        shell::MakeDialogButton(this, shell::IdCancel, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { m_running = false; });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(units.x(6), units.y(6), units.x(6), units.y(6));
    layout->addWidget(new QLabel(QStringLiteral(" Merging tests with templates..."), this));
    layout->addWidget(frame);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);

    // Closing the main window during a merge stops the run after the set being merged.
    mainWindow->installEventFilter(this);
}

ProgressDialog& ProgressDialog::of(QWidget* mainWindow) {
    auto* kept = mainWindow->findChild<ProgressDialog*>(QString(), Qt::FindDirectChildrenOnly);
    return kept ? *kept : *new ProgressDialog(mainWindow);
}

void ProgressDialog::start(int low, int high) {
    m_bar->setRange(low, high);
    m_bar->setValue(low);
    m_number->setText(QStringLiteral("0"));
    show();
    raise();
    activateWindow();
    setFocus();
    m_running = true;
    m_merging = true;
    paintNow();
}

// The first set is merged before any event is let through: the window is painted now, as
// soon as the window system shows it, or it would stand blank until then.
void ProgressDialog::paintNow() {
    QWindow* window = windowHandle();
    QElapsedTimer waited;
    waited.start();
    QTimer wake; // ends each wait below, in case nothing else comes
    wake.start(kExposeWaitStepMs);
    while (window != nullptr && !window->isExposed() && waited.elapsed() < kExposeWaitMs) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    repaint();
}

void ProgressDialog::step(int k) {
    QApplication::processEvents();
    m_bar->setValue(k);
    m_number->setText(QString::number(k));
    m_bar->repaint();
    m_number->repaint();
}

void ProgressDialog::finish() {
    m_merging = false;
    hide();
    // The window system may not have made this window active yet, and would then leave
    // no window active after the hide: the main window takes the keys again.
    if (parentWidget() && parentWidget()->isVisible()) {
        parentWidget()->activateWindow();
    }
}

void ProgressDialog::reject() {
    m_running = false;
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    m_running = false;
    event->ignore();
}

bool ProgressDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous()) {
        m_running = false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace taviq::dialogs
