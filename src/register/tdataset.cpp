/*
 * Implements a database-backed row set. Open builds a SELECT over a table, or uses SQL text whose
 * ":name" parameters become positional. It then fetches the rows, defines the fields from the
 * result, builds the filtered view and notifies observers and detail sets. A detail set selects
 * only the rows that match its master's current key values, and during a prefetch walk those rows
 * can be served without a query. Field reads come from the filter row, then the edit buffer, then
 * the current visible row. DisableControls counts up, and the matching final EnableControls sends
 * the deferred reset and re-selects stale details.
 */
#include "tdataset.h"

#include "registerschema.h"
#include "tdatasetimpl.h"
#include "tdetailprefetch.h"
#include "tdberrors.h"
#include "tdbconnection.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using vrix_dataset::SplitFields;

namespace vrix_dataset {

// Splits a semicolon-separated list of field names and trims each one; "a; ;b;" gives a and b.
QStringList SplitFields(const QString& fields) {
  QStringList result;
  const QStringList parts = fields.split(u';', Qt::SkipEmptyParts);
  for (const QString& p : parts) {
    const QString t = p.trimmed();
    if (!t.isEmpty()) result.append(t);
  }
  return result;
}

// Orders by the index fields, or by the key fields when there are none; with neither there is no
// ORDER BY. Each term gets its type from the schema when the field is known there, so the dialect
// can order texts by character code.
QString OrderByClause(const TSqlDialect& d, const TSchemaTable* schema, const QString& indexFields,
                      const QString& keyFields) {
  QStringList order = SplitFields(indexFields);
  if (order.isEmpty()) order = SplitFields(keyFields);
  if (order.isEmpty()) return QString();
  // Texts by character code on every backend: revision letters follow "Z" with "[" and "9"
  // with ":" as the revision rules count them, whatever the collation.
  QStringList terms;
  for (const QString& f : order) {
    const TSchemaField* sf = schema ? schema->FindField(f) : nullptr;
    terms.append(d.OrderTerm(d.QuoteIdent(f), sf ? sf->Type : TFieldType::ftUnknown));
  }
  return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

}  // namespace vrix_dataset

namespace {

// Maps a driver column type to a field type; any type not listed, text included, counts as a
// string.
TFieldType TypeOfMeta(const QMetaType& type) {
  switch (type.id()) {
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
  case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    return TFieldType::ftInteger;
  case QMetaType::Double: case QMetaType::Float: return TFieldType::ftFloat;
  case QMetaType::QDate: return TFieldType::ftDate;
  case QMetaType::QDateTime: return TFieldType::ftDateTime;
  case QMetaType::Bool: return TFieldType::ftBoolean;
  case QMetaType::QByteArray: return TFieldType::ftBlob;
  default: return TFieldType::ftString;
  }
}


// The SQL text with ":name" parameters turned into "?" (outside quotes), and the names.
QString ParseParams(const QString& sql, QStringList& names) {
  QString out;
  out.reserve(sql.size());
  QChar quote;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    // Inside a quoted literal every character is copied until the same quote character closes it.
    // A doubled quote closes and reopens the literal, so 'it''s' still ends where it should.
    if (!quote.isNull()) {
      out += c;
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == u'\'' || c == u'"' || c == u'`') {
      quote = c;
      out += c;
      continue;
    }
    // A parameter is ':' followed by a letter or underscore and not preceded by another ':', so a
    // "::" cast is left alone. Example: "WHERE a=:id AND b=:Nm" becomes "WHERE a=? AND b=?" with
    // the names id and Nm.
    if (c == u':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_') &&
        (i == 0 || sql.at(i - 1) != u':')) {
      int j = i + 1;
      while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_')) ++j;
      names.append(sql.mid(i + 1, j - i - 1));
      out += u'?';
      // Moves past the name; the loop's increment then lands on the first character after it.
      i = j - 1;
      continue;
    }
    out += c;
  }
  return out;
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TDataset::TDataset(TDbConnection* connection, const QString& name)
    : FName(name), FConnection(nullptr), FImpl(std::make_unique<TImpl>()) {
  // Goes through SetConnection so the set registers with the connection; FConnection starts as
  // null, so the equality check there does not skip the registration.
  SetConnection(connection);
}

TDataset::~TDataset() {
  // Iterates over a copy, so an observer that unregisters while it is being notified does not
  // break the loop.
  const auto observers = FImpl->Observers;
  for (TDatasetObserver* o : observers) o->DataSetDestroyed(*this);
  // Details lose their master pointer and this set leaves its master's detail list, so neither
  // side keeps pointing at a destroyed set.
  for (TDataset* d : FImpl->Details) d->FMaster = nullptr;
  if (FMaster) {
    auto& md = FMaster->FImpl->Details;
    md.erase(std::remove(md.begin(), md.end(), this), md.end());
  }
  if (FConnection) FConnection->DetachDataset(this);
}

void TDataset::SetConnection(TDbConnection* connection) {
  // Setting the same connection again keeps the set open; a different connection closes the set
  // before its registration moves.
  if (connection == FConnection) return;
  Close();
  if (FConnection) FConnection->DetachDataset(this);
  FConnection = connection;
  if (FConnection) FConnection->AttachDataset(this);
}

void TDataset::SetTableName(const QString& table) {
  Close();
  FTableName = table;
  FImpl->Schema = FindSchemaTable(table);
  // Key fields come from the schema only when none were set, joined with ';' as SplitFields
  // expects.
  if (FImpl->Schema && FKeyFields.isEmpty()) FKeyFields = FImpl->Schema->KeyFields.join(u';');
}

void TDataset::SetSQL(const QString& sql) {
  Close();
  FSQL = sql;
  FImpl->ParamNames.clear();
  // The names are kept in the order they occur in the text; ExecSQL and FetchRows bind by position
  // in that same order.
  FImpl->ParsedSql = ParseParams(sql, FImpl->ParamNames);
}

// Parameter names are stored lower-cased, so ":ID" in the SQL matches SetParam("id").
void TDataset::SetParam(const QString& name, const QVariant& value) { FImpl->Params.insert(name.toLower(), value); }
QVariant TDataset::Param(const QString& name) const { return FImpl->Params.value(name.toLower()); }
void TDataset::ClearParams() { FImpl->Params.clear(); }

int TDataset::ExecSQL() {
  if (!FConnection) throw EProgramError(QStringLiteral("%1: geen verbinding").arg(FName));
  QVariantList values;
  // A name that occurs twice is bound twice, and a parameter that was never set binds a null
  // QVariant.
  for (const QString& n : FImpl->ParamNames) values.append(FImpl->Params.value(n.toLower()));
  return FConnection->ExecSQL(FImpl->ParsedSql, values);
}

void TDataset::SetIndexFieldNames(const QString& fields) {
  // Unchanged names keep the set open; otherwise an open set is closed and reopened so the new
  // ORDER BY takes effect.
  if (fields == FIndexFieldNames) return;
  const bool wasActive = Active();
  Close();
  FIndexFieldNames = fields;
  if (wasActive) Open();
}

void TDataset::SetKeyFields(const QString& fields) {
  Close();
  FKeyFields = fields;
}

// A set built on SQL text rather than a table is always read-only.
bool TDataset::ReadOnly() const { return FReadOnly || FTableName.isEmpty(); }

// ---------------------------------------------------------------------------------------------
// Notifications

void TDataset::AddObserver(TDatasetObserver* observer) {
  // Adding the same observer twice keeps a single entry.
  if (std::find(FImpl->Observers.begin(), FImpl->Observers.end(), observer) == FImpl->Observers.end())
    FImpl->Observers.push_back(observer);
}

void TDataset::RemoveObserver(TDatasetObserver* observer) {
  auto& v = FImpl->Observers;
  v.erase(std::remove(v.begin(), v.end(), observer), v.end());
}

void TDataset::DisableControls() { ++FDisableCount; }

// Calls balance DisableControls: an extra call at zero is ignored, and only the call that brings
// the count back to zero sends the deferred reset.
void TDataset::EnableControls() {
  if (FDisableCount == 0) return;
  if (--FDisableCount > 0) return;
  if (FImpl->PendingReset) {
    FImpl->PendingReset = false;
    vrix_dataset::ForObservers(FImpl->Observers, [&](TDatasetObserver* o) { o->DataSetChanged(*this); });
  }
  // Details whose re-select waited for the controls follow now.
  const auto details = FImpl->Details;
  for (TDataset* d : details)
    if (d->FImpl->Stale) d->Sync();
}

void TDataset::RunEvent(const TEvent& event) {
  if (event) event(*this);
}

void TDataset::SetState(TDataSetState state) {
  // Observers hear only real state changes.
  if (state == FState) return;
  FState = state;
  VRIX_NOTIFY(o->StateChanged(*this));
}

// ---------------------------------------------------------------------------------------------
// Reading rows

void TDataset::Open() {
  if (Active()) return;
  if (!FConnection) throw EProgramError(QStringLiteral("%1: geen verbinding").arg(FName));
  if (FTableName.isEmpty() && FSQL.trimmed().isEmpty())
    throw EProgramError(QStringLiteral("%1: geen tabel of SQL-tekst").arg(FName));
  RunEvent(BeforeOpen);
  TImpl& m = *FImpl;
  const TSqlDialect& d = FConnection->Dialect();
  try {
    if (!FTableName.isEmpty()) {
      QString sql = QStringLiteral("SELECT * FROM ") + d.QuoteIdent(FTableName);
      // The WHERE clause limits a detail to its master's link values, which BindLink binds at
      // fetch time.
      if (FMaster) sql += QStringLiteral(" WHERE ") + LinkWhere(d);
      sql += vrix_dataset::OrderByClause(d, m.Schema, FIndexFieldNames, FKeyFields);
      m.SelectSql = sql;
    } else {
      m.SelectSql = m.ParsedSql;
    }
    // The cached statement is dropped because the SELECT text may have changed.
    m.Select = nullptr;
    m.LinkValid = false;
    m.Stale = false;
    const QVariantList link = MasterValues();
    FetchRows(link, true);
    m.LinkValues = link;
    m.LinkValid = true;
    m.ExprBound = false;
    m.Expr = TFilterExpr::Parse(FFilterText);
    // Browse is set early only so BindFilter and ApplyView can look up fields; it is reset to
    // inactive below so that SetState sends a real change notice.
    FState = TDataSetState::dsBrowse;  // fields are usable from here
    if (FFiltered) BindFilter();
    ApplyView();
  } catch (...) {
    FState = TDataSetState::dsInactive;
    DeactivateFields();
    m.ClearRows();
    throw;
  }
  FModified = false;
  FPendingEditDropped = false;
  // The cursor goes to the first visible row, or to -1 with Eof set when the view is empty.
  m.Cur = m.Rows.View.empty() ? -1 : 0;
  m.BofFlag = true;
  m.EofFlag = m.Rows.View.empty();
  FState = TDataSetState::dsInactive;
  SetState(TDataSetState::dsBrowse);
  VRIX_NOTIFY(o->DataSetChanged(*this));
  NotifyDetails(true);
  RunEvent(AfterOpen);
  // AfterScroll runs only when there is a row to be on.
  if (!m.Rows.View.empty()) RunEvent(AfterScroll);
}

void TDataset::DefineFields(const QSqlRecord& record) {
  TImpl& m = *FImpl;
  // Fields from the previous open are first marked inactive. A TField whose name matches
  // case-insensitively is then reused, so a pointer to it keeps the same object across reopens.
  for (TField* f : FActiveFields) f->FIndex = -1;
  FActiveFields.clear();
  m.Types.clear();
  const int count = record.count();
  for (int i = 0; i < count; ++i) {
    const QSqlField sf = record.field(i);
    const QString name = sf.name();
    TFieldType type = TypeOfMeta(sf.metaType());
    // The driver's length is kept only for strings; a field found in the schema overrides both
    // type and size.
    int size = sf.length() > 0 && type == TFieldType::ftString ? sf.length() : 0;
    if (m.Schema) {
      if (const TSchemaField* schemaField = m.Schema->FindField(name)) {
        type = schemaField->Type;
        size = schemaField->Size;
      }
    }
    TField* field = nullptr;
    for (const auto& existing : FAllFields)
      if (existing->FIndex < 0 && existing->FName.compare(name, Qt::CaseInsensitive) == 0) {
        field = existing.get();
        break;
      }
    if (!field) {
      FAllFields.push_back(std::make_unique<TField>(this, name, type, size));
      field = FAllFields.back().get();
    }
    field->FName = name;
    field->FType = type;
    field->FSize = size;
    field->FIndex = i;
    FActiveFields.push_back(field);
    m.Types.push_back(type);
  }
  m.Rows.SetWidth(count);
  auto indexes = [this](const QStringList& names) {
    std::vector<int> result;
    for (const QString& n : names) {
      const int i = FieldIndex(n);
      // Every order, key and detail field must exist in the result, or the open fails with this
      // error.
      if (i < 0) throw EDatabaseError(QStringLiteral("%1: veld '%2' bestaat niet").arg(FName, n));
      result.push_back(i);
    }
    return result;
  };
  QStringList order = SplitFields(FIndexFieldNames);
  if (order.isEmpty()) order = SplitFields(FKeyFields);
  // Sets on SQL text keep the order of their own query, so no order indexes are built for them.
  m.OrderIdx = FTableName.isEmpty() ? std::vector<int>() : indexes(order);
  m.KeyIdx = indexes(SplitFields(FKeyFields));
  m.DetailIdx = indexes(FDetailFields);
  m.CompareIdx.clear();
  for (int i = 0; i < count; ++i)
    if (m.Types[i] != TFieldType::ftBlob) m.CompareIdx.push_back(i);
  QStringList names;
  for (const TField* f : FActiveFields) names.append(f->FName);
  m.Writer.Define(FConnection, FTableName, names, m.Types, m.CompareIdx, m.KeyIdx);
}

void TDataset::DeactivateFields() {
  // The filter's binding names these fields: it is made again for the next fields.
  FImpl->ExprBound = false;
  for (TField* f : FActiveFields) f->FIndex = -1;
  FActiveFields.clear();
  FImpl->Rows.SetWidth(0);
  FImpl->Types.clear();
  FImpl->Writer.Clear();
}

QSqlQuery& TDataset::SelectStatement() {
  TImpl& m = *FImpl;
  // The prepared statement is reused until it is dropped or the connection's generation changes.
  if (!m.Select || m.SelectGen != FConnection->Generation()) {
    m.Select = &FConnection->Prepared(m.SelectSql);
    m.SelectGen = FConnection->Generation();
  }
  return *m.Select;
}

void TDataset::FetchRows(const QVariantList& link, bool defineFields, bool snapshot) {
  TImpl& m = *FImpl;
  const TSqlDialect& d = FConnection->Dialect();
  if (!defineFields && FMaster) {
    // A master without a row has no details: no need to ask the database.
    bool anyNull = link.isEmpty();
    for (const QVariant& v : link) anyNull = anyNull || IsNullValue(v);
    if (anyNull) {
      m.ClearRows();
      return;
    }
  }
  // A walk's re-select served from the rows of one query (see TDetailPrefetch).
  if (m.Prefetch && m.Prefetch->Serving()) {
    // During a prefetch walk, only a snapshot re-select of a detail is served from the prefetched
    // rows; when Serve fails, a normal query runs. Any other kind of read stops the prefetch.
    if (snapshot && !defineFields && FMaster) {
      m.ClearRows();
      if (m.Prefetch->Serve(link, m.Rows)) return;
    } else {
      m.Prefetch->Stop();  // rows read again on request: the prefetched ones may be old
    }
  }
  QSqlQuery& q = SelectStatement();
  int bind = 0;
  // Table details bind their link values; sets on SQL text bind their named parameters by
  // position.
  if (FMaster && !FTableName.isEmpty()) {
    BindLink(q, link, bind);
  } else if (FTableName.isEmpty()) {
    for (const QString& n : m.ParamNames) q.bindValue(bind++, m.Params.value(n.toLower()));
  }
  // A failed read leaves the rows as they were; callers decide what the set shows.
  if (snapshot) FConnection->ExecRead(q);
  else FConnection->Exec(q);
  if (defineFields) DefineFields(q.record());
  m.ClearRows();
  m.Rows.Fill(q, d, m.Types);
  q.finish();
  // The MariaDB client keeps a statement's whole result (all rows, in its own buffers) until
  // the statement runs again or closes; after a large read the statement is closed, so the
  // rows are not held twice while the set is open, nor kept after it closed.
  constexpr int ReleaseStatementRows = 4096;
  // Example: a read of 5000 rows releases the statement, and the next fetch prepares it again
  // through SelectStatement because Select is null.
  if (m.Rows.StoredCount() >= ReleaseStatementRows) {
    m.Select = nullptr;
    FConnection->ReleasePrepared(m.SelectSql);
  }
}

bool TDataset::PassesFilter(int row) const {
  if (!FFiltered) return true;
  const TImpl& m = *FImpl;
  const QVariant* values = m.Row(row);
  // The expression filter is checked first. OnFilterRecord runs only for rows that pass it, with
  // FilterRow pointing at the row so that field reads inside the handler see that row.
  if (!m.Expr.IsEmpty() && !m.Expr.Evaluate(values, (FFilterOptions & foCaseInsensitive) != 0)) return false;
  if (OnFilterRecord) {
    // The guard puts back the previous FilterRow even when the handler throws, which keeps nested
    // evaluations correct.
    struct TRestore {
      const QVariant*& Ref;
      const QVariant* Old;
      ~TRestore() { Ref = Old; }
    } restore{FImpl->FilterRow, FImpl->FilterRow};
    FImpl->FilterRow = values;
    return OnFilterRecord(const_cast<TDataset&>(*this));
  }
  return true;
}

void TDataset::ApplyView(bool narrow) {
  TImpl& m = *FImpl;
  std::function<bool(int)> passes;
  if (FFiltered && OnFilterRecord) {
    passes = [this, &m](int row) {
      struct TRestore {
        const QVariant*& Ref;
        const QVariant* Old;
        ~TRestore() { Ref = Old; }
      } restore{m.FilterRow, m.FilterRow};
      m.FilterRow = m.Row(row);
      return OnFilterRecord(*this);
    };
  }
  // narrow is honoured only when the filter expression is bound to the current fields.
  m.Rows.BuildView(FFiltered, m.Expr, (FFilterOptions & foCaseInsensitive) != 0, narrow && m.ExprBound, passes);
}

void TDataset::BindFilter() {
  TImpl& m = *FImpl;
  m.Expr.Bind([this](const QString& name) { return FindField(name); });
  m.ExprBound = true;
}

// ---------------------------------------------------------------------------------------------
// Closing

void TDataset::Close() {
  if (!Active()) return;
  RunEvent(BeforeClose);
  DoClose();
  RunEvent(AfterClose);
}

void TDataset::ForceClose() {
  if (!Active()) return;
  // When Close throws, the set is still closed without its events and the exception is swallowed.
  try {
    Close();
  } catch (...) {
    DoClose();
  }
}

void TDataset::DoClose() {
  TImpl& m = *FImpl;
  // Records whether closing dropped an edit that had changes.
  FPendingEditDropped = Editing() && FModified;
  m.ClearRows();
  m.Rows.Release();
  m.EditBuf.clear();
  m.EditRow = -1;
  m.LinkValid = false;
  m.Stale = false;
  m.Select = nullptr;
  FModified = false;
  DeactivateFields();
  SetState(TDataSetState::dsInactive);
  VRIX_NOTIFY(o->DataSetChanged(*this));
  NotifyDetails(true);
}

// ---------------------------------------------------------------------------------------------
// Fields

TField& TDataset::Fields(int index) const {
  // The index counts active fields only; an index out of range throws.
  if (index < 0 || index >= FieldCount())
    throw EVrixError(QStringLiteral("%1: veldnummer %2 bestaat niet").arg(FName).arg(index));
  return *FActiveFields[index];
}

QStringList TDataset::FieldNames() const {
  QStringList names;
  for (const TField* f : FActiveFields) names.append(f->FieldName());
  return names;
}

TField* TDataset::FindField(const QString& name) const {
  for (TField* f : FActiveFields)
    if (f->FName.compare(name, Qt::CaseInsensitive) == 0) return f;
  return nullptr;
}

TField& TDataset::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f) throw EVrixError(QStringLiteral("Veld '%1' niet gevonden in %2").arg(name, FName));
  return *f;
}

int TDataset::FieldIndex(const QString& name) const {
  const TField* f = FindField(name);
  return f ? f->FIndex : -1;
}

QVariant TDataset::FieldValue(int index) const {
  const TImpl& m = *FImpl;
  // Read order: a filter handler's row first, then the edit buffer, then the current visible row;
  // an inactive set or no current row gives null. Sync runs before the last two.
  if (m.FilterRow) return m.FilterRow[index];
  Sync();
  if (Editing()) return m.EditBuf[index];
  if (m.Cur < 0 || FState == TDataSetState::dsInactive) return QVariant();
  return m.Row(m.Rows.View[m.Cur])[index];
}

QVariant TDataset::FieldOldValue(int index) const {
  const TImpl& m = *FImpl;
  Sync();
  if (FState == TDataSetState::dsInsert) return QVariant();
  // In edit mode the old value is the stored row being edited; during an insert there is no old
  // value.
  if (FState == TDataSetState::dsEdit) return m.Row(m.EditRow)[index];
  return FieldValue(index);
}

void TDataset::SetFieldValue(int index, const QVariant& value) {
  Sync();
  // Writes go only into the edit buffer, so a change needs edit or insert mode first and leaves
  // the stored row as it was.
  if (!Editing())
    throw EVrixError(QStringLiteral("%1 is niet in bewerk- of invoegstand").arg(FName));
  if (FActiveFields[index]->ReadOnly())
    throw EVrixError(QStringLiteral("Veld '%1' kan niet worden gewijzigd").arg(FActiveFields[index]->FieldName()));
  FImpl->EditBuf[index] = value;
  FModified = true;
  // The notice carries the cursor position of the changed row.
  const int row = FImpl->Cur;
  VRIX_NOTIFY(o->RowChanged(*this, row));
}

