#pragma once
// One column of a TDataset. A TField is owned by its data set and keeps its address for the
// data set's whole life (closing and reopening reuse the same objects by name), so callers
// may keep references. Reads see the current row: the edit buffer while the data set is in
// edit or insert state, the row being filtered inside OnFilterRecord, otherwise the row under
// the cursor. A closed or empty data set reads as NULL.
//
// Text forms: text as it is; dates in the application-wide short date format
// (FormatShortDate); date-times as that date followed by " hh:mm:ss" (no time part when it is
// midnight); integers and floats in C notation; NULL as the empty text.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TDataset;

enum class TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftDate, ftDateTime, ftBoolean, ftBlob };

class TField {
public:
  TField(TDataset* dataSet, const QString& name, TFieldType type, int size);
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  TDataset& DataSet() const { return *FDataSet; }
  const QString& FieldName() const { return FName; }
  TFieldType DataType() const { return FType; }
  // Declared width of a text column; 0 for unlimited or unknown.
  int Size() const { return FSize; }
  // Position in the data set's field list (0-based); -1 while the data set is closed.
  int Index() const { return FIndex; }

  // What grids and editors show as column title; the field name unless set.
  QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FName : FDisplayLabel; }
  void SetDisplayLabel(const QString& label) { FDisplayLabel = label; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool on) { FVisible = on; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool on) { FReadOnly = on; }
  // True for text, date and date-time fields: the ones an empty text turns NULL in.
  bool IsTextOrDate() const;

  // Reading.
  bool IsNull() const;
  QVariant Value() const;          // typed: QString, QDate, QDateTime, qlonglong, double, bool
  QVariant OldValue() const;       // the value as read from the database (edit state)
  QString AsString() const;        // text form, see above
  QString Text() const { return AsString(); }
  QDate AsDate() const;            // null QDate when NULL or not a date
  QDateTime AsDateTime() const;    // null QDateTime when NULL or not a date
  int AsInteger() const;           // 0 when NULL or not a number
  double AsFloat() const;
  bool AsBoolean() const;

  // Writing: only in edit or insert state (EVrixError otherwise; also for a read-only
  // field or data set). SetAsString on a date field parses the application short date
  // format (also ISO "yyyy-MM-dd"); an empty text gives NULL; an unparsable text raises
  // EVrixError and leaves the value unchanged.
  void SetValue(const QVariant& value);
  void SetAsString(const QString& text);
  void SetAsDate(const QDate& date);
  void SetAsDateTime(const QDateTime& dateTime);
  void SetAsInteger(int value);
  void SetAsFloat(double value);
  void SetAsBoolean(bool value);
  void Clear();  // sets NULL

  // Converts a value to this field's type (text forms parsed as described). Raises
  // EVrixError for a text that is not a valid value of the type.
  QVariant Convert(const QVariant& value) const;
  // The text form of a value of this field's type.
  QString FormatValue(const QVariant& value) const;

private:
  friend class TDataset;
  TDataset* FDataSet;
  QString FName;
  TFieldType FType;
  int FSize;
  int FIndex = -1;
  QString FDisplayLabel;
  bool FVisible = true;
  bool FReadOnly = false;
};

// Orders two values of a field of `type`: NULL first, then by the type's own order (texts
// with `cs`). Returns <0, 0 or >0.
int CompareFieldValues(TFieldType type, const QVariant& a, const QVariant& b,
                       Qt::CaseSensitivity cs);
