/*
 * Checks a value meant as a file name, or its first part, in the archive, and gives the Dutch
 * refusal text for it.
 */
#include "safefilename.h"

bool IsSafeFileNamePart(const QString& value) {
  // Starts true, so the empty text counts as only dots and blanks and is refused.
  bool onlyDotsAndBlanks = true;
  for (QChar c : value) {
    if (c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c.unicode() < 32) return false;
    if (c != u'.' && c != u' ') onlyDotsAndBlanks = false;
  }
  if (onlyDotsAndBlanks || value.startsWith(u'.')) return false;
  // ".." is refused anywhere in the value, also inside a name such as "a..b".
  return !value.contains(QLatin1String(".."));
}

QString UnsafeFileNameMessage(const QString& value) {
  return QStringLiteral(
             "Ongeldige naam voor een bestand in het archief: \"%1\".\n"
             "Een tekeningnummer of document-id mag geen mapscheidingsteken (\\ of /), "
             "schijfletter (:), jokerteken (* of ?) of \"..\" bevatten, mag niet leeg zijn of "
             "alleen uit punten en spaties bestaan, en mag niet met een punt beginnen.\n"
             "Er is niets geschreven.")
      .arg(value);
}
