#pragma once
// Small text helpers shared by every layer. Searches "ignoring case" compare case-insensitively
// with Qt's Unicode case folding.
#include <QChar>
#include <QString>
#include <QStringList>

// The next number: A009 -> A010, A99 -> 100, 9 -> 10, T000 -> T1, X12Y -> X121, "" -> 1.
QString IncrementTrailingNumber(const QString& text);

// Takes the first field of `line` up to `separator` and leaves the rest in `line`. Leading
// blanks are skipped; a field that begins with a double quote is protected up to the closing
// quote (separators inside it are part of the field, the quotes are kept). When a quoted part
// is never closed the whole remaining line is the field and `line` becomes empty.
QString SplitFirstField(QString& line, QChar separator);
// The mirror of SplitFirstField: takes the last field (trailing blanks skipped, a field that
// ends in a double quote protected back to its opening quote) and leaves the text before its
// separator in `line`.
QString SplitLastField(QString& line, QChar separator);
// SplitFirstField with a blank as separator; a line without a blank gets one appended first.
QString SplitFirstWord(QString& line);
// The text before the first blank; the whole text when it holds none.
QString FirstWord(const QString& text);

// The part of `text` after / before the first occurrence of `marker` (ignoring case);
// `def` when the marker does not occur.
QString TextAfter(const QString& marker, const QString& text, const QString& def);
QString TextBefore(const QString& marker, const QString& text, const QString& def);
// The part of `text` between the first `start` and the next `end` after it (ignoring case);
// empty when either is missing.
QString TextBetween(const QString& text, const QString& start, const QString& end);
// One-based position of `part` in `text` ignoring case; 0 when absent.
int PosNoCase(const QString& part, const QString& text);
// Zero-based index of the first entry that contains `text` ignoring case; -1 when none does.
int IndexOfContaining(const QStringList& list, const QString& text);

// Remove every repetition of `c` at the start / end of `text`.
void StripLeading(QString& text, QChar c);
void StripTrailing(QString& text, QChar c);
// Appends `c` unless `text` already ends with it.
void EnsureTrailing(QString& text, QChar c);

// The file name without folder (either separator) and without its last extension.
QString FileBaseName(const QString& path);
// Each of / \ ? % * : | " < > . becomes "_"; then leading "_" are removed.
QString SafeFileName(const QString& text);
// Keeps only the characters "+-0123456789".
QString KeepPhoneChars(const QString& text);
// Keeps only the characters with codes 32 to 126.
QString KeepPrintable(const QString& text);
// The last two decimal digits of `number` taken as an unsigned 16-bit value, zero-padded.
QString TwoDigits(int number);
// The number in the default locale's notation (no group separators); "" for zero.
QString FloatToText(double number);
// 0 for an empty text; otherwise the number in the default locale's notation. Throws
// EVrixError for any other text.
double TextToFloat(const QString& text);
// For each character of `chars`: when it occurs in `text` ignoring case, its first
// occurrence is overwritten with it (taking over its case); otherwise it is appended.
void MergeChars(QString& text, const QString& chars);
// False when the zero-based `index` lies outside `text`; otherwise true unless the character
// there is a lower-case letter "a" to "z".
bool IsNotLowerAt(const QString& text, int index);
