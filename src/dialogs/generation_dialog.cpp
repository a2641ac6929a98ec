// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation_dialog.h"

#include "missing_prompt.h"
#include "shell/bitmap_button.h"
#include "shell/dialog_buttons.h"
#include "shell/dialog_units.h"
#include "shell/gui_ids.h"
#include "shell/wait_cursor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace taviq::dialogs {

// The run's view of the dialog: the prompt it owns, its number and its count.
class GenerationDialog::RunDisplay final : public qso::MissingPrompt,
                                           public qso::NumberDisplay,
                                           public qso::QsoCounter {
public:
    // The constructor runs before the dialog's controls exist, so it may only keep the reference.
    // The methods read m_count through it later, when the run calls them.
    explicit RunDisplay(GenerationDialog& dialog) : m_dialog(dialog) {}

    int ask(const std::string& text) override {
        int answer = 0;
        {
            // go() holds a WaitCursor for the whole run. This object lives for the asking alone
            // and is gone before the run goes on.
            const ArrowWhileAsking arrow;
            // The run does not let paints through: the dialog shows the QSO number the prompt
            // asks about before the prompt comes, and the prompt leaves it in sight.
            m_dialog.repaint();
            dialogs::MissingPrompt prompt(&m_dialog, QString::fromLatin1(text.data(), qsizetype(text.size())));
            // The prompt has to hold its text by now, because placing it starts with measuring it,
            // and it has to be placed before exec() shows it.
            prompt.placeClearOf(&m_dialog);
            // exec() handles events in a loop of its own while go() is still on the stack, so
            // m_running stays true behind the prompt. The value returned is the id that ended the
            // prompt.
            answer = prompt.exec();
        }
        m_dialog.repaint(); // what the prompt covered, before the run goes on
        return answer;
    }

    void showNumber(const std::string& text) override {
        m_dialog.m_count->showNumber(QString::fromLatin1(text.data(), qsizetype(text.size())));
    }

    void moveTo(int number) override { m_dialog.m_count->moveTo(number); }

private:
    GenerationDialog& m_dialog;
};

// m_display is made in the initializer list, ahead of the controls it will drive. That works
// because RunDisplay only stores the reference to the dialog.
GenerationDialog::GenerationDialog(QWidget* owner, const GenerationForm& form, Run run)
    : help::HelpDialog(owner, QString::fromLatin1(form.resourceName), form.helpContext), m_form(form),
      m_run(std::move(run)), m_messages(this), m_display(std::make_unique<RunDisplay>(*this)) {
    setWindowTitle(QString::fromLatin1(form.caption));
    const shell::DialogUnits units(font());

    auto* frame = new QGroupBox(this);
    m_count = new NumberedScrollBar(frame, 105, 110);
    m_type = new NumberedScrollBar(frame, 106, 107);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(units.x(6));
    grid->setVerticalSpacing(units.y(6));
    int row = 0;
    // Row 0 is the count and row 1 the type. The first pair names std::pair so that the list has a
    // type to deduce, and the second takes its type from it.
    for (const auto& [label, control] : {std::pair{form.countLabel, m_count}, {form.typeLabel, m_type}}) {
        auto* text = new QLabel(QString::fromLatin1(label), frame);
        text->setBuddy(control->bar());
        grid->addWidget(text, row, 0);
        grid->addWidget(control->bar(), row, 1);
        grid->addWidget(control->number(), row, 2);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    m_go = new shell::BitmapButton(form.goId, QStringLiteral("&GO!"), this);
    m_go->setDefault(true);
    connect(m_go, &QPushButton::clicked, this, &GenerationDialog::go);
    QPushButton* cancel =
        shell::MakeDialogButton(this, shell::IdCancel, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    // An autoDefault button becomes the default when it gets the focus. Without this line, tabbing
    // to Cancel would take Enter away from GO!.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &GenerationDialog::reject);
    QPushButton* help = createHelpButton();
    shell::SetGlyph(help, QStyle::SP_DialogHelpButton);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(units.x(6));
    buttons->addStretch(1);
    buttons->addWidget(m_go, 0, Qt::AlignVCenter);
    buttons->addWidget(cancel, 0, Qt::AlignVCenter);
    buttons->addWidget(help, 0, Qt::AlignVCenter);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(units.x(6), units.y(6), units.x(6), units.y(6));
    layout->setSpacing(units.y(6));
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // The order of the dialog's template: GO!, Cancel, Help, then the two scroll bars.
    setTabOrder(m_go, cancel);
    // Each call puts its second widget after its first, so the chain has to be built from front to
    // back.
    setTabOrder(cancel, help);
    setTabOrder(help, m_count->bar());
    setTabOrder(m_count->bar(), m_type->bar());

    m_go->setFocus();
}

GenerationDialog::~GenerationDialog() = default;

void GenerationDialog::loadFrom(const settings::SliderSetting& count, const settings::SliderSetting& type) {
    m_count->loadFrom(count);
    m_type->loadFrom(type);
}

void GenerationDialog::storeTo(settings::SliderSetting& count, settings::SliderSetting& type) const {
    m_count->storeTo(count);
    m_type->storeTo(type);
}

// Requests to end the dialog that arrive here during a run are dropped, not kept for later. go()
// therefore has to clear m_running before its own call.
void GenerationDialog::done(int result) {
    if (!m_running) {
        help::HelpDialog::done(result);
    }
}

void GenerationDialog::go() {
    // The prompt's event loop runs inside m_run, so a call can arrive while a run is going on. It
    // returns here instead of starting a second run.
    if (m_running) {
        return;
    }
    m_running = true;
    {
        const shell::WaitCursor wait;
        // Count and type are read before the run starts and are passed as plain numbers. With 12
        // chosen, moveTo(1) sets the bar to 1 but the run still has its 12. The same m_display
        // serves three times, twice in the ui and once as the counter.
        m_run(m_count->value(), m_type->value(), {m_messages, *m_display, *m_display}, *m_display);
    }
    // This has to come before done(), which would otherwise ignore the call and leave the dialog
    // open.
    m_running = false;
    done(m_form.goId);
}

} // namespace taviq::dialogs
