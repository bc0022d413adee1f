#pragma once
// The drawing number proposed for a new drawing row.
#include <QString>

// The number that follows `text`: a trailing digit run is incremented (IncrementTrailingNumber:
// "9" -> "10", "A09" -> "A10", "" -> "1"); a trailing non-digit below "z" (compared in lower
// case) becomes the next character ("A" -> "B", "-" -> "."); "z", "Z" and characters after "z"
// leave the text unchanged. Throws EVrixError "Could not find nextnumber of <text>" on failure.
QString NextNumber(const QString& text);
