// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/install_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace taviq::installer {

namespace {

// Shows the installer's modal messages, all through one dialog class that stacks centred texts
// above a row of buttons. Each button carries an id, and pressing it ends the dialog with that id
// as the result of exec(). A caller creates the dialog on the stack, adds the texts from top to
// bottom, then the buttons, and runs it. The messages with a lone OK button share one helper that
// drops the result; the overwrite question returns it.
struct Button {
    QString text;
    int id;
    bool isDefault;
};

// The layout follows the order of the calls, so addButtons() comes after the last addText(), or
// the buttons would sit above some of the text.
class InstallMessageDialog final : public QDialog {
public:
    // `resource` becomes the object name, by which the dialog can be told from the others; it is
    // not shown.
    InstallMessageDialog(QWidget* owner, const QString& resource, const QString& caption) : QDialog(owner) {
        setObjectName(resource);
        setWindowTitle(caption);
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
        m_layout = new QVBoxLayout(this);
        // The dialog takes the size its contents ask for and cannot be resized, so a long wrapped
        // path makes it taller.
        m_layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    QLabel* addText(const QString& text, const QString& name = {}) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setMinimumWidth(380);
        // Plain text, so that a path with characters such as < is shown literally and not read as
        // markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter);
        m_layout->addWidget(label);
        return label;
    }

    void addButtons(const QList<Button>& buttons) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        for (const Button& button : buttons) {
            auto* push = new QPushButton(button.text, this);
            // Push buttons in a QDialog are auto-default unless told otherwise, and the focused
            // one would then take over as default. Switching this off leaves the default with the
            // button marked isDefault.
            push->setAutoDefault(false);
            push->setDefault(button.isDefault);
            // The id is copied into the handler, because `button` is gone by the time of a click.
            connect(push, &QPushButton::clicked, this, [this, id = button.id] { done(id); });
            row->addWidget(push);
        }
        row->addStretch();
        m_layout->addSpacing(8);
        m_layout->addLayout(row);
    }

    // Esc and the close box answer as the button of id 2 ("No" or "OK").
    void reject() override { done(ButtonNo); }

private:
    QVBoxLayout* m_layout;
};

void ShowOkMessage(QWidget* owner, const QString& resource, const QString& caption, const QStringList& texts) {
    InstallMessageDialog dialog(owner, resource, caption);
    for (const QString& text : texts) {
        dialog.addText(text);
    }
    dialog.addButtons({{QStringLiteral("OK"), ButtonOk, true}});
    // exec() runs its own event loop until the dialog ends, so other signals are still delivered
    // meanwhile. The result is of no use here: OK and Esc both give 2.
    dialog.exec();
}

} // namespace

// "No" is both the default and the answer to Esc, so only a deliberate "Yes" returns ButtonYes.
int ShowBadDate(QWidget* owner, const QString& destinationPath) {
    InstallMessageDialog dialog(owner, QStringLiteral("BADDATE"), QStringLiteral("Install Taviq "));
    dialog.addText(QStringLiteral("Install is about to overwrite:"));
    dialog.addText(destinationPath, QStringLiteral("destinationPath"));
    dialog.addText(QStringLiteral("With an OLDER version!"));
    dialog.addText(QStringLiteral("Do you really want to do this ?"));
    dialog.addButtons({{QStringLiteral("No"), ButtonNo, true}, {QStringLiteral("Yes"), ButtonYes, false}});
    return dialog.exec();
}

void ShowBadTransfer(QWidget* owner) {
    ShowOkMessage(owner, QStringLiteral("BADTRANSFER"), QStringLiteral("Taviq Install error"),
                  {QStringLiteral("An error occurred while copying files. Are you sure that the chosen directories "
                                  "are valid?"),
                   QStringLiteral("Also, make sure that no files are missing from the source directory.")});
}

void ShowBadGroup(QWidget* owner) {
    ShowOkMessage(owner, QStringLiteral("BADGROUP"), QStringLiteral("Taviq Install error"),
                  {QStringLiteral("The files were installed succesfully, but install was unable to set up a program "
                                  "group."),
                   QStringLiteral("Consult your Microsoft Windows manual for details of how to do this yourself.")});
}

void ShowGoodTransfer(QWidget* owner) {
    ShowOkMessage(owner, QStringLiteral("GOODTRANSFER"), QStringLiteral("Taviq Install"),
                  {QStringLiteral("Installation complete."), QStringLiteral("Double click on the icon to run Taviq."),
                   QStringLiteral("Double click in the TAVIQ.WRI icon for further details")});
}

} // namespace taviq::installer
