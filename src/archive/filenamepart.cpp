#include "filenamepart.h"

#include "talerrors.h"
#include "userinteraction.h"

bool CheckFileNamePart(const QString& value) {
  if (IsSafeFileNamePart(value)) return true;
  ShowMessage(TMsgKind::Warning, UnsafeFileNameMessage(value));
  return false;
}

void RequireFileNamePart(const QString& value) {
  if (!CheckFileNamePart(value)) Abort();
}
