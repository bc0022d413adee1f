/*
 * Chooses the pick list for a drawing-grid column by field name and formats the log line written
 * after filling it.
 */
#include "dbgridpicklist.h"

TGridPickList GridPickListOfField(const QString& fieldName) {
  if (fieldName.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0) return TGridPickList::DrawingMark;
  if (fieldName.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0) return TGridPickList::DrawingStatus;
  return TGridPickList::None;
}

QString SetPicklistLogText(const QString& gridName, int entryCount, const QString& columnTitle) {
  // Example: "G", 4, "p" gives "GSetPicklist:4items inp".
  return gridName + QStringLiteral("SetPicklist:") + QString::number(entryCount) + QStringLiteral("items in") +
         columnTitle;
}
