// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button that shows faces of its own instead of a drawn button: normal, pressed and
// focused, 63 x 39 pixels, or 63 x 29 on small screens. The faces are the resources
// 1000, 3000 and 5000 (small: 2000, 4000, 6000) plus the button's id; they hold the
// button's body and glyph. The caption is drawn beside the glyph in the button's font, the
// dialog's, and the button is wider than its face when the caption needs the room. Only
// the default button (the one Enter presses) has the black default frame.

#include <QPushButton>

namespace taviq::shell {

class BitmapButton final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BitmapButton)

public:
    // text: the caption with its "&" mnemonic, as drawn on the faces ("&GO!").
    BitmapButton(int id, const QString& text, QWidget* parent);

    // The resource number of the face shown now.
    int faceNumber() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool smallFaces() const;
    int captionWidth() const;

    int m_id;
};

} // namespace taviq::shell
