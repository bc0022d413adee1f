#pragma once
// Revision letters. A letter is a one-character text; the sequence starts at "A" and each
// next letter is the character one code higher than the first character of the previous one
// ("Z" is followed by "[", "1" by "2"). "!" marks drawings that had different letters and is
// followed by "!" again.
#include <QString>
#include <QStringList>

// The letter after `last`: "A" for an empty text, "!" after "!".
QString NextWijz(const QString& last);

// The letter the bulk revision starts from, given the current letters (tekwak) of the
// selected drawings in selection order: "." when there are none, the common letter when all
// are equal, else "!". NextWijz of the result is the letter proposed.
QString WijzigingProposal(const QStringList& tekwaks);
