#pragma once
// The drawing rows of the register as places in the archive, for the folder operations.
#include "archivefolders.h"

class TDataset;

// prnr, aut and fase of the current row of a drawing table (empty texts when there is none).
TDrawingPlace CurrentDrawingPlace(const TDataset& drawings);

// prnr, aut and fase of every row of a drawing table as currently filtered, first to last.
// The cursor does not move.
QVector<TDrawingPlace> DrawingPlaces(TDataset& drawings);

// GetThisRootPath for the current row of a drawing table.
QString GetThisRootPath(const QString& StartRoot, const TDataset& drawings);
