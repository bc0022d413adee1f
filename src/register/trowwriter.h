#pragma once
// TRowWriter: writes the rows of one table back, every value a bound parameter.
//
// INSERT writes every field. UPDATE and DELETE find their row by the values it had when it
// was read (all fields but blobs), so a row that another workstation changed or removed
// meanwhile is not hit: they then report that no row was found, and the caller shows what
// is stored now (ReadStored, by the key fields). A statement that would hit more than one
// row (identical rows of a table without a key) is undone and refused; where a unique key
// the database enforces is among the compared fields and the row has a value in each of its
// fields, the statement cannot hit more than one row, and it runs on its own (one statement
// is atomic) instead of inside a transaction of its own.
#include "tfield.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TDbConnection;

class TRowWriter {
public:
  // The table and its fields, in the order of the rows' values. `compareIdx`: the fields an
  // original row is found by; `keyIdx`: the fields ReadStored finds a row by (may be empty).
  void Define(TDbConnection* connection, const QString& table, const QStringList& fieldNames,
              const std::vector<TFieldType>& types, const std::vector<int>& compareIdx,
              const std::vector<int>& keyIdx);
  void Clear();
  bool HasKey() const { return !FKeyIdx.empty(); }

  // Raises EDatabaseError when the database refuses.
  void Insert(const QVariant* values);
  // Writes the fields of `edited` that differ from `original`. False when the row as read
  // is no longer stored; true when it was written or nothing differed.
  bool Update(const QVariant* original, const QVariant* edited);
  // False when the row as read is no longer stored.
  bool Delete(const QVariant* original);
  // How many stored rows hold exactly the values of `original` (its copies, where no unique
  // key kept them out).
  int CountStored(const QVariant* original);
  // Deletes exactly one stored copy of `original`; false when none is stored. EDatabaseError
  // where the database cannot delete one of identical rows.
  bool DeleteOne(const QVariant* original);
  // Reads the stored row with the key values of `original` into `into`; false when none.
  bool ReadStored(const QVariant* original, QVariant* into);

private:
  QString WhereOriginal(const QVariant* original, QVariantList& binds) const;
  int ExecOneRow(const QString& sql, const QVariantList& binds, const QVariant* original);
  // Whether a statement whose WHERE is WhereOriginal(original) can hit at most one row.
  bool FindsOneRowAtMost(const QVariant* original);

  TDbConnection* FConnection = nullptr;
  QString FTable;
  QStringList FNames;
  std::vector<TFieldType> FTypes;
  std::vector<int> FCompareIdx, FKeyIdx;
  QString FInsertSql;
  // The database's unique keys on the table as field indexes (only keys whose every field
  // is compared), for the connection generation FKeysSession.
  std::vector<std::vector<int>> FUniqueIdx;
  quint64 FKeysSession = 0;
  bool FKeysRead = false;
};
