#pragma once
// The record filter of the search window over all drawings of the office (Table1). A row
// passes when all three boxes agree with it:
//   the project box is empty, or the row's PRNR begins with its text;
//   the number box is empty, or the row's tnr contains its text;
//   the subject box is empty, or the row's Onderw contains its text.
// Comparisons ignore case. A row whose field is NULL fails a box that is not empty.
//
// The window keeps one TZoekFilter, sets Table1.OnFilterRecord = ZoekFilterRecord(&filter)
// once, and on every change of a box copies the box texts into the filter and switches the
// table's filter off and on again with its controls disabled.
#include "tdataset.h"

#include <QString>
#include <QVariant>

struct TZoekFilter {
  QString Prnr;    // EditPrnr: the beginning of the project number
  QString Tnr;     // EditTnr: part of the drawing number
  QString Onderw;  // EditOndw: part of the subject

  bool IsEmpty() const { return Prnr.isEmpty() && Tnr.isEmpty() && Onderw.isEmpty(); }
};

// Whether a row with these field values passes (a null QVariant is NULL).
bool ZoekFilterPasses(const TZoekFilter& filter, const QVariant& prnr, const QVariant& tnr, const QVariant& onderw);

// A record filter for a data set on teknrs that applies `*filter` as it stands at each call.
// The fields are looked up once per data set (their objects live as long as the data set);
// a data set without one of them treats it as NULL. `filter` must outlive the record filter.
TDataset::TFilterRecordEvent ZoekFilterRecord(const TZoekFilter* filter);
