/*
 * Turns a refused database write into the Dutch text the user reads. ClassifyDbError sorts an
 * EDatabaseError into a TDbErrorKind from its native code and server text. RegisterRowText names
 * the affected row from its field values, and DbErrorText joins that name with the advice for the
 * kind. TextTooLongMessage stands apart: it checks a text against a field's limit before anything
 * is written.
 */
#include "tdberrortext.h"

namespace {

// Exact match of the trimmed native code against each listed code. An error without a native code
// matches none of them, so only the text checks can classify it.
bool HasCode(const EDatabaseError& e, std::initializer_list<const char*> codes) {
  const QString code = e.NativeCode().trimmed();
  for (const char* c : codes)
    if (code == QLatin1String(c)) return true;
  return false;
}

// Case-insensitive substring search, so one fragment covers wording that differs in case between
// server versions.
bool HasText(const QString& text, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (text.contains(QLatin1String(p), Qt::CaseInsensitive)) return true;
  return false;
}

// Takes the value of the first name that matches ignoring case. `values` must hold at least
// names.size() entries. A null or absent field gives an empty string, which Shown turns into
// "(leeg)".
QString ValueOf(const QStringList& names, const QVariant* values, const char* name) {
  for (int i = 0; i < names.size(); ++i)
    if (names.at(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
      return values[i].isNull() ? QString() : values[i].toString();
  return QString();
}

QString Shown(const QString& value) { return value.isEmpty() ? QStringLiteral("(leeg)") : value; }

}  // namespace

TDbErrorKind ClassifyDbError(const EDatabaseError& e) {
  // Tested first and by type, so a lost connection is never classified by a code or text it
  // happens to carry.
  if (dynamic_cast<const EConnectionLost*>(&e)) return TDbErrorKind::ConnectionLost;
  // ServerText keeps the database's own words even after a data set has put a Dutch message in
  // their place.
  const QString text = e.ServerText();
  // MySQL/MariaDB codes, SQL Server codes, then the texts (SQLite reports its constraint in
  // words: "UNIQUE constraint failed: teknrs.prnr, ...").
  if (HasCode(e, {"1062", "1586", "2627", "2601"}) || HasText(text, {"UNIQUE constraint failed", "Duplicate entry"}))
    return TDbErrorKind::DuplicateKey;
  // The checks run in this order and the first match wins. A text that fits two kinds gets the
  // earlier one.
  if (HasCode(e, {"1406", "8152", "2628"}) || HasText(text, {"Data too long", "would be truncated", "string or blob too big"}))
    return TDbErrorKind::TooLong;
  if (HasCode(e, {"1048", "1364", "515"}) || HasText(text, {"NOT NULL constraint failed", "cannot be null"}))
    return TDbErrorKind::NotNull;
  if (HasCode(e, {"1451", "1452", "547"}) || HasText(text, {"FOREIGN KEY constraint failed", "foreign key constraint fails"}))
    return TDbErrorKind::ForeignKey;
  if (HasCode(e, {"1205", "1213", "1222"}) ||
      HasText(text, {"database is locked", "database table is locked", "Lock wait timeout", "Deadlock found"}))
    return TDbErrorKind::Locked;
  return TDbErrorKind::Other;
}

// The table name is compared ignoring case. prnr, aut and tnr are read for every table, even where
// the text uses only some of them. For teknrs with tnr 101, prnr 4001, aut BK and no fase, the
// result is "tekening 101 (project 4001, auteur BK, fase (leeg))".
QString RegisterRowText(const QString& table, const QStringList& names, const QVariant* values) {
  const QString prnr = Shown(ValueOf(names, values, "prnr"));
  const QString aut = Shown(ValueOf(names, values, "aut"));
  const QString tnr = Shown(ValueOf(names, values, "tnr"));
  if (table.compare(QLatin1String("teknrs"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("tekening %1 (project %2, auteur %3, fase %4)")
        .arg(tnr, prnr, aut, Shown(ValueOf(names, values, "fase")));
  if (table.compare(QLatin1String("tekwijz"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("wijziging %1 van tekening %2 (project %3, auteur %4)")
        .arg(Shown(ValueOf(names, values, "wijz")), tnr, prnr, aut);
  if (table.compare(QLatin1String("tekprnr"), Qt::CaseInsensitive) == 0) return QStringLiteral("project %1").arg(prnr);
  return QStringLiteral("de regel in %1").arg(table);
}

QString DbErrorText(TDbErrorKind kind, const QString& row, bool deleting) {
  QString ending;
  switch (kind) {
  case TDbErrorKind::DuplicateKey:
    ending = QStringLiteral("deze staat al in het register. Kies een ander nummer of letter, of zoek de bestaande "
                            "regel op. Let op: de database kan nummers die alleen in hoofd- en kleine letters, "
                            "accenten of spaties aan het eind verschillen als hetzelfde nummer zien.");
    break;
  case TDbErrorKind::TooLong:
    ending = QStringLiteral("een tekst is langer dan de database in dat veld toelaat. Maak de tekst korter en "
                            "probeer het opnieuw.");
    break;
  case TDbErrorKind::NotNull:
    ending = QStringLiteral("een verplicht veld is leeg. Vul het in en probeer het opnieuw.");
    break;
  case TDbErrorKind::ForeignKey:
    ending = QStringLiteral("andere gegevens in het register verwijzen ernaar of ontbreken. Werk eerst die "
                            "gegevens bij (Actualiseren) en probeer het opnieuw.");
    break;
  case TDbErrorKind::Locked:
    ending = QStringLiteral("de gegevens worden op dit moment op een andere werkplek gewijzigd. Probeer het over "
                            "enkele ogenblikken opnieuw.");
    break;
  case TDbErrorKind::ConnectionLost:
    ending = QStringLiteral("de verbinding met de database is verbroken. Controleer het netwerk en start het "
                            "programma opnieuw.");
    break;
  case TDbErrorKind::Other:
    ending = QStringLiteral("de database weigerde de wijziging. De melding van de database staat in het "
                            "logvenster (expertmodus).");
    break;
  }
  // The row's name is register text: joined, never used as a format.
  QString text = row + (deleting ? QStringLiteral(" is niet verwijderd: ") : QStringLiteral(" is niet opgeslagen: ")) +
                 ending;
  // Row texts begin in lower case so they can sit inside sentences. Here the first letter is
  // raised, so "tekening 101 ..." becomes "Tekening 101 ... is niet opgeslagen: ...".
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// A declared width is counted in QString units against `size`. With size 10, a 12-unit text gives
// a message naming 10 and 12, and a 10-unit text gives an empty string.
QString TextTooLongMessage(const QString& fieldName, int size, const QString& text) {
  if (size > 0) {
    if (text.size() <= size) return QString();
    return QStringLiteral("De tekst in het veld '%1' is te lang: ten hoogste %2 tekens, ingevoerd %3. "
                          "Er is niets opgeslagen.")
        .arg(fieldName)
        .arg(size)
        .arg(text.size());
  }
  // A long text is measured in UTF-8 bytes. A text of 40000 accented letters is 80000 bytes, so it
  // is refused even though it has fewer than 65535 characters.
  const qsizetype bytes = text.toUtf8().size();
  if (bytes <= MaxLongTextBytes) return QString();
  return QStringLiteral("De tekst in het veld '%1' is te lang: ten hoogste %2 bytes (een letter met accent "
                        "telt voor twee), ingevoerd %3. Er is niets opgeslagen.")
      .arg(fieldName)
      .arg(MaxLongTextBytes)
      .arg(bytes);
}
