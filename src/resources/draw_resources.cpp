// SPDX-License-Identifier: GPL-3.0-or-later
// Draws Taviq's pictures: the About picture, the help cursor, the faces of the bitmap buttons
// and the glyphs of the standard dialog buttons (the program icon is drawn as taviq.svg; see
// tools/render-icons). The PNG files it writes are committed under images/; run it again only
// to change a picture:
//   ninja taviq_draw_resources && QT_QPA_PLATFORM=offscreen bin/taviq_draw_resources src/resources/images
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

// The sixteen colours of a VGA screen; the About picture uses only these.
const QColor kBlack(0, 0, 0), kMaroon(128, 0, 0), kGreen(0, 128, 0), kOlive(128, 128, 0), kNavy(0, 0, 128),
    kTeal(0, 128, 128), kSilver(192, 192, 192), kGrey(128, 128, 128), kRed(255, 0, 0), kLime(0, 255, 0),
    kYellow(255, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

QList<QRgb> vgaColourTable() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QString g_outDir;

void save(const QImage& image, const QString& name) {
    const QString path = QDir(g_outDir).filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QFont boldFont(int pixelSize, const QString& family = QStringLiteral("DejaVu Sans")) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The letters T A V I Q in Morse code, as runs of units: dit 1, dah 3, gaps between.
void drawMorseName(QPainter& p, int x, int y, int unit, int height, const QColor& colour) {
    const std::array<const char*, 5> letters{"-", ".-", "...-", "..", "--.-"};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const char* letter : letters) {
        for (const char* c = letter; *c; ++c) {
            const int width = (*c == '-' ? 3 : 1) * unit;
            p.drawRect(x, y, width, height);
            x += width + unit;
        }
        x += 2 * unit; // three units between letters, one already taken
    }
}

// A straight key seen from the side: wooden base, binding posts, pivot, brass lever, knob.
void drawKey(QPainter& p) {
    p.setPen(kBlack);
    // Base plate with its shadow.
    p.setBrush(kGrey);
    p.drawRect(16, 74, 136, 8);
    p.setBrush(kMaroon);
    p.drawRect(12, 66, 136, 12);
    p.setPen(kRed);
    p.drawLine(14, 68, 145, 68);
    p.setPen(kBlack);
    // Binding posts at the back.
    for (int x : {20, 34}) {
        p.setBrush(kOlive);
        p.drawRect(x, 56, 8, 10);
        p.setBrush(kYellow);
        p.drawRect(x - 2, 52, 12, 4);
    }
    // Pivot frame and trunnion.
    p.setBrush(kGrey);
    p.drawRect(62, 46, 14, 20);
    p.setBrush(kSilver);
    p.drawEllipse(QPoint(69, 50), 4, 4);
    // Spring post behind the pivot.
    p.setBrush(kSilver);
    p.drawRect(48, 54, 4, 12);
    p.setPen(kGrey);
    for (int y = 48; y < 56; y += 2) {
        p.drawLine(46, y, 54, y);
    }
    p.setPen(kBlack);
    // Contacts under the front of the lever.
    p.setBrush(kSilver);
    p.drawRect(104, 58, 6, 8);
    p.drawRect(103, 52, 8, 3);
    // The brass lever, a little raised towards the knob.
    QPolygon lever;
    lever << QPoint(40, 50) << QPoint(134, 44) << QPoint(134, 50) << QPoint(40, 55);
    p.setBrush(kOlive);
    p.drawPolygon(lever);
    p.setPen(kYellow);
    p.drawLine(42, 51, 132, 45);
    p.setPen(kBlack);
    // Skirt and knob.
    p.setBrush(kBlack);
    p.drawEllipse(QRect(112, 38, 34, 7));
    p.drawRect(124, 32, 10, 8);
    p.drawEllipse(QRect(114, 14, 30, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    p.drawEllipse(QRect(120, 17, 9, 5));
    // Signal leaving the key.
    p.setPen(QPen(kRed, 2));
    p.drawArc(QRect(100, 4, 58, 36), 30 * 16, 120 * 16);
    p.drawArc(QRect(92, -4, 74, 44), 40 * 16, 100 * 16);
}

QImage toSixteenColours(const QImage& image) {
    return image.convertToFormat(QImage::Format_Indexed8, vgaColourTable(),
                                 Qt::ThresholdDither | Qt::AvoidDither | Qt::NoOpaqueDetection);
}

void drawAboutPicture() {
    QImage image(360, 91, QImage::Format_RGB32);
    image.fill(kSilver);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    drawKey(p);

    // The name, raised from the grey by a white light and a dark shadow.
    const QFont title = boldFont(52, QStringLiteral("DejaVu Serif"));
    p.setFont(title);
    const QRect titleBox(164, -3, 190, 60);
    p.setPen(kWhite);
    p.drawText(titleBox.translated(-1, -1), Qt::AlignCenter, QStringLiteral("Taviq"));
    p.setPen(kBlack);
    p.drawText(titleBox.translated(2, 2), Qt::AlignCenter, QStringLiteral("Taviq"));
    p.setPen(kNavy);
    p.drawText(titleBox, Qt::AlignCenter, QStringLiteral("Taviq"));

    drawMorseName(p, 169, 61, 4, 4, kRed);

    p.setFont(boldFont(11));
    p.setPen(kTeal);
    p.drawText(QRect(164, 70, 190, 18), Qt::AlignCenter, QStringLiteral("Free evaluation prototype"));

    // A thin frame so that the picture reads as a plate inside its shaded frame.
    p.setPen(kGrey);
    p.drawLine(0, 0, 359, 0);
    p.drawLine(0, 0, 0, 90);
    p.setPen(kWhite);
    p.drawLine(359, 1, 359, 90);
    p.drawLine(1, 90, 359, 90);
    p.end();
    save(toSixteenColours(image), QStringLiteral("about.png"));
}

// The help cursor: the arrow with a question mark beside it; its hot spot is the tip (0, 0).
void drawHelpCursor() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon arrow(
        {QPoint(0, 0), QPoint(0, 16), QPoint(4, 12), QPoint(7, 19), QPoint(9, 18), QPoint(6, 11), QPoint(11, 11)});
    p.setPen(kWhite);
    p.setBrush(kBlack);
    p.drawPolygon(arrow);
    QPainterPath mark;
    mark.addText(QPointF(12, 20), boldFont(20), QStringLiteral("?"));
    p.setPen(QPen(kWhite, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlack);
    p.drawPath(mark);
    p.end();
    save(image, QStringLiteral("helpcursor.png"));
}

// Glyphs shared by the button faces and the standard dialog buttons, drawn into `box`.
enum class Glyph {
    Check,
    Cross,
    NoEntry,
    Question,
    Stop,
    Retry,
    Ignore,
    Editor,
    Go,
    Sheets,
    Play,
    Pause,
    EndPlay,
    Save,
    Close,
    Print,
    Score
};

// A white sheet with a folded corner, its top left at `o`.
void drawSheet(QPainter& p, QPointF o, double width, double height) {
    p.setPen(QPen(kBlack, 0.8));
    p.setBrush(kWhite);
    p.drawPolygon(QPolygonF(
        {o, o + QPointF(width - 3, 0), o + QPointF(width, 3), o + QPointF(width, height), o + QPointF(0, height)}));
    p.drawPolyline(QPolygonF({o + QPointF(width - 3, 0), o + QPointF(width - 3, 3), o + QPointF(width, 3)}));
}

void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box) {
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 16.0, box.height() / 16.0);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (glyph) {
    case Glyph::Check:
        p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2, 8.5), QPointF(6, 13), QPointF(14, 3)}));
        break;
    case Glyph::Cross:
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    case Glyph::NoEntry:
        p.setPen(QPen(kRed, 2.5));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(4, 12), QPointF(12, 4));
        break;
    case Glyph::Question: {
        QFont font = boldFont(15);
        font.setStyleStrategy(QFont::PreferAntialias);
        p.setFont(font);
        p.setPen(kBlue);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::Stop: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            const double a = (22.5 + 45.0 * i) * std::numbers::pi / 180.0;
            octagon << QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a));
        }
        p.setPen(QPen(kMaroon, 1));
        p.setBrush(kRed);
        p.drawPolygon(octagon);
        p.setPen(QPen(kWhite, 2));
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        break;
    }
    case Glyph::Retry:
        p.setPen(QPen(kGreen, 2.5, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(7, 0), QPointF(12, 4), QPointF(7, 7.5)}));
        break;
    case Glyph::Ignore:
        // An arrow that jumps over a hurdle.
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRect(QRectF(6.5, 9, 3, 7));
        p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2, 3, 12, 14), 180 * 16, -150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({QPointF(11, 9), QPointF(16, 9), QPointF(14, 14)}));
        break;
    case Glyph::Editor:
        p.setPen(QPen(kBlack, 1));
        p.setBrush(kWhite);
        p.drawRect(QRectF(1.5, 1.5, 10, 13));
        p.setPen(QPen(kNavy, 1));
        for (double y = 4.5; y < 14; y += 2.5) {
            p.drawLine(QPointF(3.5, y), QPointF(9.5, y));
        }
        p.setPen(QPen(kBlack, 0.8));
        p.setBrush(kYellow);
        p.drawPolygon(
            QPolygonF({QPointF(14, 2), QPointF(15.8, 3.8), QPointF(8, 12.5), QPointF(6, 13), QPointF(6.5, 11)}));
        break;
    case Glyph::Sheets:
        // A white sheet of paper with a red one in front of it, each with a folded corner.
        for (const auto& [offset, colour] : {std::pair{QPointF(5, 0.5), kWhite}, {QPointF(0.5, 3), kRed}}) {
            const QPointF o = offset;
            p.setPen(QPen(kBlack, 0.8));
            p.setBrush(colour);
            p.drawPolygon(QPolygonF({o + QPointF(0, 0), o + QPointF(7, 0), o + QPointF(10, 3), o + QPointF(10, 12.5),
                                     o + QPointF(0, 12.5)}));
            p.drawPolyline(QPolygonF({o + QPointF(7, 0), o + QPointF(7, 3), o + QPointF(10, 3)}));
            p.setPen(QPen(colour == kWhite ? kNavy : kWhite, 0.8));
            for (double y = 5.5; y < 12; y += 2) {
                p.drawLine(o + QPointF(2, y), o + QPointF(8, y));
            }
        }
        break;
    case Glyph::Play:
        p.setPen(QPen(kGreen.darker(150), 1));
        p.setBrush(kLime.darker(115));
        p.drawPolygon(QPolygonF({QPointF(3.5, 2), QPointF(14, 8), QPointF(3.5, 14)}));
        break;
    case Glyph::Pause:
        p.setPen(QPen(kNavy, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(3.5, 2.5, 3.5, 11));
        p.drawRect(QRectF(9, 2.5, 3.5, 11));
        break;
    case Glyph::EndPlay:
        p.setPen(QPen(kNavy, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(3, 3, 10, 10));
        break;
    case Glyph::Save:
        // A diskette: its shutter at the top, its label below.
        p.setPen(QPen(kBlack, 0.8));
        p.setBrush(kNavy);
        p.drawPolygon(QPolygonF(
            {QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(14.5, 3.5), QPointF(14.5, 14.5), QPointF(1.5, 14.5)}));
        p.setBrush(kSilver);
        p.drawRect(QRectF(4.5, 1.5, 7, 4.5));
        p.setBrush(kNavy);
        p.drawRect(QRectF(9, 2.5, 1.5, 2.5));
        p.setBrush(kWhite);
        p.drawRect(QRectF(3.5, 8.5, 9, 6));
        break;
    case Glyph::Close:
        // A window with its title bar, and the cross that closes it.
        p.setPen(QPen(kBlack, 0.8));
        p.setBrush(kWhite);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(kNavy);
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5, 8), QPointF(10.5, 12.5));
        p.drawLine(QPointF(10.5, 8), QPointF(5.5, 12.5));
        break;
    case Glyph::Print:
        // A printer with a sheet going in at the back and one coming out at the front.
        drawSheet(p, QPointF(4, 0.5), 8, 6);
        p.setPen(QPen(kBlack, 0.8));
        p.setBrush(kGrey);
        p.drawRect(QRectF(1, 6, 14, 6));
        p.setBrush(kLime);
        p.drawRect(QRectF(11.5, 7.5, 1.5, 1.5));
        p.setBrush(kWhite);
        p.drawRect(QRectF(4, 10, 8, 5.5));
        p.setPen(QPen(kNavy, 0.8));
        p.drawLine(QPointF(5.5, 12.5), QPointF(10.5, 12.5));
        p.drawLine(QPointF(5.5, 14), QPointF(9, 14));
        break;
    case Glyph::Score:
        // A copy marked: a sheet with a red tick on it.
        drawSheet(p, QPointF(2, 0.5), 11, 15);
        p.setPen(QPen(kNavy, 0.8));
        for (double y = 4.5; y < 9; y += 2) {
            p.drawLine(QPointF(4, y), QPointF(10, y));
        }
        p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 11), QPointF(7, 13.5), QPointF(14.5, 6.5)}));
        break;
    case Glyph::Go:
        p.setPen(QPen(kGreen.darker(150), 1));
        p.setBrush(kLime.darker(115));
        p.drawPolygon(QPolygonF({QPointF(1.5, 5), QPointF(8, 5), QPointF(8, 1.5), QPointF(15, 8), QPointF(8, 14.5),
                                 QPointF(8, 11), QPointF(1.5, 11)}));
        break;
    }
    p.restore();
}

void drawStandardGlyphs() {
    const std::array<std::pair<Glyph, const char*>, 15> glyphs{{{Glyph::Check, "ok"},
                                                                {Glyph::Cross, "cancel"},
                                                                {Glyph::NoEntry, "no"},
                                                                {Glyph::Question, "help"},
                                                                {Glyph::Stop, "abort"},
                                                                {Glyph::Retry, "retry"},
                                                                {Glyph::Ignore, "ignore"},
                                                                {Glyph::Play, "play"},
                                                                {Glyph::Pause, "pause"},
                                                                {Glyph::EndPlay, "stop"},
                                                                {Glyph::Save, "save"},
                                                                {Glyph::Close, "close"},
                                                                {Glyph::Print, "print"},
                                                                {Glyph::Score, "score"},
                                                                {Glyph::Editor, "editor"}}};
    for (const auto& [glyph, name] : glyphs) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        drawGlyph(p, glyph, QRectF(0, 0, 16, 16));
        p.end();
        save(image, QStringLiteral("glyph-%1.png").arg(QLatin1String(name)));
    }
}

enum class Face { Normal, Pressed, Focused };

// One face of a bitmap button: grey, a raised bevel (sunken when pressed), the glyph on the
// left. The button draws its caption beside the glyph in the dialog's font, and the black
// frame of the default button, itself. Every column right of the glyph is alike, so the
// button stretches the face there when its caption needs more room.
QImage drawFace(Glyph glyph, Face face, int height) {
    const int width = 63;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kSilver);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int right = width - 1;
    const int bottom = height - 1;
    const int shift = face == Face::Pressed ? 1 : 0;
    if (face == Face::Pressed) {
        p.setPen(kGrey);
        p.drawRect(0, 0, right, bottom);
    } else {
        p.setPen(kWhite);
        p.drawLine(0, 0, right - 1, 0);
        p.drawLine(0, 0, 0, bottom - 1);
        p.setPen(kBlack);
        p.drawLine(0, bottom, right, bottom);
        p.drawLine(right, 0, right, bottom);
        p.setPen(kGrey);
        p.drawLine(1, bottom - 1, right - 1, bottom - 1);
        p.drawLine(right - 1, 1, right - 1, bottom - 1);
    }
    const int glyphSize = 16;
    // On whole pixels: the glyph's top is rounded down, as the button faces always were.
    drawGlyph(p, glyph, QRectF(QRect(4 + shift, (height - glyphSize) / 2 + shift, glyphSize, glyphSize)));
    if (face == Face::Focused) {
        p.setPen(QPen(kBlack, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(3, 3, width - 7, height - 7);
    }
    p.end();
    return toSixteenColours(image);
}

// Faces are numbered as the buttons' bitmaps were: normal 1000, pressed 3000, focused 5000
// plus the button id at 63 x 39; 2000, 4000, 6000 plus the id at 63 x 29.
void drawButtonFaces() {
    const std::array<std::pair<int, Glyph>, 4> buttons{
        {{60, Glyph::Editor}, {101, Glyph::Go}, {102, Glyph::Ignore}, {103, Glyph::Sheets}}};
    for (const auto& [id, glyph] : buttons) {
        for (const auto& [face, base] : {std::pair{Face::Normal, 1000}, {Face::Pressed, 3000}, {Face::Focused, 5000}}) {
            save(drawFace(glyph, face, 39), QStringLiteral("face-%1.png").arg(base + id));
            save(drawFace(glyph, face, 29), QStringLiteral("face-%1.png").arg(base + 1000 + id));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outDir);
    drawAboutPicture();
    drawHelpCursor();
    drawStandardGlyphs();
    drawButtonFaces();
    return 0;
}
