/*
 * Computes revision letters from character codes, and the starting letter of a bulk revision.
 */
#include "revisionletters.h"

QString NextWijz(const QString& last) {
  if (last.isEmpty()) return QStringLiteral("A");
  if (last == u"!") return last;
  // Only the first character counts: "AB" gives "B".
  return QString(QChar(static_cast<char16_t>(last.front().unicode() + 1)));
}

QString WijzigingProposal(const QStringList& tekwaks) {
  QString proposal = QStringLiteral(".");  // nothing seen yet
  for (const QString& tekwak : tekwaks) {
    if (proposal == u".") proposal = tekwak;
    if (tekwak != proposal) proposal = QStringLiteral("!");
  }
  return proposal;
}
