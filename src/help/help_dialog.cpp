// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_dialog.h"

#include "help.h"
#include "shell/dialog_buttons.h"
#include "shell/gui_ids.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace taviq::help {

namespace {

const QString kHelpButtonName = QStringLiteral("button_%1").arg(shell::IdHelp);

// While help dialogs are shown, F1 in any of them, or in a window opened over one (a message
// box, a nested dialog that has no help), asks the innermost of them for its topic: a nested
// help dialog answers while it is shown, and when it goes the one beneath answers again. Keys
// reach the focused control first, so the filter watches the whole application, as long as a
// help dialog is shown.
class F1Filter final : public QObject {
public:
    static void dialogShown(HelpDialog* dialog) {
        if (!s_instance) {
            s_instance = new F1Filter;
        }
        if (!s_instance->m_shown.contains(dialog)) {
            s_instance->m_shown.append(dialog);
        }
    }

    static void dialogGone(HelpDialog* dialog) {
        if (!s_instance) {
            return;
        }
        s_instance->m_shown.removeAll(dialog);
        if (s_instance->m_shown.isEmpty()) {
            delete s_instance;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) {
            return false;
        }
        HelpDialog* answering = answeringFor(qobject_cast<QWidget*>(watched));
        if (!answering) {
            return false;
        }
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            answering->showHelp();
        }
        return true;
    }

private:
    F1Filter() { qApp->installEventFilter(this); }
    ~F1Filter() override { s_instance = nullptr; }

    // The innermost shown help dialog that holds the widget, or that the widget's window is
    // owned by at any depth.
    HelpDialog* answeringFor(QWidget* widget) const {
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (auto* dialog = qobject_cast<HelpDialog*>(w); dialog && m_shown.contains(dialog)) {
                return dialog;
            }
        }
        return nullptr;
    }

    inline static F1Filter* s_instance = nullptr;
    QList<HelpDialog*> m_shown;
};

} // namespace

HelpDialog::HelpDialog(QWidget* owner, const QString& resourceName, HelpContext helpContext)
    : QDialog(owner), m_helpContext(helpContext) {
    setObjectName(resourceName);
    setWindowModality(Qt::WindowModal);
}

HelpDialog::~HelpDialog() {
    F1Filter::dialogGone(this);
}

void HelpDialog::showHelp() {
    Help::showContext(this, m_helpContext);
}

QPushButton* HelpDialog::createHelpButton() {
    auto* button = new QPushButton(tr("Help"), this);
    button->setObjectName(kHelpButtonName);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &HelpDialog::showHelp, Qt::UniqueConnection);
    return button;
}

void HelpDialog::reject() {
    done(shell::IdCancel);
}

void HelpDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    connectHelpButtons();
    F1Filter::dialogShown(this);
}

void HelpDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Minimising hides the window too, but the dialog is still there and answers F1.
    if (!event->spontaneous()) {
        F1Filter::dialogGone(this);
    }
}

void HelpDialog::connectHelpButtons() {
    for (QAbstractButton* button : findChildren<QAbstractButton*>(kHelpButtonName)) {
        connect(button, &QAbstractButton::clicked, this, &HelpDialog::showHelp, Qt::UniqueConnection);
    }
    for (QDialogButtonBox* box : findChildren<QDialogButtonBox*>()) {
        connect(box, &QDialogButtonBox::helpRequested, this, &HelpDialog::showHelp, Qt::UniqueConnection);
    }
}

QHBoxLayout* MakeOkCancelHelpRow(HelpDialog* dialog) {
    QPushButton* ok = shell::MakeDialogButton(dialog, shell::IdOk, QStringLiteral("OK"), QStyle::SP_DialogOkButton);
    ok->setDefault(true);
    QPushButton* cancel =
        shell::MakeDialogButton(dialog, shell::IdCancel, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    cancel->setAutoDefault(false);
    QPushButton* help = dialog->createHelpButton();
    shell::SetGlyph(help, QStyle::SP_DialogHelpButton);
    QObject::connect(ok, &QPushButton::clicked, dialog, &HelpDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &HelpDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch(1);
    return buttons;
}

} // namespace taviq::help
