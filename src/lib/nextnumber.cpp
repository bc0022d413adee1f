/*
 * Proposes the next drawing number after a given one, and the first such number that the caller's
 * test does not find taken.
 */
#include "nextnumber.h"

#include "talerrors.h"
#include "taltext.h"

#include <exception>

QString NextNumber(const QString& text) {
  try {
    // An empty text counts as ending in a digit, so it goes to IncrementTrailingNumber.
    const QChar last = text.isEmpty() ? QChar(u'0') : text.back();
    if (last >= u'0' && last <= u'9') return IncrementTrailingNumber(text);
    if (last.toLower() < QChar(u'z')) {
      QString result = text;
      result.back() = QChar(static_cast<char16_t>(last.unicode() + 1));
      return result;
    }
    return text;
  } catch (const std::exception&) {
    throw EVrixError(QStringLiteral("Could not find nextnumber of <%1>").arg(text));
  }
}

QString NextFreeNumber(const QString& text, const std::function<bool(const QString&)>& taken) {
  QString number = NextNumber(text);
  while (taken && taken(number)) {
    const QString next = NextNumber(number);
    // A number that follows itself would loop for ever, so the search stops with an error.
    if (next == number) throw EVrixError(QStringLiteral("Could not find nextnumber of <%1>").arg(text));
    number = next;
  }
  return number;
}
