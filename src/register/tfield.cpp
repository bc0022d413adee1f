/*
 * Converts between a data set column's stored values and their text and typed forms. Reads go
 * through the owning TDataset at the field's index, and writes pass through Convert before
 * TDataset::SetFieldValue, so a failed conversion throws before anything is stored. The local
 * parsers turn short-date, ISO and "date time" texts into QDate, QTime and QDateTime values.
 * CompareFieldValues gives one ordering over values of a field type, with NULL first.
 */
#include "tfield.h"

#include "variantaccess.h"

#include "taldate.h"
#include "talerrors.h"
#include "tdataset.h"

#include <QLocale>
#include <QTime>

namespace {


// Tries the application short date format first; only if that fails does it read the first 10
// characters as ISO, so any time part after an ISO date is ignored here.
QDate ParseDateText(const QString& text) {
  QDate d = ParseShortDate(text);
  if (!d.isValid()) d = QDate::fromString(text.left(10), Qt::ISODate);
  return d;
}

QTime ParseTimeText(const QString& text) {
  // The formats are tried in this order and the first valid result wins; an invalid QTime means
  // none matched.
  for (const char* fmt : {"H:mm:ss", "H:mm", "H:mm:ss.zzz"}) {
    const QTime t = QTime::fromString(text, QString::fromLatin1(fmt));
    if (t.isValid()) return t;
  }
  return QTime();
}

// A full ISO text is taken as is. Otherwise the text is split at its first blank into a date part
// and a time part. A date alone means midnight, and an unreadable time part makes the whole result
// invalid rather than falling back to midnight.
QDateTime ParseDateTimeText(const QString& text) {
  QString t = text.trimmed();
  const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
  if (iso.isValid()) return iso;
  const int blank = t.indexOf(u' ');
  const QDate date = ParseDateText(blank < 0 ? t : t.left(blank));
  if (!date.isValid()) return QDateTime();
  if (blank < 0) return QDateTime(date, QTime(0, 0));
  const QTime time = ParseTimeText(t.mid(blank + 1).trimmed());
  return time.isValid() ? QDateTime(date, time) : QDateTime();
}

}  // namespace

TField::TField(TDataset* dataSet, const QString& name, TFieldType type, int size)
    : FDataSet(dataSet), FName(name), FType(type), FSize(size) {}

bool TField::IsTextOrDate() const {
  return FType == TFieldType::ftString || FType == TFieldType::ftDate || FType == TFieldType::ftDateTime;
}

bool TField::IsNull() const { return IsNullValue(Value()); }

QVariant TField::Value() const {
  // An index of -1 means the data set is closed, so the field reads as NULL without asking the
  // data set.
  if (FIndex < 0) return QVariant();
  return FDataSet->FieldValue(FIndex);
}

QVariant TField::OldValue() const {
  if (FIndex < 0) return QVariant();
  return FDataSet->FieldOldValue(FIndex);
}

QString TField::FormatValue(const QVariant& v) const {
  if (IsNullValue(v)) return QString();
  switch (FType) {
  case TFieldType::ftDate: return FormatShortDate(v.toDate());
  case TFieldType::ftDateTime: {
    const QDateTime dt = v.toDateTime();
    QString text = FormatShortDate(dt.date());
    // Midnight is left out, so a date-time at 00:00:00 shows the same text as a plain date.
    if (dt.time() != QTime(0, 0)) text += u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
  }
  // Uses 15 significant digits, so most doubles read back from this text come out equal.
  case TFieldType::ftFloat: return QString::number(v.toDouble(), 'g', 15);
  case TFieldType::ftBoolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case TFieldType::ftBlob:
    return v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
  default: return v.toString();
  }
}

QString TField::AsString() const { return FormatValue(Value()); }

QDate TField::AsDate() const {
  const QVariant v = Value();
  if (IsNullValue(v)) return QDate();
  switch (FType) {
  case TFieldType::ftDate: return v.toDate();
  case TFieldType::ftDateTime: return v.toDateTime().date();
  default: return ParseDateText(v.toString().trimmed());
  }
}

QDateTime TField::AsDateTime() const {
  const QVariant v = Value();
  if (IsNullValue(v)) return QDateTime();
  switch (FType) {
  case TFieldType::ftDate: return QDateTime(v.toDate(), QTime(0, 0));
  case TFieldType::ftDateTime: return v.toDateTime();
  default: return ParseDateTimeText(v.toString());
  }
}

int TField::AsInteger() const {
  const QVariant v = Value();
  if (IsNullValue(v)) return 0;
  // Text that is not a whole number gives 0 from toInt.
  if (FType == TFieldType::ftString) return v.toString().trimmed().toInt();
  return static_cast<int>(v.toLongLong());
}

double TField::AsFloat() const {
  const QVariant v = Value();
  if (IsNullValue(v)) return 0.0;
  if (FType == TFieldType::ftString) {
    QString t = v.toString().trimmed();
    // A comma becomes the decimal point only when the text has no dot, so "3,5" reads as 3.5.
    if (!t.contains(u'.')) t.replace(u',', u'.');
    return t.toDouble();
  }
  return v.toDouble();
}

bool TField::AsBoolean() const {
  const QVariant v = Value();
  if (IsNullValue(v)) return false;
  if (FType == TFieldType::ftString) {
    const QString t = v.toString().trimmed().toLower();
    // Any other text, including "false" or an unknown word, reads as false.
    return t == u"true" || t == u"1" || t == u"ja" || t == u"j" || t == u"y" || t == u"yes";
  }
  return v.toBool();
}

QVariant TField::Convert(const QVariant& value) const {
  if (IsNullValue(value)) return QVariant();
  // Only a real QString counts as text. A non-text value that the branches below cannot take
  // leaves `text` empty, so it converts to NULL instead of throwing.
  const bool isText = value.metaType().id() == QMetaType::QString;
  const QString text = isText ? value.toString() : QString();
  switch (FType) {
  case TFieldType::ftString:
    return value.metaType().id() == QMetaType::QDate ? FormatShortDate(value.toDate()) : value.toString();
  case TFieldType::ftDate: {
    if (!isText) {
      if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime().date();
      if (value.canConvert<QDate>() && value.toDate().isValid()) return value.toDate();
    }
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    QDate d = ParseDateText(t);
    // Falls back to a full date-time text and keeps only its date, so "date hh:mm" is accepted for
    // a date field.
    if (!d.isValid()) d = ParseDateTimeText(t).date();
    // The message quotes the text untrimmed, as it was given.
    if (!d.isValid()) throw EVrixError(QStringLiteral("'%1' is geen geldige datum").arg(text));
    return d;
  }
  case TFieldType::ftDateTime: {
    if (!isText) {
      if (value.metaType().id() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
      if (value.toDateTime().isValid()) return value.toDateTime();
    }
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    const QDateTime dt = ParseDateTimeText(t);
    if (!dt.isValid()) throw EVrixError(QStringLiteral("'%1' is geen geldige datum en tijd").arg(text));
    return dt;
  }
  case TFieldType::ftInteger: {
    if (!isText) return value.toLongLong();
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok) throw EVrixError(QStringLiteral("'%1' is geen geldig geheel getal").arg(text));
    return n;
  }
  case TFieldType::ftFloat: {
    if (!isText) return value.toDouble();
    QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    if (!t.contains(u'.')) t.replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok) throw EVrixError(QStringLiteral("'%1' is geen geldig getal").arg(text));
    return d;
  }
  case TFieldType::ftBoolean: {
    if (!isText) return value.toBool();
    const QString t = text.trimmed().toLower();
    if (t.isEmpty()) return QVariant();
    if (t == u"true" || t == u"1" || t == u"ja" || t == u"j" || t == u"y" || t == u"yes") return true;
    if (t == u"false" || t == u"0" || t == u"nee" || t == u"n" || t == u"no") return false;
    throw EVrixError(QStringLiteral("'%1' is geen geldige waarde voor ja/nee").arg(text));
  }
  // Blob and unknown fields keep the value unconverted.
  default: return value;
  }
}

void TField::SetValue(const QVariant& value) {
  if (FIndex < 0) throw EVrixError(QStringLiteral("%1: de gegevensset is gesloten").arg(FName));
  // Convert runs before the write and may throw, which leaves the stored value unchanged.
  FDataSet->SetFieldValue(FIndex, Convert(value));
}

void TField::SetAsString(const QString& text) { SetValue(text); }
void TField::SetAsDate(const QDate& date) { SetValue(date.isValid() ? QVariant(date) : QVariant()); }
void TField::SetAsDateTime(const QDateTime& dateTime) {
  SetValue(dateTime.isValid() ? QVariant(dateTime) : QVariant());
}
void TField::SetAsInteger(int value) { SetValue(FType == TFieldType::ftString ? QVariant(QString::number(value)) : QVariant(qlonglong(value))); }
void TField::SetAsFloat(double value) { SetValue(FType == TFieldType::ftString ? QVariant(QString::number(value, 'g', 15)) : QVariant(value)); }
// These texts read back as true or false through AsBoolean, because it lowercases before
// comparing.
void TField::SetAsBoolean(bool value) { SetValue(FType == TFieldType::ftString ? QVariant(value ? QStringLiteral("True") : QStringLiteral("False")) : QVariant(value)); }
void TField::Clear() { SetValue(QVariant()); }

namespace {
// Needs only operator< for the type: the result is 0 when neither value is less than the other.
template <typename T> int Cmp(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }
}  // namespace

int CompareFieldValues(TFieldType type, const QVariant& a, const QVariant& b,
                       Qt::CaseSensitivity cs) {
  const bool an = IsNullValue(a), bn = IsNullValue(b);
  // Two NULLs are equal, and a NULL sorts before any value.
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  switch (type) {
  case TFieldType::ftInteger: return Cmp(a.toLongLong(), b.toLongLong());
  case TFieldType::ftFloat: return Cmp(a.toDouble(), b.toDouble());
  case TFieldType::ftDate: return Cmp(a.toDate(), b.toDate());
  case TFieldType::ftDateTime: return Cmp(a.toDateTime(), b.toDateTime());
  // Orders false before true.
  case TFieldType::ftBoolean: return Cmp(int(a.toBool()), int(b.toBool()));
  // Text, blob and unknown types compare as text with the given case sensitivity.
  default: return a.toString().compare(b.toString(), cs);
  }
}
