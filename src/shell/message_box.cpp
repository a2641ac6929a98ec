// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <memory>

namespace taviq::shell {

namespace {

// Answers not yet used, oldest first. While one is left, ShowMessageBox takes it instead of
// opening a box.
QList<int> g_queuedAnswers;
QList<MessageBoxRecord> g_shown;

// The buttons of one box; the first in the list becomes the default button.
struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons;
    int escapeId; // the button Escape and the close button press; 0: neither works
};

// The low four bits choose the set as a number, not as separate bits. For flags 0x0024 (MbYesNo
// with MbIconQuestion) the mask leaves 4: Yes and No, with escapeId 0. A value without a case,
// such as 6, gives a lone Ok, just as MbOk does.
ButtonSet buttonSet(unsigned flags) {
    switch (flags & 0x0F) {
    case MbOkCancel:
        return {{QMessageBox::Ok, QMessageBox::Cancel}, IdCancel};
    case MbAbortRetryIgnore:
        return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, 0};
    case MbYesNoCancel:
        return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, IdCancel};
    case MbYesNo:
        return {{QMessageBox::Yes, QMessageBox::No}, 0};
    case MbRetryCancel:
        return {{QMessageBox::Retry, QMessageBox::Cancel}, IdCancel};
    default:
        return {{QMessageBox::Ok}, IdOk};
    }
}

// Used both to check a queued answer and to translate the button clicked. A button added to
// buttonSet needs its case here too, or it is reported as IdCancel.
int buttonId(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return IdOk;
    case QMessageBox::Cancel:
        return IdCancel;
    case QMessageBox::Abort:
        return IdAbort;
    case QMessageBox::Retry:
        return IdRetry;
    case QMessageBox::Ignore:
        return IdIgnore;
    case QMessageBox::Yes:
        return IdYes;
    case QMessageBox::No:
        return IdNo;
    default:
        return IdCancel;
    }
}

// The icon is a number in the next four bits: 0x0024 leaves 0x20, the question icon.
// MbIconExclamation (0x30) has the bits of stop and question together, so the whole field must be
// compared, not single bits.
QMessageBox::Icon icon(unsigned flags) {
    switch (flags & 0xF0) {
    case MbIconStop:
        return QMessageBox::Critical;
    case MbIconQuestion:
        return QMessageBox::Question;
    case MbIconExclamation:
        return QMessageBox::Warning;
    case MbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A box without Cancel (Yes/No, Abort/Retry/Ignore) must be answered with one of its
// buttons: Escape and the window's close button do nothing there.
class AnswerOnlyMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // An ignored close event leaves the window open.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Room for the window system's icon and buttons beside a caption.
constexpr int kCaptionButtonsRoom = 120;

// The caption shows whole, and a text whose lines fit in nine tenths of the screen is
// not wrapped: a short text would otherwise make a box too narrow for its caption, and a
// line of 60 characters would be broken in two.
void widenForTextAndCaption(QMessageBox& box, const QString& text, const QString& caption) {
    // The text label is reached by the object name Qt gives it inside the box. If no label has
    // that name, the box keeps the width Qt chose.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (label == nullptr || screen == nullptr) {
        return;
    }
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int iconRoom = box.iconPixmap().isNull() ? 0 : box.iconPixmap().width() + 24;
    // The label stands beside the icon, so the icon's room already counts towards the caption's
    // width and is taken off.
    const int forCaption = QFontMetrics(box.font()).horizontalAdvance(caption) + kCaptionButtonsRoom - iconRoom;
    const int limit = screen->availableGeometry().width() * 9 / 10 - iconRoom;
    // On a screen 1000 pixels wide, with a 32 pixel icon, iconRoom is 56 and the limit 900 - 56 =
    // 844. A caption of 200 needs 200 + 120 - 56 = 264, so a text 99 wide still gets a label of
    // 264, while a text 2000 wide stops at 844.
    label->setMinimumWidth(std::min(std::max(widest + 1, forCaption), limit));
}

} // namespace

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    const ButtonSet set = buttonSet(flags);
    if (!g_queuedAnswers.isEmpty()) {
        const int answer = g_queuedAnswers.takeFirst();
        bool offered = false;
        for (QMessageBox::StandardButton button : set.buttons) {
            offered = offered || buttonId(button) == answer;
        }
        // An answer the box does not offer ends the program here, so a wrong or misplaced answer
        // in the queue shows up at the box it reached.
        if (!offered) {
            qFatal("queued answer %d is not a button of the message box \"%s\"", answer, qPrintable(text));
        }
        // Only boxes answered from the queue are recorded; one shown on the screen leaves no
        // record.
        g_shown.append({text, caption, flags});
        return answer;
    }

    QMessageBox::StandardButtons buttons;
    for (QMessageBox::StandardButton button : set.buttons) {
        buttons |= button;
    }
    // Leaving the escape button unset would not be enough: Qt then picks one itself, such as No in
    // a Yes/No box. The subclass therefore stops Escape and closing before Qt acts on them.
    std::unique_ptr<QMessageBox> box =
        set.escapeId == 0 ? std::make_unique<AnswerOnlyMessageBox>(icon(flags), caption, text, buttons, owner)
                          : std::make_unique<QMessageBox>(icon(flags), caption, text, buttons, owner);
    box->setObjectName(QStringLiteral("MessageBox"));
    widenForTextAndCaption(*box, text, caption);
    box->setDefaultButton(set.buttons.first());
    for (QMessageBox::StandardButton button : set.buttons) {
        if (buttonId(button) == set.escapeId) {
            box->setEscapeButton(button);
        }
    }
    box->exec();
    // When the box ends with no button clicked, escapeId stands in, which is 0 for Yes/No and
    // Abort/Retry/Ignore.
    return box->clickedButton() ? buttonId(box->standardButton(box->clickedButton())) : set.escapeId;
}

namespace message_box_testing {

// The answer is not checked until a box takes it.
void queueAnswer(int buttonId) {
    g_queuedAnswers.append(buttonId);
}

void clear() {
    g_queuedAnswers.clear();
    g_shown.clear();
}

// This refers to the live list: later answered boxes appear in it, and clear() empties it.
const QList<MessageBoxRecord>& shown() {
    return g_shown;
}

} // namespace message_box_testing

} // namespace taviq::shell
