#pragma once
// Small field accessors shared by the rules: read a field's text without caring whether the
// data set is open or has the field; and the change of a row that is cancelled when it fails.
// ErrorText (talerrors.h) gives the text of an exception.
#include "talerrors.h"
#include "tdataset.h"
#include "userinteraction.h"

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

// Runs `change`, which edits `ds` (Edit or Insert, fields set, usually Post). When it fails the
// edit is cancelled: a refusal (EAbort) silently, since the rule that refused said why; any
// other error is shown as a warning unless `warn` is false. True when `change` ran to its end.
template <class TChange>
bool ChangeOrCancel(TDataset& ds, TChange&& change, bool warn = true) {
  try {
    change();
    return true;
  } catch (const EAbort&) {
    ds.Cancel();
  } catch (const std::exception& e) {
    ds.Cancel();
    if (warn) ShowMessage(TMsgKind::Warning, ErrorText(e));
  }
  return false;
}
