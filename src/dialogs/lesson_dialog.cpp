// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson_dialog.h"

#include "common/file_save.h"
#include "common/random.h"
#include "help/help_key.h"
#include "lesson/lesson.h"
#include "lesson/lesson_file.h"
#include "shell/wait_cursor.h"
#include "working_directory.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace taviq::dialogs {

namespace {

// Turns a lesson order, a lesson number and a kind of material into a lesson file in the given
// folder. An edit of the order is checked first, then sets the range of lessons, and then
// refreshes the characters shown and the proposed file name, such as LESSON3.QST for lesson 3. The
// name last proposed is remembered, which is how a name typed by the user is told from one that
// may be replaced. Generating works on a copy of the settings, and the store takes a changed order
// only after the file is saved.
QString fileFor(int lesson) {
    return QStringLiteral("LESSON%1.QST").arg(lesson);
}

} // namespace

// The dialog keeps a reference to store, so the store has to outlive it. The folder is taken over
// by value.
LessonDialog::LessonDialog(QWidget* owner, settings::SettingsStore& store, std::filesystem::path folder)
    : QDialog(owner), m_store(store), m_folder(std::move(folder)) {
    setWindowTitle(QStringLiteral("Generate lesson"));
    help::SetWindowHelpContext(this, help::HcGenerateLesson);
    const settings::ProgramSettings& s = store.settings();

    m_order = new QLineEdit(QString::fromStdString(s.LessonOrder), this);
    m_order->setObjectName(QStringLiteral("order"));
    m_order->setAccessibleName(QStringLiteral("Lesson order"));
    // The whole order in sight, so that a teacher sees what the lessons teach.
    m_order->setMinimumWidth(m_order->fontMetrics().horizontalAdvance(m_order->text() + QStringLiteral("MMMM")));
    // No range is set here: it depends on the order, and orderEdited() sets it at the end of the
    // constructor.
    m_lesson = new QSpinBox(this);
    m_lesson->setObjectName(QStringLiteral("lesson"));
    m_lesson->setAccessibleName(QStringLiteral("Lesson"));
    m_characters = new QLabel(this);
    m_characters->setObjectName(QStringLiteral("characters"));
    m_characters->setWordWrap(true);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kind"));
    m_kind->setAccessibleName(QStringLiteral("Kind of material"));
    // Each item carries its LessonKind as data. generate() and the switch for the weak characters
    // read that data, so neither depends on an item's text or position.
    m_kind->addItem(QStringLiteral("Code groups"), int(lesson::LessonKind::Groups));
    m_kind->addItem(QStringLiteral("Words"), int(lesson::LessonKind::Words));
    m_kind->addItem(QStringLiteral("QSOs"), int(lesson::LessonKind::Qsos));
    m_minutes = new QDoubleSpinBox(this);
    m_minutes->setObjectName(QStringLiteral("minutes"));
    m_minutes->setAccessibleName(QStringLiteral("Minutes"));
    m_minutes->setRange(0.5, 120);
    // The step governs the arrows only. A typed 2.3 is accepted as well, since one decimal is
    // allowed.
    m_minutes->setSingleStep(0.5);
    m_minutes->setDecimals(1);
    m_minutes->setValue(5);
    m_weak = new QLineEdit(this);
    m_weak->setObjectName(QStringLiteral("weak"));
    m_weak->setAccessibleName(QStringLiteral("Weak characters"));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("file"));
    m_file->setAccessibleName(QStringLiteral("File"));
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("result"));
    m_result->setAccessibleName(QStringLiteral("What GO! wrote"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_result->setMinimumWidth(360);

    auto* lessonRow = new QHBoxLayout;
    lessonRow->addWidget(m_lesson);
    lessonRow->addWidget(m_characters, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Order:"), m_order);
    form->addRow(QStringLiteral("&Lesson:"), lessonRow);
    form->addRow(QStringLiteral("&Kind:"), m_kind);
    form->addRow(QStringLiteral("&Minutes:"), m_minutes);
    form->addRow(QStringLiteral("&Weak characters:"), m_weak);
    form->addRow(QStringLiteral("&File:"), m_file);
    // The labels' shortcuts go to their fields.
    for (int row = 0; row < form->rowCount(); ++row) {
        if (auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())) {
            // The field of row 1 is a layout, whose item has no widget, so the spin box is named
            // directly. The index has to change if a row is put in above Lesson.
            label->setBuddy(row == 1 ? m_lesson : form->itemAt(row, QFormLayout::FieldRole)->widget());
        }
    }

    m_go = new QPushButton(QStringLiteral("&GO!"), this);
    m_go->setObjectName(QStringLiteral("go"));
    m_go->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_go);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_result);
    layout->addLayout(buttons);

    // textEdited comes from the user's typing only, not from setText(). valueChanged below also
    // comes when setRange() moves the value.
    connect(m_order, &QLineEdit::textEdited, this, &LessonDialog::orderEdited);
    connect(m_lesson, &QSpinBox::valueChanged, this, &LessonDialog::lessonChanged);
    connect(m_go, &QPushButton::clicked, this, [this] { generate(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // No first call is needed: the combo box starts on Code groups, and a line edit starts
    // enabled.
    connect(m_kind, &QComboBox::currentIndexChanged, this,
            [this] { m_weak->setEnabled(m_kind->currentData().toInt() == int(lesson::LessonKind::Groups)); });
    // Called once by hand, as the stored order caused no signal. It touches the spin box, both
    // text fields and GO!, so it has to come after all of them are made. A stored order that fails
    // the check opens the dialog with GO! disabled and the error in sight.
    orderEdited();
}

void LessonDialog::orderEdited() {
    const std::string order = m_order->text().toStdString();
    const std::string error = lesson::CheckLessonOrder(order);
    // An empty error means that the order is valid. Otherwise the error takes the place of the
    // characters until the order is mended.
    m_go->setEnabled(error.empty());
    m_lesson->setEnabled(error.empty());
    if (!error.empty()) {
        m_characters->setText(QString::fromStdString(error));
        return;
    }
    // A shorter order can pull the lesson down: at lesson 12, an order with 10 lessons gives 10,
    // and valueChanged then calls lessonChanged() by itself. If the number stays the same no
    // signal comes, though its characters may differ, hence the call below.
    m_lesson->setRange(1, lesson::LessonCount(order));
    lessonChanged();
}

void LessonDialog::lessonChanged() {
    const std::string order = m_order->text().toStdString();
    // LessonCharacters() is asked only about a valid order, as the code below takes the last
    // character of its result and so needs at least one.
    if (!lesson::CheckLessonOrder(order).empty()) {
        return;
    }
    const std::string characters = lesson::LessonCharacters(order, m_lesson->value());
    // The new character is the last one of the lesson: for KMR it is R.
    m_characters->setText(QStringLiteral("%1   (new: %2)")
                              .arg(QString::fromStdString(lesson::SpacedCharacters(characters)))
                              .arg(QChar(characters.back())));
    // A name the user typed stays; the lesson's own name follows the lesson.
    if (m_file->text().isEmpty() || m_file->text() == m_defaultFile) {
        // With LESSON3.QST in the field, going to lesson 4 gives LESSON4.QST, while a typed name
        // stays. Emptying the field brings the proposed name back at the next change of lesson.
        m_defaultFile = fileFor(m_lesson->value());
        m_file->setText(m_defaultFile);
    }
}

QString LessonDialog::resultText() const {
    return m_result->text();
}

bool LessonDialog::generate() {
    const std::string order = m_order->text().toStdString();
    if (!lesson::CheckLessonOrder(order).empty() || m_file->text().trimmed().isEmpty()) {
        m_result->setText(QStringLiteral("The file needs a name."));
        return false;
    }
    // This is a copy, so a failed attempt leaves the store's order as it was.
    settings::ProgramSettings settings = m_store.settings();
    settings.LessonOrder = order;
    lesson::LessonRequest request;
    request.Lesson = m_lesson->value();
    request.Kind = static_cast<lesson::LessonKind>(m_kind->currentData().toInt());
    request.Minutes = m_minutes->value();
    request.Weak = m_weak->text().toStdString();
    request.WordList = (m_folder / lesson::kWordListFile).string();
    request.PhraseClass = settings.QSOClass.Position;

    lesson::LessonFile file;
    std::string error;
    const std::filesystem::path target = m_folder / QFile::encodeName(m_file->text().trimmed()).toStdString();
    {
        const shell::WaitCursor wait;
        common::Random random;
        file = lesson::MakeLessonFile(request, settings, random);
        // The target is opened only once there is text to write. A failure of open() or commit()
        // leaves the block in error, and the wait cursor is gone before the result is shown.
        if (file.Error.empty()) {
            common::FileSave save(target, "lesson file");
            error = save.open();
            if (error.empty()) {
                save.write(file.Text);
                error = save.commit();
            }
        }
    }
    if (!file.Error.empty() || !error.empty()) {
        // At most one of the two errors is set, because saving is skipped when the text could not
        // be made.
        m_result->setText(QString::fromStdString(file.Error.empty() ? error : file.Error));
        return false;
    }
    // The comparison keeps a repeated GO! with the same order from marking the settings as
    // changed.
    if (order != m_store.settings().LessonOrder) {
        m_store.settings().LessonOrder = order;
        m_store.setChanged();
    }
    m_result->setText(
        QStringLiteral("%1 written: %2").arg(m_file->text().trimmed(), QString::fromStdString(file.Summary)));
    return true;
}

void GenerateLessonCommand(QWidget* owner, settings::SettingsStore& store) {
    const std::optional<std::filesystem::path> folder = WorkingDirectory(owner);
    // Without a working folder there is nowhere to write, so the command ends without showing the
    // dialog.
    if (!folder) {
        return;
    }
    LessonDialog dialog(owner, store, *folder);
    // The result is not needed: generate() has already written the files and updated the store.
    dialog.exec();
}

} // namespace taviq::dialogs
