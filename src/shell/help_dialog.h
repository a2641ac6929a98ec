#pragma once
// The base of every dialog with a Help button (id 998): its Help button and F1 anywhere
// in it, whatever control has the focus, show the dialog's help topic. When a nested help
// dialog closes, F1 goes back to the one that answered before.

#include <QDialog>

namespace taviq::shell {

class HelpDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpDialog)

public:
    // resourceName: the dialog's template name ("QSOGenerate", "ErrorDialog", ...), kept as
    // its object name so that tests and help find it.
    HelpDialog(QWidget* owner, const QString& resourceName, int helpContext);
    ~HelpDialog() override;

    int helpContext() const { return m_helpContext; }

    // Shows the dialog's topic; also what the Help button (998) and F1 do.
    void showHelp();

private:
    int m_helpContext;
};

} // namespace taviq::shell
