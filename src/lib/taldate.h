#pragma once
// Date parsing with an application-wide short date format. Each of the three parsers sets
// the application-wide separator to "." and the format to its own pattern and leaves them
// so: every later FormatShortDate / ParseShortDate follows the pattern of the last parser
// called. The format starts as "dd-MM-yyyy" (the Dutch locale's short date).
//
// Formats are in Qt notation (dd, MM, yy, yyyy). Two-digit years are placed in the hundred
// years from 80 years before the current year up to 19 years after it (CenturyForTwoDigitYear).
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

// 1900-01-01 00:00:00.000, the value of an empty or unparsable date.
QDateTime NullDate();

QDateTime StrYMDToDate(const QString& text);       // "yyyy.MM.dd"; 8 characters: yyyyMMdd
QDateTime StrDMYToDate(const QString& text);       // "dd.MM.yyyy"; 10 characters: any separators
QDateTime StrDMYShortToDate(const QString& text);  // "dd.MM.yy";   8 characters: any separators

QString ApplicationShortDateFormat();
QChar ApplicationDateSeparator();
// Sets the application-wide format and separator (start-up and tests).
void SetApplicationShortDateFormat(const QString& format, QChar separator);
// Back to the format the program starts with ("dd-MM-yyyy", "-"), as after a parser changed it.
void ResetApplicationShortDateFormat();

// Formats a date with the application-wide format; the empty text for a null date.
QString FormatShortDate(const QDate& date);
// Parses a date written in the application-wide format: day, month and year in the format's
// order, separated by the application separator, one or two digits for day and month, two or
// four for the year (two-digit years in the century window). Blanks around the text are
// ignored; without a year the current year is taken. Returns a null QDate when it does not parse.
QDate ParseShortDate(const QString& text);

// The full year for a two-digit year `yy` (0..99), seen from `currentYear`.
int CenturyForTwoDigitYear(int yy, int currentYear);
