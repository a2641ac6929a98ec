// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program's picture, its title and where to send suggestions. It opens
// at every start, before the main window shows, and from Help > About.

#include <QDialog>
#include <QString>
#include <QWidget>

namespace taviq::app {

// A control that paints a bitmap resource at the bitmap's own size, loading it for every
// paint.
class BitmapControl final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BitmapControl)

public:
    BitmapControl(QWidget* owner, int id, const QString& bitmapName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_bitmapName;
};

class AboutDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)

public:
    explicit AboutDialog(QWidget* owner);
};

} // namespace taviq::app
