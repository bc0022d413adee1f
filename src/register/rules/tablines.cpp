/*
 * Converts the current record to and from a tab-separated line of field texts.
 */
#include "tablines.h"

#include "talerrors.h"
#include "tdataset.h"
#include "userinteraction.h"

QString TabLineFromRecord(const TDataset& table) {
  QString line;
  for (const TField* f : table.FieldList()) {
    if (!line.isEmpty()) line += u'\t';
    line += f->AsString();
  }
  return line;
}

void RecordFromTabLine(const QString& line, TDataset& table) {
  QString rest = line;
  // Example: "a\t\tb" sets field 0 to "a", field 1 to "" and field 2 to "b". A line ending in a
  // tab stops before its empty last part.
  for (int i = 0; i < table.FieldCount() && !rest.isEmpty(); ++i) {
    const qsizetype tab = rest.indexOf(u'\t');
    QString part;
    if (tab < 0) {
      part = rest;
      rest.clear();
    } else {
      part = rest.left(tab);
      rest = rest.mid(tab + 1);
    }
    TField& f = table.Fields(i);
    try {
      f.SetAsString(part);
    } catch (const EVrixError& e) {
      LogLine(QStringLiteral("RecordFromTabLine ") + f.FieldName() + u':' + e.Message());
    }
  }
}
