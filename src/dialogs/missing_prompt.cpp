#include "missing_prompt.h"

#include "shell/bitmap_button.h"
#include "shell/dialog_buttons.h"
#include "shell/dialog_units.h"
#include "dialog_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace taviq::dialogs {

MissingPrompt::MissingPrompt(QWidget* owner, const QString& text)
    : help::HelpDialog(owner, QStringLiteral("Missing"), kMissingPromptContext) {
    setWindowTitle(QStringLiteral("Error"));
    const shell::DialogUnits units(font());

    QLabel* message = MakeStatic(this, 105, text);
    message->setWordWrap(true);
    message->setMinimumWidth(units.x(200));

    QPushButton* abort = shell::makeDialogButton(this, Abort, QStringLiteral("&Abort"), QStyle::SP_DialogAbortButton);
    abort->setAutoDefault(false);
    QPushButton* retry = shell::makeDialogButton(this, Retry, QStringLiteral("&Retry"), QStyle::SP_DialogRetryButton);
    auto* ignore = new shell::BitmapButton(Ignore, QStringLiteral("&Ignore"), this);
    ignore->setAutoDefault(false);
    QPushButton* help = createHelpButton();
    shell::setGlyph(help, QStyle::SP_DialogHelpButton);
    auto endsWith = [this](QPushButton* button, int id) {
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
    };
    endsWith(abort, Abort);
    endsWith(retry, Retry);
    endsWith(ignore, Ignore);
    retry->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {abort, retry, static_cast<QPushButton*>(ignore), help}) {
        buttons->addWidget(button, 0, Qt::AlignVCenter);
    }
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(units.x(8), units.y(8), units.x(8), units.y(6));
    layout->setSpacing(units.y(8));
    layout->addWidget(message);
    layout->addLayout(buttons);
    retry->setFocus();
}

} // namespace taviq::dialogs
