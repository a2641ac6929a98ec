// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TINSTALL's one window: the source and destination folders, the program group choice, the
// name of the file being copied, and the "install" and "Cancel" buttons. Closing it ends
// the installer.

#include "installer/control_file.h"
#include "installer/file_transfer.h"
#include "installer/program_group_conversation.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace taviq::installer {

class ProgramGroupServer;

enum InstallWindowControl {
    IdCancel = 2,
    IdInstall = 101,
    IdInstallTo = 102,
    IdCreateGroup = 103,
    IdTransferring = 104,
    IdCopyFrom = 105,
};

class InstallWindow final : public QDialog, private TransferPrompts {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallWindow)

public:
    // `groupServer` is the desktop's program group service, or none.
    explicit InstallWindow(ProgramGroupServer* groupServer, QWidget* parent = nullptr);

    // Reads the control file from the working folder, or else from the installer's own
    // folder; when there is none or it cannot be read, says so and returns false.
    bool setUp();

    const ProgramGroupConversation& conversation() const { return m_conversation; }

    // Esc, like "Cancel", ends the installer.
    void reject() override;

private:
    void install();
    bool useExistingDirectory(const QString& directory) override;
    bool overwriteNewer(const QString& destinationPath) override;
    void showTransferring(const QString& text) override;

    QLineEdit* m_copyFrom;
    QLineEdit* m_installTo;
    QCheckBox* m_createGroup;
    QLabel* m_transferring;
    QPushButton* m_install;
    QList<InstallEntry> m_entries;
    ProgramGroupConversation m_conversation;
};

} // namespace taviq::installer
