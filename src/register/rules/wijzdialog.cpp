/*
 * Rule helpers for the revision dialog: its caption, the date text it opens with, and whether a
 * typed date lets OK close.
 */
#include "wijzdialog.h"

#include "taldate.h"

QString FormWijzCaption(const QString& letter) { return QStringLiteral("Wijziging ") + letter; }

QString FormWijzDateText(const QString& current, const QDate& today) {
  return current.trimmed().isEmpty() ? FormatShortDate(today) : current;
}

bool FormWijzDateAccepted(const QString& dateText) {
  return !dateText.trimmed().isEmpty() && ParseShortDate(dateText).isValid();
}
