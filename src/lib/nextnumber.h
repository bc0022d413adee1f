#pragma once
// The drawing number proposed for a new drawing row.
#include <QString>

#include <functional>

// The number that follows `text`: a trailing digit run is incremented (IncrementTrailingNumber:
// "9" -> "10", "A09" -> "A10", "" -> "1"); a trailing non-digit below "z" (compared in lower
// case) becomes the next character ("A" -> "B", "-" -> "."); "z", "Z" and characters after "z"
// leave the text unchanged. Throws EVrixError "Could not find nextnumber of <text>" on failure.
QString NextNumber(const QString& text);

// The first of NextNumber(text), NextNumber(NextNumber(text)), ... that `taken` does not hold:
// the proposal for a new drawing skips the numbers its author already has. Throws EVrixError
// as NextNumber does when the numbers run out ("z" follows itself) before a free one.
QString NextFreeNumber(const QString& text, const std::function<bool(const QString&)>& taken);
