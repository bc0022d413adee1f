#include "kadradd.h"

#include "taldate.h"
#include "taltext.h"
#include "tdataset.h"

namespace {

bool FitsAt(QChar m, QChar c) {
  if (m == u'N') return c >= u'0' && c <= u'9';
  if (m == u'.') return c == u' ' || c == u'-' || c == u'.';
  return m == c;
}

// The part of `text` at `index` as long as `mask`, with every separator written as ".".
QString Normalised(const QString& text, int index, const QString& mask) {
  QString part = text.mid(index, mask.size());
  for (int i = 0; i < mask.size(); ++i)
    if (mask.at(i) == u'.') part[i] = u'.';
  return part;
}

// The date fields get the recognised date in the short date format, or nothing.
void SetDateField(TDataset& ds, const QString& field, const QString& value) {
  QDateTime date;
  ds.FieldByName(field).SetAsString(ExtractDate(value, date) ? FormatShortDate(date.date()) : QString());
}

}  // namespace

bool MatchesDateMask(const QString& text, int index, const QString& mask) {
  if (index < 0 || text.size() < index + mask.size()) return false;
  for (int i = 0; i < mask.size(); ++i)
    if (!FitsAt(mask.at(i), text.at(index + i))) return false;
  return true;
}

bool ExtractDate(const QString& text, QDateTime& date) {
  int index = -1;
  for (int i = 0; i + 1 < text.size(); ++i)
    if (text.at(i) >= u'0' && text.at(i) <= u'9') {
      index = i;
      break;
    }
  if (index < 0) return false;

  const QString ymd8 = QStringLiteral("NNNNNNNN");
  const QString dmy = QStringLiteral("NN.NN.NNNN");
  const QString ymd = QStringLiteral("NNNN.NN.NN");
  const QString yymd = QStringLiteral("NN.NN.NN");
  if (MatchesDateMask(text, index, ymd8)) {
    date = StrYMDToDate(text.mid(index, ymd8.size()));
  } else if (MatchesDateMask(text, index, dmy)) {
    date = StrDMYToDate(Normalised(text, index, dmy));
  } else if (MatchesDateMask(text, index, ymd)) {
    date = StrYMDToDate(Normalised(text, index, ymd));
  } else if (MatchesDateMask(text, index, yymd)) {
    // The three groups are year, month and day in this order; the pattern set is "dd.MM.yy".
    SetApplicationShortDateFormat(QStringLiteral("dd.MM.yy"), u'.');
    const QString part = Normalised(text, index, yymd);
    const int yy = part.mid(0, 2).toInt();
    const QDate d(CenturyForTwoDigitYear(yy, QDate::currentDate().year()), part.mid(3, 2).toInt(), part.mid(6, 2).toInt());
    date = d.isValid() ? QDateTime(d, QTime(0, 0)) : NullDate();
  } else {
    return false;
  }
  return true;
}

void KadrAdd(TDataset& drawings, const QString& Aprnr, const QString& Aaut, const QString& Afase,
             const QString& Atnr, const QString& Ap, const QString& Astate, const QString& AOnderwerp,
             const QString& Aschaal, const QString& Aformaat, const QString& Atekdat, const QString& AtekWak,
             const QString& AtekAkt, const QString& ADocId, const QString& APdate) {
  drawings.Insert();
  const auto set = [&drawings](const char* field, const QString& value) {
    drawings.FieldByName(QString::fromLatin1(field)).SetAsString(value);
  };
  set("prnr", Aprnr);
  set("aut", FirstWord(Aaut));
  set("fase", FirstWord(Afase));
  set("tnr", FirstWord(Atnr));
  set("p", FirstWord(Ap));
  set("s", FirstWord(Astate));
  set("onderw", AOnderwerp);
  set("schaal", Aschaal);
  set("formaat", Aformaat);
  set("tekwak", FirstWord(AtekWak));
  set("docid", ADocId);
  SetDateField(drawings, QStringLiteral("tekdat"), Atekdat);
  SetDateField(drawings, QStringLiteral("tekakt"), AtekAkt);
  SetDateField(drawings, QStringLiteral("pdate"), APdate);
}

void KadrAddShort(TDataset& drawings, const QString& Aprnr, const QString& AAuteur, const QString& Afase,
                  const QString& ATnr, const QString& ADescr) {
  const QString none;
  KadrAdd(drawings, Aprnr, AAuteur, Afase, ATnr, QStringLiteral("-"), QStringLiteral("-"), ADescr, none, none, none,
          none, none, none, none);
}
