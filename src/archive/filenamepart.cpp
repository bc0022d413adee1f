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

QString ArchiveFileName(const QString& stem, const QString& extension) {
  const QString name = stem + extension;
  // The stem alone when it is the fault, so the message names the register value.
  if (!CheckFileNamePart(IsSafeFileNamePart(stem) ? name : stem)) return QString();
  return name;
}
