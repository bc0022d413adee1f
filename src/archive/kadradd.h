#pragma once
// Inserting one drawing row from given values (KadrAdd, KadrAddShort), and the recognition of
// a date inside a text that it uses for the date fields.
#include <QDateTime>
#include <QString>

class TDataset;

// True when `mask` fits `text` at the zero-based `index`: every "N" of the mask a digit, every
// "." a space, "-" or "."; false when the text is too short to hold the mask from there.
bool MatchesDateMask(const QString& text, int index, const QString& mask);

// Recognises a date at the first digit of `text`, trying in this order "NNNNNNNN" (year, month,
// day), "NN.NN.NNNN" (day, month, year), "NNNN.NN.NN" (year, month, day) and "NN.NN.NN" (two-digit
// year, month, day). A shape that fits but is no valid date gives 1 January 1900. Returns false
// when no shape fits or the text has no digit before its last character. Each shape tried sets
// the application's short date pattern (see taldate.h).
bool ExtractDate(const QString& text, QDateTime& date);

// Inserts a row into `drawings` and sets prnr = Aprnr; aut, fase, tnr, p, s and tekwak = the
// first word of their values; onderw, schaal, formaat and docid = their values unchanged;
// tekdat, tekakt and pdate = the date recognised in their values (empty when none). The row
// is not posted. Errors of the insert (a rule's EAbort among them) reach the caller.
void KadrAdd(TDataset& drawings, const QString& Aprnr, const QString& Aaut, const QString& Afase,
             const QString& Atnr, const QString& Ap, const QString& Astate, const QString& AOnderwerp,
             const QString& Aschaal, const QString& Aformaat, const QString& Atekdat, const QString& AtekWak,
             const QString& AtekAkt, const QString& ADocId, const QString& APdate);
// KadrAdd with onderw = ADescr, p and s = "-" and all other values empty.
void KadrAddShort(TDataset& drawings, const QString& Aprnr, const QString& AAuteur, const QString& Afase,
                  const QString& ATnr, const QString& ADescr);
