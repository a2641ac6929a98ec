// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/install_window.h"

#include "installer/install_dialogs.h"
#include "installer/install_message_box.h"
#include "installer/installed_files.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace taviq::installer {

namespace {

// Runs an install attempt from a single window. setUp() finds and reads the control file and fills
// in the folders and the entry list, so it must succeed before install() has anything to copy. A
// click on "install" then runs the transfer, records the copied files, and asks the conversation
// object for a program group if the box is ticked. The transfer calls back into the window for its
// questions and for the name on display. The window closes at the end of a good attempt, or later
// if the group conversation is still open.
QString ControlName(int id) {
    return QStringLiteral("control%1").arg(id);
}

} // namespace

InstallWindow::InstallWindow(ProgramGroupServer* groupServer, QWidget* parent)
    : QDialog(parent), m_conversation(groupServer) {
    setObjectName(QStringLiteral("TINSTALL"));
    setWindowTitle(QStringLiteral("Install Taviq "));
    // A fixed frame with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // The controls have the window as parent, which deletes them with it.
    m_copyFrom = new QLineEdit(this);
    m_installTo = new QLineEdit(this);
    m_createGroup = new QCheckBox(QStringLiteral("Create Program Manager group"), this);
    // Starts with the same blanks that the transfer shows between two files.
    m_transferring = new QLabel(TransferringBlank, this);
    m_install = new QPushButton(QStringLiteral("install"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_copyFrom->setObjectName(ControlName(IdCopyFrom));
    m_installTo->setObjectName(ControlName(IdInstallTo));
    m_createGroup->setObjectName(ControlName(IdCreateGroup));
    m_transferring->setObjectName(ControlName(IdTransferring));
    m_install->setObjectName(ControlName(IdInstall));
    cancel->setObjectName(ControlName(IdCancel));
    m_copyFrom->setMinimumWidth(360);
    m_transferring->setTextFormat(Qt::PlainText);
    m_createGroup->setChecked(true);
    m_install->setDefault(true);
    // Keeps Enter with "install" even when the focus is on Cancel.
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(new QLabel(QStringLiteral("Copy from:"), this), 0, 0);
    grid->addWidget(m_copyFrom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Install to directory:"), this), 1, 0);
    grid->addWidget(m_installTo, 1, 1);
    grid->addWidget(m_createGroup, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Transferring:"), this), 3, 0);
    grid->addWidget(m_transferring, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_install);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(m_install, &QPushButton::clicked, this, &InstallWindow::install);
    // close() on a visible QDialog calls reject(), so Cancel, the close box and the conversation's
    // request all end the window with IdCancel.
    connect(cancel, &QPushButton::clicked, this, &InstallWindow::close);
    connect(&m_conversation, &ProgramGroupConversation::closeRequested, this, &InstallWindow::close);
}

bool InstallWindow::setUp() {
    // Started from a file manager, the working folder may not be the distribution's.
    QString folder = QDir::currentPath();
    // The working folder goes first, so a control file there wins over one beside the installer
    // program.
    QString controlFile = FindControlFile(folder);
    if (controlFile.isEmpty()) {
        const QString ownFolder = QCoreApplication::applicationDirPath();
        if (!FindControlFile(ownFolder).isEmpty()) {
            folder = ownFolder;
            controlFile = FindControlFile(ownFolder);
        }
    }
    m_copyFrom->setText(folder);
    // An absent file and an unreadable one both end up as an empty optional, and so in the same
    // message.
    const std::optional<InstallControl> control = controlFile.isEmpty() ? std::nullopt : ReadControlFile(controlFile);
    if (!control) {
        ShowInstallMessage(nullptr, QMessageBox::Critical, QStringLiteral("Taviq Install"),
                           QStringLiteral("Install Control File is missing or currupted"), QMessageBox::Ok,
                           QMessageBox::Ok);
        return false;
    }
    // The list is read once, here. Typing another folder into "Copy from:" changes where the files
    // are looked for, but not which names are copied.
    m_entries = control->entries;
    m_installTo->setText(control->defaultDestination);
    return true;
}

// QDialog's own reject() would end with 0; this keeps the result equal to the Cancel button's id.
void InstallWindow::reject() {
    done(IdCancel);
}

void InstallWindow::install() {
    // A new transfer for each click, so no failure flag or list of copied files carries over from
    // an earlier attempt.
    FileTransfer transfer(*this);
    // False means only that the user declined the existing folder. The window stays open with its
    // fields as they were, ready for another choice.
    if (!transfer.run(m_copyFrom->text(), m_installTo->text(), m_entries)) {
        return;
    }
    // The record of what was copied, by which a removal keeps the files the user edits.
    if (!RecordCopiedFiles(transfer.destinationDirectory(), transfer.copiedFiles()) || transfer.transferFailed()) {
        // RecordCopiedFiles() stands first in the condition, so it is called even when the
        // transfer failed and some files had already been copied. The window stays open for
        // another try.
        ShowBadTransfer(this);
        return;
    }
    if (m_createGroup->isChecked()) {
        m_conversation.CreateProgramGroup(transfer.destinationDirectory());
    } else {
        // No group was asked for, so the flag tested next must not count against this attempt.
        m_conversation.clearGroupFailed();
    }
    if (m_conversation.groupFailed()) {
        ShowBadGroup(this);
        close();
        return;
    }
    // The service's acknowledgements and its end of the conversation arrive while this shows.
    ShowGoodTransfer(this);
    // Asked only after the dialog has closed, since the conversation may have ended while it was
    // showing. If it is still open, the window waits for closeRequested instead of closing now.
    if (!m_conversation.conversationOpen()) {
        close();
        return;
    }
    // The installation is over; until the service ends the conversation only Cancel is left,
    // so that a second attempt cannot start a conversation over the open one.
    m_conversation.setCloseOnTerminate();
    for (QWidget* control : std::initializer_list<QWidget*>{m_copyFrom, m_installTo, m_createGroup, m_install}) {
        control->setEnabled(false);
    }
}

// The folder itself is the caption of the box. Any answer but OK makes the transfer stop before it
// copies anything.
bool InstallWindow::useExistingDirectory(const QString& directory) {
    return ShowInstallMessage(this, QMessageBox::Question, directory,
                              QStringLiteral("Destination directory already exists, use it ?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

// Any answer but "Yes" keeps the newer file, and the transfer goes on with the next entry.
bool InstallWindow::overwriteNewer(const QString& destinationPath) {
    return ShowBadDate(this, destinationPath) == ButtonYes;
}

void InstallWindow::showTransferring(const QString& text) {
    // Setting the text only schedules a paint, which would come after the copying was over.
    m_transferring->setText(text);
    m_transferring->repaint(); // the copy runs without the event loop
}

} // namespace taviq::installer
