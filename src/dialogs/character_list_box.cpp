// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_list_box.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <cstdio>

namespace taviq::dialogs {

namespace {

// Shows the checkable characters as rows of a multi-selection list and converts between that list
// and a CharSet. put() rebuilds the rows and get() reads them back by walking the same range with
// the same filter, so a row belongs to its character by position alone: a change to the range or
// the filter must reach both. The selection is the real state. The check states mirror it through
// two slots, one for each direction, and m_syncing keeps one slot from answering the changes the
// other makes.
constexpr char kFirst = '!';
constexpr char kLast = '_';
// Tab stops every 10 list units, quarters of the average character width.
constexpr int kTabStopUnits = 10;

// Returns null for a character without a label. The row text and the spoken name both ask here, so
// they cannot disagree about which characters are prosigns.
const char* prosignLabel(char c) {
    switch (c) {
    case '+':
        return "(AR)";
    case '*':
        return "(SK)";
    case '=':
        return "(BT)";
    case '/':
        return "(DN)";
    default:
        return nullptr;
    }
}

// Rows drawn with the list's tab stops, so that the prosign labels stand in a column. The
// selection is the tick: the check state the rows carry for assistive tools is not drawn,
// and a click never reaches it.
class TabbedRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override {
        // The base class would toggle the check state on a click. False reports the event as not
        // handled, which leaves the click to the view's own selection handling.
        return false;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // The style draws the background and the selection from an item without text. The text
        // follows separately below, because only drawText() with a QTextOption applies the tab
        // stop.
        item.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        // With an average character width of 7 pixels this gives 10 * 7 / 4.0 = 17.5 pixels; the
        // floating-point divisor keeps the half pixel.
        layout.setTabStopDistance(kTabStopUnits * item.fontMetrics.averageCharWidth() / 4.0);
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        const bool selected = item.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, text, layout);
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The base call sets this flag for a row that has a check state, so it is cleared
        // afterwards. Only the drawing option changes; the model keeps the state for assistive
        // tools.
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }
};

} // namespace

std::string CharacterRowText(char c) {
    char row[32];
    // The fields take 3 + 3 + 4 = 10 characters, well inside the buffer. 'A' gives " 65   A   ",
    // and '+' gives " 43   +   " before its tab and label are added. The cast keeps a code above
    // 127 from printing as negative where char is signed.
    std::snprintf(row, sizeof row, "%3i   %-4c", int(static_cast<unsigned char>(c)), c);
    std::string text = row;
    if (const char* label = prosignLabel(c)) {
        text += '\t';
        text += label;
    }
    return text;
}

std::string CharacterRowName(char c) {
    std::string name(1, c);
    if (const char* label = prosignLabel(c)) {
        name += ' ';
        name += label;
    }
    return name;
}

CharacterListBox::CharacterListBox(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("control_309"));
    setSelectionMode(QAbstractItemView::MultiSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setItemDelegate(new TabbedRowDelegate(this));
    connect(this, &QListWidget::itemSelectionChanged, this, &CharacterListBox::tickSelectedRows);
    connect(this, &QListWidget::itemChanged, this, &CharacterListBox::selectTickedRow);
}

void CharacterListBox::tickSelectedRows() {
    // setCheckState() emits itemChanged, which would run selectTickedRow() in the middle of the
    // loop. The guard restores the earlier value rather than false, so a call made from put()
    // leaves put()'s own guard in force.
    const QScopedValueRollback guard(m_syncing, true);
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* row = item(i);
        const Qt::CheckState tick = row->isSelected() ? Qt::Checked : Qt::Unchecked;
        // Writing only the ticks that differ keeps one click from sending a data change for rows
        // it did not touch.
        if (row->checkState() != tick) {
            row->setCheckState(tick);
        }
    }
}

void CharacterListBox::selectTickedRow(QListWidgetItem* row) {
    // Outside a sync the change may be a toggle by an assistive tool, so the selection follows the
    // tick. The resulting selection signal runs tickSelectedRows(), which finds this row's tick
    // already right, and the exchange ends there.
    if (!m_syncing) {
        row->setSelected(row->checkState() == Qt::Checked);
    }
}

void CharacterListBox::put(const common::CharSet& set) {
    const QScopedValueRollback guard(m_syncing, true);
    clear();
    for (char c = kFirst; c <= kLast; ++c) {
        if (!IsCheckableCharacter(c)) {
            continue;
        }
        // Passing the list as parent appends the row at once. setSelected() below needs that: it
        // has no effect on an item that is not in a list.
        auto* row = new QListWidgetItem(QString::fromLatin1(CharacterRowText(c)), this);
        row->setData(Qt::AccessibleTextRole, QString::fromLatin1(CharacterRowName(c)));
        row->setData(Qt::AccessibleDescriptionRole, QStringLiteral("code %1").arg(int(static_cast<unsigned char>(c))));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        row->setSelected(set.contains(c));
    }
    tickSelectedRows();
}

common::CharSet CharacterListBox::get() const {
    common::CharSet set;
    int row = 0;
    for (char c = kFirst; c <= kLast; ++c) {
        if (!IsCheckableCharacter(c)) {
            continue;
        }
        // The item is null when the list has not been filled, so get() before put() returns an
        // empty set.
        if (const QListWidgetItem* it = item(row); it && it->isSelected()) {
            set.insert(c);
        }
        // The row number advances for an offered character whether or not it is selected; skipped
        // characters have no row and must not advance it.
        ++row;
    }
    return set;
}

int CharacterListBox::selectedCount() const {
    return int(selectedItems().size());
}

void CharacterListBox::keyPressEvent(QKeyEvent* event) {
    // Only a plain Space is taken here; with a modifier it goes to the base class. The event is
    // accepted even without a current row, so that Space does not fall through to the list's own
    // handling.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (QListWidgetItem* row = currentItem()) {
            row->setSelected(!row->isSelected());
        }
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CharacterListBox::keyboardSearch(const QString& search) {
    // A search that begins with a blank finds every row.
    if (!search.startsWith(u' ')) {
        QListWidget::keyboardSearch(search);
    }
}

} // namespace taviq::dialogs
