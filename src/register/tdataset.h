#pragma once
// TDataset: a cursor over the rows of one table (or of one SELECT) of the register database,
// in the manner the register rules are written: make a row current, edit, post, move on.
//
// Rows are read by one SELECT (ORDER BY the index fields, texts by character code; for a
// detail table the master link as bound parameters, compared exactly) into a compact row
// buffer. Filters are evaluated on the buffered rows, never turned into SQL. Edits are written
// back by INSERT, UPDATE and DELETE statements whose values are all bound parameters; UPDATE
// and DELETE find their row by exactly (binary) the values it had when it was read, so a row
// changed meanwhile by another workstation, if only in capitals or accents, is never
// overwritten (ERecordChanged, the edit cancelled, the row showing the stored values).
// A text longer than its field is refused before anything is written; a write the database
// refuses raises EDatabaseError in Dutch naming the row (the database's text goes to the log).
// A transaction that BeforeDelete leaves running is committed together with the delete, or
// rolled back when the delete fails.
//
// Events are std::function slots, fired in the order of the classic data set:
//   Open:    BeforeOpen, AfterOpen, AfterScroll (when not empty)
//   Close:   BeforeClose, AfterClose (an unposted edit is dropped; see PendingEditDropped)
//   Scroll:  BeforeScroll, AfterScroll (First, Next, Prior, Last, MoveBy, Locate, GotoBookmark)
//   Insert:  BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
//   Edit:    BeforeEdit, AfterEdit
//   Post:    BeforePost, AfterPost
//   Cancel:  BeforeCancel, AfterCancel (+ AfterScroll when an inserted row went away)
//   Delete:  BeforeDelete, BeforeScroll, AfterDelete, AfterScroll
// Moving the cursor (and Refresh, Close excluded) first posts a pending edit when a field was
// changed, else cancels it. A Before… slot that throws (EAbort, the silent abort, or any other
// error) stops the operation: the data set stays as it was and the exception reaches the
// caller, who treats EAbort as silent. An After… slot that throws leaves the operation done,
// except AfterInsert and AfterEdit: their throw cancels the new row or the edit as well.
// OnNewRecord throwing cancels the insert.
//
// Master–detail: SetMasterLink makes this a detail of another data set. Whenever the master's
// current row changes (scroll, insert, post, cancel, delete, refresh, filter) the detail
// re-selects its rows for the master's link values (when they differ from the last ones) and
// goes to its first row (AfterScroll; AfterOpen is not fired). While the master's controls
// are disabled the re-select is deferred until the detail is next used or the master's
// controls are enabled again, so walks over the master stay cheap and never see stale rows.
// A new detail row takes its link fields from the master; a posted detail row whose link
// fields no longer match the master leaves the detail's rows, as does a posted row that no
// longer passes the filter.
//
// Inside, the rows live in a TRowStore (buffer, index order, the visible rows, filtering),
// edits are written by a TRowWriter (INSERT, UPDATE and DELETE by original values), and the
// master–detail link has its own source file (tdatasetlink.cpp).
//
// Not thread-safe: one data set, like its connection, belongs to the window thread.
#include "tfield.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class EDatabaseError;
class TDbConnection;
class TFilterExpr;
class TSqlDialect;
class QSqlQuery;
class QSqlRecord;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Options of Locate.
enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

// Options of the filter expression.
enum TFilterOption { foCaseInsensitive = 1 };
using TFilterOptions = int;

// A remembered row. Valid as long as the row is in the buffer; after a re-select or Refresh
// a bookmark still finds its row by the row's key values.
struct TBookmark {
  quint64 Serial = 0;
  QVariantList Key;
  bool IsNull() const { return Serial == 0; }
  bool operator==(const TBookmark& other) const { return Serial == other.Serial && Key == other.Key; }
};

class TDataset;

// Change notifications for views (a table model over the data set). Nothing is sent while
// the controls are disabled; EnableControls then sends one DataSetChanged.
class TDatasetObserver {
public:
  virtual ~TDatasetObserver() = default;
  // Rows, fields or their count may all have changed (open, close, re-select, refresh,
  // filter, post that moved a row): views reset.
  virtual void DataSetChanged(TDataset& dataSet) = 0;
  // The values of row `row` (see TDataset::RowCount) changed.
  virtual void RowChanged(TDataset& /*dataSet*/, int /*row*/) {}
  // A row is about to be inserted at `row` (an unposted new row) or removed from `row`: the
  // rows are still as before. Each is followed by RowInserted or RowRemoved once the rows
  // changed, with nothing else in between.
  virtual void RowAboutToBeInserted(TDataset& /*dataSet*/, int /*row*/) {}
  virtual void RowAboutToBeRemoved(TDataset& /*dataSet*/, int /*row*/) {}
  // A row was inserted at `row` or removed from `row`.
  virtual void RowInserted(TDataset& /*dataSet*/, int /*row*/) {}
  virtual void RowRemoved(TDataset& /*dataSet*/, int /*row*/) {}
  // The cursor moved from `oldRow` to `newRow` (-1 for none).
  virtual void CurrentRowChanged(TDataset& /*dataSet*/, int /*oldRow*/, int /*newRow*/) {}
  // State() changed (browse, edit, insert, inactive).
  virtual void StateChanged(TDataset& /*dataSet*/) {}
  // The data set is being destroyed; drop the pointer.
  virtual void DataSetDestroyed(TDataset& /*dataSet*/) {}
};

class TDataset {
public:
  using TEvent = std::function<void(TDataset&)>;
  // Returns whether the row the data set shows for the moment passes.
  using TFilterRecordEvent = std::function<bool(TDataset&)>;

  // `name` names the data set in messages and logs ("TablePrnr").
  explicit TDataset(TDbConnection* connection = nullptr, const QString& name = QString());
  ~TDataset();
  TDataset(const TDataset&) = delete;
  TDataset& operator=(const TDataset&) = delete;

  const QString& Name() const { return FName; }
  TDbConnection* Connection() const { return FConnection; }
  void SetConnection(TDbConnection* connection);

  // What to read. A table: every column of TableName, written back through the table's key
  // (the register schema's unique key, else all columns). A query: the SQL text with
  // ":name" parameters; read-only unless UpdateTable names the table its rows come from.
  // Changing either closes the data set.
  const QString& TableName() const { return FTableName; }
  void SetTableName(const QString& table);
  const QString& SQL() const { return FSQL; }
  void SetSQL(const QString& sql);
  // Parameters of the SQL text, by name (":prnr" -> "prnr"), ignoring case; bound, never
  // pasted into the text.
  void SetParam(const QString& name, const QVariant& value);
  QVariant Param(const QString& name) const;
  void ClearParams();
  // Runs the SQL text as a statement without rows (UPDATE, DELETE, ...) with its parameters;
  // returns the number of rows affected.
  int ExecSQL();

  // "prnr;aut;fase;tnr": the ORDER BY of a table. Empty: the key fields (or none).
  const QString& IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const QString& fields);
  // The fields that identify a row for UPDATE and DELETE ("prnr;aut;tnr;wijz"). Set from
  // the register schema when the table is known; empty means all columns.
  const QString& KeyFields() const { return FKeyFields; }
  void SetKeyFields(const QString& fields);
  bool ReadOnly() const;
  void SetReadOnly(bool on) { FReadOnly = on; }

  // Master–detail: re-select on the master's link values. Fields are ";"-separated lists of
  // equal length. A null master removes the link.
  void SetMasterLink(TDataset* master, const QString& masterFields, const QString& detailFields);
  TDataset* Master() const { return FMaster; }
  const QStringList& MasterFields() const { return FMasterFields; }
  const QStringList& DetailFields() const { return FDetailFields; }

  // Opening and closing. Open raises EDatabaseError (or EConnectionLost) when the SELECT
  // fails, EFilterError when an active filter names an unknown field; the set stays closed.
  void Open();
  void Close();
  // Closes even when BeforeClose refuses (the connection is going away).
  void ForceClose();
  bool Active() const { return FState != TDataSetState::dsInactive; }
  void SetActive(bool on) { on ? Open() : Close(); }
  // Re-reads the rows (posting a pending edit first) and keeps the cursor on the same row
  // (by key) when it still exists, else on the nearest position.
  void Refresh();
  TDataSetState State() const { return FState; }
  // In edit or insert state: a row is being edited, posted or not yet.
  bool Editing() const { return FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert; }
  // True after a Close that dropped an edit that was not posted (cleared by the next Open).
  bool PendingEditDropped() const { return FPendingEditDropped; }

  // Fields, in table order (empty while closed).
  int FieldCount() const { return static_cast<int>(FActiveFields.size()); }
  TField& Fields(int index) const;
  const std::vector<TField*>& FieldList() const { return FActiveFields; }
  QStringList FieldNames() const;
  // Case-insensitive; FieldByName raises EVrixError "Veld '<name>' niet gevonden in <Name>".
  TField* FindField(const QString& name) const;
  TField& FieldByName(const QString& name) const;
  int FieldIndex(const QString& name) const;  // -1 when absent

  // Navigation over the visible (filtered) rows.
  void First();
  void Next();
  void Prior();
  void Last();
  int MoveBy(int distance);  // returns the distance moved
  // As in the classic data set: Eof after Last or after Next at the last row, Bof after
  // First, Open or Prior at the first row; both when empty.
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  int RecordCount() const;   // visible posted rows
  // 1-based number of the current row; -1 for a new (unposted) row or an empty set.
  int RecNo() const;
  void SetRecNo(int recNo);

  // Bookmarks.
  TBookmark GetBookmark() const;  // a null bookmark when empty or on a new row
  void GotoBookmark(const TBookmark& bookmark);  // EVrixError when the row is gone
  bool BookmarkValid(const TBookmark& bookmark) const;
  int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;  // by position
  // The position of the bookmarked row among the shown rows (see RowCount); -1 when it is gone.
  int RowOfBookmark(const TBookmark& bookmark) const { return FindBookmark(bookmark); }

  // Goes to the first visible row whose fields ("prnr;aut;tnr") equal the values; returns
  // false and stays put when there is none. Posts a pending edit first.
  bool Locate(const QString& fields, const QVariantList& values, TLocateOptions options = 0);
  bool Locate(const QString& field, const QVariant& value, TLocateOptions options = 0) {
    return Locate(field, QVariantList{value}, options);
  }

  // Editing. Edit on an empty set inserts (as the classic data set does). Post writes the
  // row: EDatabaseError with the database's message when refused (the set stays in edit or
  // insert state with the entered values), ERecordChanged when another workstation changed
  // or removed the row (the edit is cancelled and the row shows what is stored).
  void Edit();
  void Insert();  // before the current row
  void Append();  // after the last row
  void Post();
  void Cancel();
  void Delete();  // the current row; in insert state it cancels
  // How many stored rows hold exactly the values of the current row: 1 normally, more for
  // identical copies that no unique key kept out, 0 when it is gone.
  int StoredCopies() const;
  // Makes the next Delete remove exactly one stored copy of the current row (set from
  // BeforeDelete after the user chose to remove one of identical rows).
  void SetDeleteOneCopy(bool on);
  // True when a field was set since Edit/Insert.
  bool Modified() const { return FModified; }
  // Goes back to browse state: posts when modified, else cancels.
  void CheckBrowseMode();

  // Filters: the expression (see TFilterExpr) and OnFilterRecord both apply while Filtered.
  // SetFilter raises EFilterError for a text that does not parse, SetFiltered(true) for a
  // field the set does not have; in both cases nothing changes.
  const QString& Filter() const { return FFilterText; }
  void SetFilter(const QString& text);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool on);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions options);
  // Re-applies the filter (after the conditions of OnFilterRecord changed).
  void RefilterRows();

  // Display updates.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }
  void AddObserver(TDatasetObserver* observer);
  void RemoveObserver(TDatasetObserver* observer);

  // Direct access for views: rows 0..RowCount()-1 are the visible rows including an
  // unposted new row; CurrentRow() is the cursor's row (-1 when none). ValueAt and TextAt
  // read any row without moving the cursor (the edit buffer for the row being edited).
  int RowCount() const;
  int CurrentRow() const;
  void SetCurrentRow(int row);  // moves the cursor (with scroll events)
  QVariant ValueAt(int row, int field) const;
  QString TextAt(int row, int field) const;
  TBookmark BookmarkAt(int row) const;

  // Events.
  TEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TEvent BeforeScroll, AfterScroll;
  TEvent BeforeInsert, AfterInsert, OnNewRecord;
  TEvent BeforeEdit, AfterEdit;
  TEvent BeforePost, AfterPost;
  TEvent BeforeCancel, AfterCancel;
  TEvent BeforeDelete, AfterDelete;
  TEvent BeforeRefresh, AfterRefresh;
  TFilterRecordEvent OnFilterRecord;

private:
  friend class TField;
  friend class TDbConnection;
  friend class TDetailPrefetch;
  struct TImpl;

  // Field storage for TField.
  QVariant FieldValue(int index) const;
  QVariant FieldOldValue(int index) const;
  void SetFieldValue(int index, const QVariant& value);

  void Sync() const;  // runs a deferred master-detail re-select
  void MasterChanged(bool force);
  void RunEvent(const TEvent& event);
  void SetState(TDataSetState state);

  // Closes the details first, then this set; used when the connection goes away.
  void ForceCloseTree();
  // Reading rows.
  void DefineFields(const QSqlRecord& record);
  void DeactivateFields();
  QSqlQuery& SelectStatement();
  void FetchRows(const QVariantList& link, bool defineFields, bool snapshot = false);
  bool PassesFilter(int row) const;
  bool PassesLink(int row) const;
  // Rebuilds the visible rows. `narrow`: a filter change, worth narrowing down by hashes.
  void ApplyView(bool narrow = false);
  void BindFilter();
  void DoClose();
  void Refetch();
  void FilterChanged();
  // Master–detail.
  void NotifyDetails(bool force);
  QVariantList MasterValues() const;
  void Reselect(const QVariantList& values);
  // The WHERE of the link (detail fields) and its values bound from `bind` on.
  QString LinkWhere(const TSqlDialect& dialect) const;
  void BindLink(QSqlQuery& query, const QVariantList& link, int& bind) const;
  // A new row's link fields from the master's current row.
  void TakeLinkFields();
  // Navigation and bookmarks.
  void CheckActive() const;
  void ScrollTo(int target, int direction);
  QVariantList KeyOf(int row) const;
  int FindBookmark(const TBookmark& bookmark) const;
  // Editing.
  void CheckWritable() const;
  void InsertAt(bool append);
  void DiscardEdit();
  void Place(int row, bool inserting, int oldPos);
  [[noreturn]] void RowChangedElsewhere(int row);
  // Refuses (EDatabaseError) a text of the edit buffer longer than its field.
  void CheckTextSizes() const;
  // Raises `error` of a write of the row `values` again with the Dutch text, after the
  // database's own went to the log.
  [[noreturn]] void RaiseWriteError(const EDatabaseError& error, const QVariant* values, bool deleting) const;

  QString FName;
  TDbConnection* FConnection;
  QString FTableName;
  QString FSQL;
  QString FIndexFieldNames;
  QString FKeyFields;
  bool FReadOnly = false;
  TDataSetState FState = TDataSetState::dsInactive;
  bool FModified = false;
  bool FPendingEditDropped = false;
  QString FFilterText;
  bool FFiltered = false;
  TFilterOptions FFilterOptions = 0;
  int FDisableCount = 0;
  TDataset* FMaster = nullptr;
  QStringList FMasterFields;
  QStringList FDetailFields;
  std::vector<std::unique_ptr<TField>> FAllFields;  // every field ever made; addresses stay
  std::vector<TField*> FActiveFields;                // the fields of the open set, in order
  std::unique_ptr<TImpl> FImpl;
};

// A named link to a data set, as grids and master links are wired in the forms.
class TDataSource {
public:
  explicit TDataSource(TDataset* dataSet = nullptr) : FDataSet(dataSet) {}
  TDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TDataset* dataSet) { FDataSet = dataSet; }

private:
  TDataset* FDataSet;
};

// Keeps the controls of a data set disabled for a scope.
class TControlsDisabler {
public:
  explicit TControlsDisabler(TDataset& dataSet) : FDataSet(dataSet) { FDataSet.DisableControls(); }
  ~TControlsDisabler() { FDataSet.EnableControls(); }
  TControlsDisabler(const TControlsDisabler&) = delete;
  TControlsDisabler& operator=(const TControlsDisabler&) = delete;

private:
  TDataset& FDataSet;
};
