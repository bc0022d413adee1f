/*
 * Builds the main window's caption from the current project, drawing and revision rows, adding
 * each piece only when its table is open and on a row, plus the short caption shown right after
 * start.
 */
#include "windowcaption.h"

#include "fieldtext.h"

QString BuildCaption(const TCaptionParts& p) {
  QString s = QStringLiteral("VRIXversie");
  // With only a drawing current, say tnr 12 and onderw "Dak", the result is "VRIXversie, BLAD :12
  // Dak".
  if (p.HasProject) s += QStringLiteral(": ") + p.Prnr + u' ' + p.Promschr;
  if (p.HasDrawing) s += QStringLiteral(", BLAD :") + p.Tnr + u' ' + p.Onderw;
  if (p.HasRevision) s += QStringLiteral(" ,WIJZIGING :") + p.Wijz + QStringLiteral(" dd:") + p.Wijzdat;
  return s;
}

QString RegisterCaption(const TDataset& prnr, const TDataset& tek, const TDataset& wijz) {
  // A set counts as current only when it is open and positioned on a row, so a closed or empty set
  // leaves its piece out.
  const auto current = [](const TDataset& ds) { return ds.Active() && ds.CurrentRow() >= 0; };
  TCaptionParts p;
  if ((p.HasProject = current(prnr))) {
    p.Prnr = FieldText(prnr, QStringLiteral("prnr"));
    p.Promschr = FieldText(prnr, QStringLiteral("promschr"));
  }
  if ((p.HasDrawing = current(tek))) {
    p.Tnr = FieldText(tek, QStringLiteral("tnr"));
    p.Onderw = FieldText(tek, QStringLiteral("onderw"));
  }
  if ((p.HasRevision = current(wijz))) {
    p.Wijz = FieldText(wijz, QStringLiteral("wijz"));
    p.Wijzdat = FieldText(wijz, QStringLiteral("wijzdat"));
  }
  return BuildCaption(p);
}

QString StartCaption(const QString& chooserText) { return QStringLiteral("VRIXversie >") + chooserText; }
