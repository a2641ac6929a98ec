// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print preview: the pages of a text exactly as TextPrinter lays them out for the default
// printer (for a PDF of the locale's paper when there is no printer). Its Print button closes
// the preview and prints as the Print command does; it offers no page set-up of its own,
// since printing always takes the printer's.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace taviq::textfiles {

// Shows the preview modally; print is called after it closed through its Print button.
void ShowPrintPreview(QWidget* owner, const QString& title, const QStringList& lines, int tabSpacing,
                      const std::function<void()>& print);

} // namespace taviq::textfiles
