#pragma once
// The rules of the revision dialog TFormWijz (caption "Wijziging " + letter, fields
// "Wijzigingsdatum" and "Initialen"), kept apart from its widget.
#include <QDate>
#include <QString>

// The caption for the proposed letter.
QString FormWijzCaption(const QString& letter);
// The date text the dialog opens with: `current` (the previous input) when it is not empty,
// else `today` in the short date format.
QString FormWijzDateText(const QString& current, const QDate& today = QDate::currentDate());
// OK may close the dialog only when the date field holds a valid date (short date format).
bool FormWijzDateAccepted(const QString& dateText);
