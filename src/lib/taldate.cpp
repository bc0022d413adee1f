/*
 * Keeps one application-wide short date format and separator, and formats and parses dates with
 * them. It also offers three fixed-pattern parsers that set that format before parsing. Each one
 * rewrites an exact-length text into dot-separated fields and hands it to ParseShortDate, which
 * reads the fields in the order the format gives day, month and year; a result that does not parse
 * becomes NullDate.
 */
#include "taldate.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {
struct TDateFormat {
  QString Format = QStringLiteral("dd-MM-yyyy");
  QChar Separator = u'-';
};

TDateFormat& AppFormat() {
  static TDateFormat format;
  return format;
}

QDateTime ToDateTime(const QDate& date) {
  // A date that does not parse becomes NullDate, never an invalid QDateTime.
  return date.isValid() ? QDateTime(date, QTime(0, 0)) : NullDate();
}

// Rewrites `text` when it has `length` characters: the character positions of `keep` (ranges
// of zero-based [from, count]) joined by ".".
QString Rewritten(const QString& text, qsizetype length, std::initializer_list<std::pair<int, int>> keep) {
  // Other lengths pass unchanged, so "2024.03.05" still parses with its own dots.
  if (text.size() != length) return text;
  QStringList parts;
  for (const auto& [from, count] : keep) parts.append(text.mid(from, count));
  return parts.join(u'.');
}

// A run of 1 to 4 ASCII digits as a number; -1 otherwise.
int DigitsValue(const QString& part) {
  if (part.isEmpty() || part.size() > 4) return -1;
  int v = 0;
  for (QChar c : part) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c.unicode() - u'0');
  }
  return v;
}
}  // namespace

QDateTime NullDate() { return QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0, 0)); }

QString ApplicationShortDateFormat() { return AppFormat().Format; }
QChar ApplicationDateSeparator() { return AppFormat().Separator; }

void SetApplicationShortDateFormat(const QString& format, QChar separator) {
  AppFormat().Format = format;
  AppFormat().Separator = separator;
}

void ResetApplicationShortDateFormat() { AppFormat() = TDateFormat(); }

int CenturyForTwoDigitYear(int yy, int currentYear) {
  // The window runs from 80 years back to 19 years ahead: register dates are mostly past.
  const int first = currentYear - 80;
  // With currentYear 2024, first is 1944 and the base is 1900: yy 50 gives 1950, and yy 30 gives
  // 1930, which is below 1944, so 2030.
  int year = (first / 100) * 100 + yy;
  if (year < first) year += 100;
  return year;
}

QString FormatShortDate(const QDate& date) {
  if (!date.isValid()) return QString();
  return date.toString(AppFormat().Format);
}

QDate ParseShortDate(const QString& text) {
  const QString format = AppFormat().Format;
  // The order of day, month and year as they stand in the format.
  struct TField { qsizetype Pos; char Kind; };
  std::vector<TField> order = {{format.indexOf(u'd'), 'd'},
                               {format.indexOf(u'M'), 'M'},
                               {format.indexOf(u'y'), 'y'}};
  std::sort(order.begin(), order.end(), [](const TField& a, const TField& b) { return a.Pos < b.Pos; });

  const QStringList parts = text.trimmed().split(AppFormat().Separator);
  // Two parts mean day and month only; the year field is then skipped wherever it stands in the
  // format.
  if (parts.size() != 2 && parts.size() != 3) return QDate();
  const int currentYear = QDate::currentDate().year();
  int day = -1, month = -1, year = currentYear;
  qsizetype next = 0;
  for (const TField& field : order) {
    if (field.Kind == 'y' && parts.size() == 2) continue;  // no year written: this year
    // next counts the parts used, so a skipped year does not use up a part.
    const QString part = parts[next++].trimmed();
    const int v = DigitsValue(part);
    if (v < 0) return QDate();
    switch (field.Kind) {
      case 'd':
        // DigitsValue allows up to four digits, so day and month are held to two here.
        if (part.size() > 2) return QDate();
        day = v;
        break;
      case 'M':
        if (part.size() > 2) return QDate();
        month = v;
        break;
      default:
        // Three-digit years are refused; one or two digits go through the century window, and four
        // are taken as written.
        if (part.size() == 3) return QDate();
        year = part.size() <= 2 ? CenturyForTwoDigitYear(v, currentYear) : v;
    }
  }
  const QDate date(year, month, day);
  // QDate refuses impossible combinations such as day 31 in month 2, and those give a null date.
  return date.isValid() ? date : QDate();
}

QDateTime StrYMDToDate(const QString& text) {
  SetApplicationShortDateFormat(QStringLiteral("yyyy.MM.dd"), u'.');
  // "20240305" becomes "2024.03.05", and the format set just before makes ParseShortDate read the
  // year first.
  return ToDateTime(ParseShortDate(Rewritten(text, 8, {{0, 4}, {4, 2}, {6, 2}})));
}

QDateTime StrDMYToDate(const QString& text) {
  SetApplicationShortDateFormat(QStringLiteral("dd.MM.yyyy"), u'.');
  // "05/03/2024" keeps positions 0-1, 3-4 and 6-9 and becomes "05.03.2024", whatever its
  // separators were.
  return ToDateTime(ParseShortDate(Rewritten(text, 10, {{0, 2}, {3, 2}, {6, 4}})));
}

QDateTime StrDMYShortToDate(const QString& text) {
  SetApplicationShortDateFormat(QStringLiteral("dd.MM.yy"), u'.');
  return ToDateTime(ParseShortDate(Rewritten(text, 8, {{0, 2}, {3, 2}, {6, 2}})));
}
