/*
 * Text helpers for settings lines and values: splitting fields off either end of a line with
 * quoted parts kept whole, finding markers ignoring case, stripping or merging characters, taking
 * file name parts, and converting numbers. The functions are independent and share no state. The
 * Split functions return a field and shorten the line passed in, so repeated calls walk through
 * it. Numbers go through the default locale with group separators turned off, and TextToFloat
 * throws EVrixError on text it cannot read.
 */
#include "taltext.h"

#include "talerrors.h"

#include <QLocale>

#include <algorithm>

namespace {
// ASCII digits only; other Unicode digits do not count.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Adds one to a run of decimal digits of any length.
QString IncrementDigits(const QString& digits) {
  // Carries from the right: "199" gives "200", and "99" becomes "00" and then "100".
  QString out = digits;
  for (qsizetype i = out.size() - 1; i >= 0; --i) {
    if (out[i] != u'9') {
      out[i] = QChar(out[i].unicode() + 1);
      return out;
    }
    out[i] = u'0';
  }
  return u'1' + out;
}

// Decimal separator of the default locale; group separators are neither written nor accepted.
QLocale NumberLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}
}  // namespace

// The digits at the end are incremented and the result keeps the text's length where it can.
// Traces: "file009" gives "file010"; "a99" gives "100", since the longer number takes the prefix's
// last character; "x000" gives "x1"; a text not ending in a digit has its last character replaced,
// so "abc" gives "ab1"; empty gives "1".
QString IncrementTrailingNumber(const QString& text) {
  const qsizetype n = text.size();
  if (n == 0) return QStringLiteral("1");
  qsizetype start = n - 1;
  while (start > 0 && IsDigit(text[start]) && IsDigit(text[start - 1])) --start;
  QString prefix = text.left(start);
  QString tail = text.mid(start);
  while (tail.startsWith(u'0')) tail.remove(0, 1);
  if (tail.isEmpty() || !std::all_of(tail.begin(), tail.end(), IsDigit))
    return prefix + u'1';
  tail = IncrementDigits(tail);
  while (prefix.size() + tail.size() < n) tail.prepend(u'0');
  if (prefix.size() + tail.size() > n) prefix.chop(1);
  return prefix + tail;
}

// Leading blanks are skipped; a field that opens with a quote keeps its quotes and the separator
// is searched only after the closing one. Example with ',': `  "a,b",c` returns `"a,b"` and leaves
// `c`. Without a separator the rest is returned and the line becomes empty.
QString SplitFirstField(QString& line, QChar separator) {
  qsizetype begin = 0;
  while (begin < line.size() && line[begin] == u' ') ++begin;
  qsizetype i = begin;
  if (i < line.size() && line[i] == u'"') {
    const qsizetype close = line.indexOf(u'"', i + 1);
    if (close < 0) {  // never closed: the rest of the line is the field
      const QString field = line.mid(begin);
      line.clear();
      return field;
    }
    i = close + 1;
  }
  const qsizetype sep = line.indexOf(separator, i);
  if (sep < 0) {
    const QString field = line.mid(begin);
    line.clear();
    return field;
  }
  const QString field = line.mid(begin, sep - begin);
  line = line.mid(sep + 1);
  return field;
}

// The mirror of SplitFirstField working from the end, trailing blanks ignored. Example with ',':
// `a,"b,c"  ` returns `"b,c"` and leaves `a`. A lone quote at the end, or no separator, returns
// everything up to the blanks and empties the line.
QString SplitLastField(QString& line, QChar separator) {
  qsizetype end = line.size();
  while (end > 0 && line[end - 1] == u' ') --end;
  qsizetype i = end - 1;  // scanning leftwards from here
  if (i >= 0 && line[i] == u'"') {
    const qsizetype open = i > 0 ? line.lastIndexOf(u'"', i - 1) : -1;
    if (open < 0) {
      const QString field = line.left(end);
      line.clear();
      return field;
    }
    i = open - 1;
  }
  const qsizetype sep = i >= 0 ? line.lastIndexOf(separator, i) : -1;
  if (sep < 0) {
    const QString field = line.left(end);
    line.clear();
    return field;
  }
  const QString field = line.mid(sep + 1, end - sep - 1);
  line.truncate(sep);
  return field;
}

QString SplitFirstWord(QString& line) {
  // A single word gets a blank so it is split off at it like any other first word.
  if (!line.contains(u' ')) line += u' ';
  return SplitFirstField(line, u' ');
}

QString FirstWord(const QString& text) {
  // A leading blank gives an empty word; no blank gives the whole text.
  const qsizetype blank = text.indexOf(u' ');
  return blank < 0 ? text : text.left(blank);
}

QString TextAfter(const QString& marker, const QString& text, const QString& def) {
  // An empty marker is found at 0, so the whole text comes back rather than the default.
  const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
  return at < 0 ? def : text.mid(at + marker.size());
}

QString TextBefore(const QString& marker, const QString& text, const QString& def) {
  const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
  return at < 0 ? def : text.left(at);
}

QString TextBetween(const QString& text, const QString& start, const QString& end) {
  // The end marker is searched only after the start marker; either one missing gives an empty
  // text.
  const qsizetype from = text.indexOf(start, 0, Qt::CaseInsensitive);
  if (from < 0) return QString();
  const qsizetype begin = from + start.size();
  const qsizetype to = text.indexOf(end, begin, Qt::CaseInsensitive);
  if (to < 0) return QString();
  return text.mid(begin, to - begin);
}

int PosNoCase(const QString& part, const QString& text) {
  // One-based position, 0 when not found (indexOf's -1 plus one).
  return static_cast<int>(text.indexOf(part, 0, Qt::CaseInsensitive)) + 1;
}

int IndexOfContaining(const QStringList& list, const QString& text) {
  // Index of the first entry containing text, ignoring case; -1 when none does.
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].contains(text, Qt::CaseInsensitive)) return static_cast<int>(i);
  return -1;
}

void StripLeading(QString& text, QChar c) {
  qsizetype n = 0;
  while (n < text.size() && text[n] == c) ++n;
  text.remove(0, n);
}

void StripTrailing(QString& text, QChar c) {
  while (text.endsWith(c)) text.chop(1);
}

void EnsureTrailing(QString& text, QChar c) {
  if (!text.endsWith(c)) text += c;
}

QString FileBaseName(const QString& path) {
  // Only the part after the last separator is searched for a dot: "C:\a.b\f.tar.gz" gives "f.tar".
  const qsizetype sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  const QString name = path.mid(sep + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

QString SafeFileName(const QString& text) {
  // The dot is replaced too, so "a.b" gives "a_b"; leading underscores are then stripped, so "..x"
  // gives "x" and an all-unsafe text gives empty.
  static const QString unsafe = QStringLiteral("/\\?%*:|\"<>.");
  QString out = text;
  for (QChar& c : out)
    if (unsafe.contains(c)) c = u'_';
  StripLeading(out, u'_');
  return out;
}

QString KeepPhoneChars(const QString& text) {
  QString out;
  for (QChar c : text)
    if (IsDigit(c) || c == u'+' || c == u'-') out += c;
  return out;
}

QString KeepPrintable(const QString& text) {
  QString out;
  for (QChar c : text)
    if (c.unicode() >= 32 && c.unicode() <= 126) out += c;
  return out;
}

QString TwoDigits(int number) {
  // The cast wraps negatives: -1 becomes 65535, giving "35"; 123 gives "23".
  const int v = static_cast<quint16>(number) % 100;
  return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString FloatToText(double number) {
  // Zero gives empty text, and TextToFloat reads empty back as 0, so zero survives the round trip.
  if (number == 0) return QString();
  return NumberLocale().toString(number, 'g', QLocale::FloatingPointShortest);
}

double TextToFloat(const QString& text) {
  if (text.isEmpty()) return 0;
  bool ok = false;
  // Surrounding blanks are trimmed before parsing; the error message is shown as it stands by
  // ErrorText.
  const double v = NumberLocale().toDouble(text.trimmed(), &ok);
  if (!ok) throw EVrixError(QStringLiteral("'%1' is geen geldig getal").arg(text));
  return v;
}

void MergeChars(QString& text, const QString& chars) {
  // Each character found ignoring case takes the given case at its first occurrence; any other is
  // appended. Example: "abc" merged with "Bx" gives "aBcx".
  for (QChar c : chars) {
    const qsizetype at = text.indexOf(c, 0, Qt::CaseInsensitive);
    if (at >= 0) text[at] = c;
    else text += c;
  }
}

bool IsNotLowerAt(const QString& text, int index) {
  // Out of range gives false; digits, blanks and non-ASCII lowercase letters count as not lower.
  if (index < 0 || index >= text.size()) return false;
  const QChar c = text[index];
  return !(c >= u'a' && c <= u'z');
}
