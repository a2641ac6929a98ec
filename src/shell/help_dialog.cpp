#include "help_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "help.h"

namespace taviq::shell {

namespace {

constexpr int kHelpButtonId = 998;
constexpr int kCancelId = 2;
const QString kHelpButtonName = QStringLiteral("button_%1").arg(kHelpButtonId);

// While help dialogs are shown, F1 in any of them, or in a window opened over one (a message
// box, a nested dialog that has no help), asks the dialog that answers F1 for its topic. The
// last dialog shown answers; when it goes, the one before it answers again. Keys reach the
// focused control first, so the filter watches the whole application, as long as one help
// dialog is shown.
class F1Filter final : public QObject {
public:
    static void takeOver(HelpDialog* dialog) {
        F1Filter& filter = instance();
        filter.m_answering.removeAll(dialog);
        filter.m_answering.append(dialog);
    }

    static void giveBack(HelpDialog* dialog) {
        if (!s_instance) {
            return;
        }
        s_instance->m_answering.removeAll(dialog);
        if (s_instance->m_answering.isEmpty()) {
            delete s_instance;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) {
            return false;
        }
        auto* target = qobject_cast<QWidget*>(watched);
        HelpDialog* answering = m_answering.last();
        if (!target || !isOver(target->window(), answering)) {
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

    static F1Filter& instance() {
        if (!s_instance) {
            s_instance = new F1Filter;
        }
        return *s_instance;
    }

    // The dialog itself, or a window owned by it at any depth.
    static bool isOver(const QWidget* window, const HelpDialog* dialog) {
        for (const QWidget* w = window; w; w = w->parentWidget()) {
            if (w == dialog) {
                return true;
            }
        }
        return false;
    }

    inline static F1Filter* s_instance = nullptr;
    QList<HelpDialog*> m_answering;
};

} // namespace

HelpDialog::HelpDialog(QWidget* owner, const QString& resourceName, int helpContext)
    : QDialog(owner), m_helpContext(helpContext) {
    setObjectName(resourceName);
    setWindowModality(Qt::WindowModal);
}

HelpDialog::~HelpDialog() { F1Filter::giveBack(this); }

void HelpDialog::showHelp() { Help::showContext(this, m_helpContext); }

QPushButton* HelpDialog::createHelpButton() {
    auto* button = new QPushButton(tr("Help"), this);
    button->setObjectName(kHelpButtonName);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &HelpDialog::showHelp, Qt::UniqueConnection);
    return button;
}

void HelpDialog::reject() { done(kCancelId); }

void HelpDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    connectHelpButtons();
    F1Filter::takeOver(this);
}

void HelpDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Minimising hides the window too, but the dialog is still there and answers F1.
    if (!event->spontaneous()) {
        F1Filter::giveBack(this);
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

} // namespace taviq::shell
