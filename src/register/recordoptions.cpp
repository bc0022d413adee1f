/*
 * Interprets a record editor's option string, which holds one letter per field row: a lower-case
 * a–z letter locks that row. RecordEditorSetup gives each grid its window height, fixed rows,
 * hidden fields, options and starting row. EditRecordOptions picks the options by whether the
 * record is new or has children, and PostRecordValues writes back only the editable rows.
 */
#include "recordoptions.h"

bool OptionEditable(const QString& options, int index) {
  if (index < 0 || index >= options.size()) return false;
  const QChar c = options.at(index);
  // Only ASCII lower case locks a row, so an upper-case letter, a digit or a non-ASCII letter
  // leaves it editable.
  return !(c >= u'a' && c <= u'z');
}

QString OptionLetter(const QString& options, int index) {
  if (index < 0 || index >= options.size()) return QString();
  return QString(options.at(index));
}

bool RowEditable(const QString& options, int fixedRows, int row) {
  return row >= fixedRows && OptionEditable(options, row);
}

QString WithEditableField(const QString& options, int index) {
  QString out = options;
  while (out.size() <= index) out.append(u'z');
  out[index] = out.at(index).toUpper();
  return out;
}

TRecordEditorSetup RecordEditorSetup(TRecordGrid grid, const QString& givenOptions,
                                     int rememberedRow) {
  TRecordEditorSetup s;
  switch (grid) {
    case TRecordGrid::Projects:
      s.WindowHeight = 330;
      s.FixedRows = 1;
      s.Options = givenOptions.isEmpty() ? ProjectOptions : givenOptions;
      s.HiddenFields = 0;
      s.CurrentRow = rememberedRow;
      break;
    case TRecordGrid::Drawings:
      s.WindowHeight = 330;
      s.FixedRows = 2;
      s.Options = givenOptions.isEmpty() ? DrawingOptions : givenOptions;
      s.HiddenFields = 2;
      s.CurrentRow = rememberedRow;
      break;
    case TRecordGrid::Revisions:
      s.WindowHeight = 250;
      s.FixedRows = 3;
      s.Options = givenOptions.isEmpty() ? RevisionOptions : givenOptions;
      s.HiddenFields = 2;
      // The revisions grid always starts on row 3, whatever row was remembered.
      s.CurrentRow = 3;
      break;
  }
  return s;
}

int FirstSelectableRow(int row, int fixedRows, int rowCount) {
  // A row in the fixed header or past the end falls back to the first row below the header: with 2
  // fixed rows and 10 rows, 0 or 12 gives 2.
  if (row < fixedRows || row >= rowCount) return fixedRows;
  return row;
}

QString EditRecordOptions(TRecordGrid grid, bool inserting, bool hasChildren) {
  switch (grid) {
    case TRecordGrid::Projects:
      return hasChildren ? ProjectOptions : ProjectFreeOptions;
    case TRecordGrid::Drawings:
      if (inserting || !hasChildren) return DrawingFreeOptions;
      return DrawingOptions;
    case TRecordGrid::Revisions:
      return RevisionOptions;
  }
  return QString();
}

void PostRecordValues(const QString& options, int fixedRows, const QStringList& values,
                      const std::function<void(int, const QString&)>& setField) {
  for (int i = 0; i < values.size(); ++i)
    if (RowEditable(options, fixedRows, i)) setField(i, values.at(i));
}

QString SelectCellStatus(const QString& options, int row) {
  return QStringLiteral("StringGridDBSelectCell Arow=") + QString::number(row) +
         OptionLetter(options, row);
}
