#include "filenamepart.h"

#include "talerrors.h"
#include "userinteraction.h"

bool IsSafeFileNamePart(const QString& value) {
  for (QChar c : value) {
    // Delimiters and the drive colon move a name into another folder; wildcards would make a
    // mask built from the value match other files; control characters cannot be in a name.
    if (c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c.unicode() < 32)
      return false;
  }
  return !value.contains(QLatin1String(".."));
}

QString UnsafeFileNameMessage(const QString& value) {
  return QStringLiteral(
             "Ongeldige naam voor een bestand in het archief: \"%1\".\n"
             "Een tekeningnummer of document-id mag geen mapscheidingsteken (\\ of /), "
             "schijfletter (:), jokerteken (* of ?) of \"..\" bevatten.\n"
             "Er is niets geschreven.")
      .arg(value);
}

bool CheckFileNamePart(const QString& value) {
  if (IsSafeFileNamePart(value)) return true;
  ShowMessage(TMsgKind::Warning, UnsafeFileNameMessage(value));
  return false;
}

void RequireFileNamePart(const QString& value) {
  if (!CheckFileNamePart(value)) Abort();
}
