#pragma once
// Small field accessors shared by the rules: read a field's text without caring whether the
// data set is open or has the field. ErrorText (talerrors.h) gives the text of an exception.
#include "talerrors.h"
#include "tdataset.h"

#include <QString>
#include <exception>

// The text of field `name` of the current row; empty when the set is closed or lacks it.
inline QString FieldText(const TDataset& ds, const QString& name) {
  const TField* f = ds.Active() ? ds.FindField(name) : nullptr;
  return f ? f->AsString() : QString();
}

inline void SetFieldText(TDataset& ds, const QString& name, const QString& text) {
  ds.FieldByName(name).SetAsString(text);
}
