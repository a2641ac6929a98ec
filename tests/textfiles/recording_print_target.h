// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print device that writes down every job instead of printing: a font 10 units high,
// pages 600 high and 2330 wide (an A4 sheet at 300 dots an inch), letters 25 wide (a
// 10-point fixed font), so that the 80 columns of the text block start at 165. Tests
// install it with text_printer_testing, so that no test ever reaches a real printer.

#include "textfiles/print_target.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace taviq::test {

struct PrintedPiece {
    int x;
    int y;
    QString text;
};

struct PrintedJob {
    QString documentName;
    QList<PrintedPiece> pieces;
    bool ended = false;

    QStringList texts() const {
        QStringList list;
        for (const PrintedPiece& piece : pieces) {
            list << piece.text;
        }
        return list;
    }
};

class RecordingTarget final : public textfiles::PrintTarget {
public:
    explicit RecordingTarget(QList<PrintedJob>& jobs) : m_jobs(jobs) {}

    bool startDocument(const QString& documentName) override {
        m_jobs.append({documentName, {}, false});
        return true;
    }
    int fontHeight() const override { return 10; }
    int printableHeight() const override { return 600; }
    int printableWidth() const override { return 2330; }
    int textWidth(const QString& text) const override { return 25 * int(text.size()); }
    void drawText(int x, int y, const QString& text) override { m_jobs.last().pieces.append({x, y, text}); }
    bool newPage() override { return true; }
    bool endDocument() override {
        m_jobs.last().ended = true;
        return true;
    }

private:
    QList<PrintedJob>& m_jobs;
};

} // namespace taviq::test
