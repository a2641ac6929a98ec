// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls the generation and settings dialogs are made of, each named after its id
// ("control_<id>", "button_<id>") so that help, tests and screenshots find it.

#include "settings/settings.h"

#include <QObject>
#include <cstdint>
#include <span>
#include <vector>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace taviq::help {
class HelpDialog;
}

namespace taviq::dialogs {

// A static text that shows its text as it is (no rich text, no mnemonics).
QLabel* MakeStatic(QWidget* parent, int id, const QString& text);

// The layout of a settings dialog: its controls in a shaded frame above a row of OK (1,
// the default button, calling the dialog's accept()), Cancel (2) and Help (998).
void LayOutSettingsDialog(help::HelpDialog* dialog, QGroupBox* frame);

// A horizontal scroll bar whose square thumb shows where its value stands in its range.
QScrollBar* MakeValueScrollBar(QWidget* parent, int id);

// One radio button per text, one of a group, added in order to `column` and named
// "control_<firstId + i>".
std::vector<QRadioButton*> MakeRadioGroup(QWidget* parent, QBoxLayout* column, int firstId,
                                          std::span<const char* const> texts);

// Checks the first radio button whose flag is set, none if none is: a hand-edited settings
// file may set several. flags holds one flag per button.
void CheckFirstSet(std::span<QRadioButton* const> radios, std::span<const std::int16_t> flags);

// A horizontal scroll bar over a slider setting and the static beside it that shows its
// position in decimal: a line step of 1, a page step of 10, never beyond the range.
class NumberedScrollBar final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberedScrollBar)

public:
    NumberedScrollBar(QWidget* parent, int barId, int numberId);

    QScrollBar* bar() const { return m_bar; }
    QLabel* number() const { return m_number; }
    int value() const;

    // The range, the position and the text of the setting; no change is reported.
    void loadFrom(const settings::SliderSetting& setting);
    // The position, and its decimal text, into the setting.
    void storeTo(settings::SliderSetting& setting) const;

    // Moves the bar and paints it and its number at once, also while no events are handled.
    void moveTo(int position);
    void showNumber(const QString& text);

signals:
    // The bar moved, by the user or by moveTo(); the number already shows the position.
    void moved(int position);

private:
    QScrollBar* m_bar;
    QLabel* m_number;
};

} // namespace taviq::dialogs
