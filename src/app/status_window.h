// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line along the bottom edge of the main window: the hint of the highlighted menu
// command, or, when none is highlighted, the program's notice.

#include <QFont>
#include <QString>
#include <QWidget>

class QAction;

namespace taviq::app {

inline constexpr int kStatusTextLength = 80;

class StatusWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusWindow)

public:
    StatusWindow(QWidget* owner, const QString& title);

    // The first 80 characters become the current text; an empty text brings the notice back.
    void setStatusText(const QString& text);
    const QString& statusText() const { return m_text; }
    const QString& notice() const { return m_notice; }

    int lineHeight() const { return m_height; }
    // Keeps the line flush with the bottom of an owner area of the given size, with only
    // its top border line inside.
    void placeIn(const QSize& ownerSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    int m_height;
    QString m_text;
    QString m_notice;
};

// The hint of a highlighted menu entry: the string at command id + 128, at most 79
// characters; empty for popups, separators, and commands without a hint.
QString MenuHint(const QAction* action);

} // namespace taviq::app
