/*
 * Builds the register's pick lists afresh on each call and maps between a stored code and its full
 * entry. Each list opens with an empty entry. PickListCode takes an entry's first word as its
 * code, and PickListEntry searches a list for the entry that carries a given code.
 */
#include "registerpicklists.h"

#include "taltext.h"

QStringList PhaseList() {
  return {QString(),
          QStringLiteral("01 Initiatief/haalbaarheid (IH) "),
          QStringLiteral("02 Projectdefinitie (PD) "),
          QStringLiteral("03 Structuurontwerp (SO) "),
          QStringLiteral("04 Voorontwerp (VO) "),
          QStringLiteral("05 Definitief Ontwerp (DO) "),
          QStringLiteral("06 Technisch Ontwerp (TO) "),
          QStringLiteral("07 Prijs- en contractvorming (PC) "),
          QStringLiteral("08 Uitvoering - Uitvoeringsgereed Ontwerp (UO) "),
          QStringLiteral("09 Uitvoering - Directievoering"),
          QStringLiteral("10 Gebruik/exploitatie")};
}

QStringList DrawingStatusList() {
  return {QString(),
          QStringLiteral("P Prematuur"),
          QStringLiteral("C ter Controle"),
          QStringLiteral("D Definitief"),
          QStringLiteral("V Vervallen"),
          QStringLiteral("R Revisie"),
          QStringLiteral("Z slapend................")};
}

// The mark entries are single characters, so each entry is its own code.
QStringList DrawingMarkList() {
  return {QString(), QStringLiteral("P"), QStringLiteral("X"), QStringLiteral("-")};
}

QStringList RevisionStatusList() {
  return {QString(),
          QStringLiteral("P preview"),
          QStringLiteral("C controle"),
          QStringLiteral("D definitief"),
          QStringLiteral("R revisie"),
          QStringLiteral("V vervallen"),
          QStringLiteral("X afgehandeld"),
          QStringLiteral("- Kopregel          ")};
}

QStringList ScaleList() {
  return {QString(),          QStringLiteral("1:1"),   QStringLiteral("1:5"),
          QStringLiteral("1:10"), QStringLiteral("1:20"),  QStringLiteral("1:50"),
          QStringLiteral("1:100"), QStringLiteral("1:200"), QStringLiteral("1:500"),
          QStringLiteral("1:1000")};
}

QStringList FormatList() {
  return {QString(),          QStringLiteral("A0"), QStringLiteral("A0LP"), QStringLiteral("A1"),
          QStringLiteral("A1LP"), QStringLiteral("A2"), QStringLiteral("A3"),   QStringLiteral("A4")};
}

QString PickListCode(const QString& entry) { return FirstWord(entry); }

// Example: code "04" on PhaseList gives "04 Voorontwerp (VO) ", trailing blank included. When
// several entries share a code, the first one wins. An unknown code, say "11", comes back
// unchanged.
QString PickListEntry(const QStringList& list, const QString& code) {
  // An empty code is returned at once, without a search.
  if (code.isEmpty()) return code;
  for (const QString& e : list)
    if (PickListCode(e) == code) return e;
  return code;
}
