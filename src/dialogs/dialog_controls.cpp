// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_controls.h"

#include "help/help_dialog.h"
#include "shell/dialog_buttons.h"
#include "shell/dialog_units.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QVBoxLayout>

namespace taviq::dialogs {

namespace {

// A scroll bar as a dialog's value setter: a square thumb that shows where the value stands
// in the range, not how much a page step covers, and keys that move the thumb the way they
// point (a plain scroll bar turns Left and Right round), Page Up and Page Down by a page.
class ValueScrollBar final : public QScrollBar {
public:
    ValueScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void initStyleOption(QStyleOptionSlider* option) const override {
        QScrollBar::initStyleOption(option);
        // Only the option handed to the style changes, which makes it draw the thumb at its
        // minimum length. The bar's own pageStep() is untouched and still decides how far Page Up
        // and Page Down move.
        option->pageStep = 0;
    }

    // The thumb of the focused bar carries the focus mark, so that the keys' target shows.
    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        if (!hasFocus()) {
            return;
        }
        QStyleOptionSlider slider;
        // The same option as for painting, with its page step of 0, so the focus mark lands on the
        // thumb as drawn. The rectangle is inset by 3 pixels on each side: a thumb 16 pixels wide
        // gets a mark 10 wide.
        initStyleOption(&slider);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()
                         ->subControlRect(QStyle::CC_ScrollBar, &slider, QStyle::SC_ScrollBarSlider, this)
                         .adjusted(3, 3, -3, -3);
        QStylePainter(this).drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const SliderAction action = actionOf(event->key());
        // Mapped keys bypass the base class, whose reading of the arrows depends on orientation
        // and layout direction. triggerAction() keeps the value within the range; unmapped keys
        // keep their usual handling.
        if (action == SliderNoAction) {
            QScrollBar::keyPressEvent(event);
            return;
        }
        triggerAction(action);
        event->accept();
    }

private:
    static SliderAction actionOf(int key) {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            return SliderSingleStepSub;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return SliderSingleStepAdd;
        case Qt::Key_PageUp:
            return SliderPageStepSub;
        case Qt::Key_PageDown:
            return SliderPageStepAdd;
        case Qt::Key_Home:
            return SliderToMinimum;
        case Qt::Key_End:
            return SliderToMaximum;
        default:
            return SliderNoAction;
        }
    }
};

} // namespace

std::vector<QRadioButton*> MakeRadioGroup(QWidget* parent, QBoxLayout* column, int firstId,
                                          std::span<const char* const> texts) {
    // The group is a child of the parent widget and needs no other owner. CheckFirstSet() later
    // finds it through the first button.
    auto* group = new QButtonGroup(parent);
    std::vector<QRadioButton*> radios;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(texts[i]), parent);
        // The number serves both as the id in the group and in the object name: with firstId 300
        // the third button is 302 and "control_302".
        const int id = firstId + int(i);
        radio->setObjectName(QStringLiteral("control_%1").arg(id));
        group->addButton(radio, id);
        column->addWidget(radio);
        radios.push_back(radio);
    }
    return radios;
}

void CheckFirstSet(std::span<QRadioButton* const> radios, std::span<const std::int16_t> flags) {
    // An exclusive group keeps one button checked: it lets go while the buttons are set.
    QButtonGroup* group = radios.empty() ? nullptr : radios.front()->group();
    if (group) {
        group->setExclusive(false);
    }
    bool checked = false;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        // Flags 0, 1, 1 check only the second button, since checked is already true at the third.
        // The index runs over the buttons, so flags must be at least as long as radios.
        const bool first = !checked && flags[i] != 0;
        radios[i]->setChecked(first);
        checked = checked || first;
    }
    if (group) {
        // Turning exclusivity on again checks nothing by itself, so a group whose flags are all 0
        // stays without a choice until the user makes one.
        group->setExclusive(true);
    }
}

QLabel* MakeStatic(QWidget* parent, int id, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("control_%1").arg(id));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void LayOutSettingsDialog(help::HelpDialog* dialog, QGroupBox* frame) {
    const shell::DialogUnits units(dialog->font());
    QHBoxLayout* buttons = help::MakeOkCancelHelpRow(dialog);
    buttons->setSpacing(units.x(6));

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(units.x(6), units.y(6), units.x(6), units.y(6));
    layout->setSpacing(units.y(6));
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

QScrollBar* MakeValueScrollBar(QWidget* parent, int id) {
    auto* bar = new ValueScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QStringLiteral("control_%1").arg(id));
    return bar;
}

// The bar and the number are children of the parent widget, not of this object, and the caller
// places them through bar() and number(). This object is a child of the same parent, so the three
// go together when the parent is destroyed.
NumberedScrollBar::NumberedScrollBar(QWidget* parent, int barId, int numberId)
    : QObject(parent), m_bar(MakeValueScrollBar(parent, barId)), m_number(MakeStatic(parent, numberId, QString())) {
    m_bar->setSingleStep(1);
    m_bar->setPageStep(10);
    // The arrow and page keys work only while the bar has the focus; this policy lets it take the
    // focus by Tab and by click.
    m_bar->setFocusPolicy(Qt::StrongFocus);
    const shell::DialogUnits units(parent->font());
    m_bar->setMinimumWidth(units.x(110));
    // Room for "26[11]", the widest text a run shows.
    m_number->setMinimumWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral("00[00]")));
    // Runs only when the value really changes. The number is written before moved() goes out, so a
    // receiver can replace it with showNumber() and its text stays.
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int position) {
        m_number->setText(QString::number(position));
        emit moved(position);
    });
}

int NumberedScrollBar::value() const {
    return m_bar->value();
}

void NumberedScrollBar::loadFrom(const settings::SliderSetting& setting) {
    // Blocks the handler above, which would otherwise report moved() and put the plain position
    // over the setting's own text. It also covers a change of value that setRange() makes by
    // itself.
    const QSignalBlocker blocker(m_bar);
    // The range comes first because setValue() limits to the range in force: under an old range of
    // 0 to 9, a position of 20 would end as 9.
    m_bar->setRange(setting.Low, setting.High);
    m_bar->setValue(setting.Position);
    m_number->setText(QString::fromStdString(setting.Text));
}

void NumberedScrollBar::storeTo(settings::SliderSetting& setting) const {
    setting.setPosition(static_cast<std::int16_t>(m_bar->value()));
}

void NumberedScrollBar::moveTo(int position) {
    m_bar->setValue(position);
    // If the bar already stands at the position, valueChanged does not come and the number could
    // still hold text from showNumber(). It is read back from the bar because the bar limits it:
    // moveTo(25) on a range up to 20 shows 20.
    m_number->setText(QString::number(m_bar->value()));
    m_bar->repaint();
    m_number->repaint();
}

void NumberedScrollBar::showNumber(const QString& text) {
    m_number->setText(text);
    m_number->repaint();
}

} // namespace taviq::dialogs
