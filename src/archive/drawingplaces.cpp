#include "drawingplaces.h"

#include "tdataset.h"

TDrawingPlace CurrentDrawingPlace(const TDataset& drawings) {
  if (!drawings.Active() || drawings.IsEmpty()) return {};
  return {drawings.FieldByName(QStringLiteral("prnr")).AsString(),
          drawings.FieldByName(QStringLiteral("aut")).AsString(),
          drawings.FieldByName(QStringLiteral("fase")).AsString()};
}

QVector<TDrawingPlace> DrawingPlaces(TDataset& drawings) {
  QVector<TDrawingPlace> places;
  if (!drawings.Active()) return places;
  // Read the visible rows in place: walking the cursor would fire the scroll events of the
  // main window and post a pending edit.
  const int prnr = drawings.FieldByName(QStringLiteral("prnr")).Index();
  const int aut = drawings.FieldByName(QStringLiteral("aut")).Index();
  const int fase = drawings.FieldByName(QStringLiteral("fase")).Index();
  for (int row = 0; row < drawings.RowCount(); ++row)
    places.append({drawings.TextAt(row, prnr), drawings.TextAt(row, aut), drawings.TextAt(row, fase)});
  return places;
}

QString GetThisRootPath(const QString& StartRoot, const TDataset& drawings) {
  return GetThisRootPath(StartRoot, CurrentDrawingPlace(drawings));
}
