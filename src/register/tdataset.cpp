#include "tdataset.h"

#include "registerschema.h"
#include "tdberrors.h"
#include "tdbconnection.h"
#include "tfilterexpr.h"
#include "ttransaction.h"
#include "variantaccess.h"

#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>

namespace {

quint64 NextSerial = 1;


QStringList SplitFields(const QString& fields) {
  QStringList result;
  const QStringList parts = fields.split(u';', Qt::SkipEmptyParts);
  for (const QString& p : parts) {
    const QString t = p.trimmed();
    if (!t.isEmpty()) result.append(t);
  }
  return result;
}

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


bool SameValue(const QVariant& a, const QVariant& b) {
  const bool an = IsNullValue(a), bn = IsNullValue(b);
  if (an || bn) return an == bn;
  return a == b;
}

// The SQL text with ":name" parameters turned into "?" (outside quotes), and the names.
QString ParseParams(const QString& sql, QStringList& names) {
  QString out;
  out.reserve(sql.size());
  QChar quote;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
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
    if (c == u':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_') &&
        (i == 0 || sql.at(i - 1) != u':')) {
      int j = i + 1;
      while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_')) ++j;
      names.append(sql.mid(i + 1, j - i - 1));
      out += u'?';
      i = j - 1;
      continue;
    }
    out += c;
  }
  return out;
}

const QString RecordChangedMessage = QStringLiteral(
    "Deze regel is intussen door een andere gebruiker gewijzigd of verwijderd. "
    "Uw wijziging is niet opgeslagen; de opgeslagen gegevens worden nu getoond.");

}  // namespace

struct TDataset::TImpl {
  int N = 0;                         // fields per row
  std::vector<QVariant> Store;       // row r holds Store[r*N .. r*N+N-1]; rows are never moved
  std::vector<quint64> Serials;      // per stored row, for bookmarks
  std::vector<int> Order;            // the posted rows, in index order
  std::vector<int> View;             // the visible rows (filtered), plus a new row while inserting
  int Cur = -1;                      // position in View
  bool EofFlag = true;
  bool BofFlag = true;
  std::vector<QVariant> EditBuf;     // the values being edited or inserted
  int EditRow = -1;                  // stored row being edited or inserted
  const QVariant* FilterRow = nullptr;  // the row OnFilterRecord looks at

  const TSchemaTable* Schema = nullptr;
  std::vector<TFieldType> Types;
  std::vector<int> OrderIdx, KeyIdx, CompareIdx, DetailIdx;

  QString SelectSql;
  QSqlQuery* Select = nullptr;
  quint64 SelectGen = 0;
  QString InsertSql;
  QStringList ParamNames;
  QString ParsedSql;
  QHash<QString, QVariant> Params;  // by lower-case name

  QVariantList LinkValues;
  bool LinkValid = false;
  bool Stale = false;
  std::vector<TDataset*> Details;

  std::vector<TDatasetObserver*> Observers;
  bool PendingReset = false;

  TFilterExpr Expr;
  bool ExprBound = false;

  QHash<quint64, int> SerialPos;
  bool SerialPosDirty = true;

  // Hashes of the values of single text fields, per stored row, by field index: a filter
  // change first narrows the rows down with these (see TFilterExpr::RequiredEqualities).
  // Made when a filter needs them, dropped whenever a buffered value changes.
  std::vector<std::vector<uint>> TextHashes;
  void ValuesChanged() { TextHashes.clear(); }
  const std::vector<uint>& HashesOf(int field);

  const QVariant* Row(int r) const { return Store.data() + static_cast<size_t>(r) * N; }
  QVariant* Row(int r) { return Store.data() + static_cast<size_t>(r) * N; }
  int NewRow() {
    ValuesChanged();
    Store.resize(Store.size() + N);
    Serials.push_back(NextSerial++);
    return static_cast<int>(Serials.size()) - 1;
  }
  void ClearRows() {
    ValuesChanged();
    Store.clear();
    Serials.clear();
    Order.clear();
    View.clear();
    Cur = -1;
    EofFlag = BofFlag = true;
    SerialPosDirty = true;
  }
};

namespace {
// The hash a text field's value is narrowed down by: that of its text, as the filter
// compares it; NULL gets a value of its own (a collision only lets a row through to the
// full evaluation).
constexpr uint NullTextHash = 0x9e3779b9u;
uint TextHash(const QVariant& v) {
  if (const QString* text = TextIn(v)) return static_cast<uint>(qHash(*text));
  if (IsNullVariant(v)) return NullTextHash;
  return static_cast<uint>(qHash(v.toString()));
}
}  // namespace

const std::vector<uint>& TDataset::TImpl::HashesOf(int field) {
  if (TextHashes.size() < static_cast<size_t>(N)) TextHashes.resize(N);
  std::vector<uint>& hashes = TextHashes[field];
  const size_t rows = Serials.size();
  if (hashes.size() != rows) {
    hashes.resize(rows);
    for (size_t r = 0; r < rows; ++r) hashes[r] = TextHash(Row(static_cast<int>(r))[field]);
  }
  return hashes;
}

// ---------------------------------------------------------------------------------------------
// Construction

TDataset::TDataset(TDbConnection* connection, const QString& name)
    : FName(name), FConnection(nullptr), FImpl(std::make_unique<TImpl>()) {
  SetConnection(connection);
}

TDataset::~TDataset() {
  const auto observers = FImpl->Observers;
  for (TDatasetObserver* o : observers) o->DataSetDestroyed(*this);
  for (TDataset* d : FImpl->Details) d->FMaster = nullptr;
  if (FMaster) {
    auto& md = FMaster->FImpl->Details;
    md.erase(std::remove(md.begin(), md.end(), this), md.end());
  }
  if (FConnection) FConnection->DetachDataset(this);
}

void TDataset::SetConnection(TDbConnection* connection) {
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
  if (FImpl->Schema && FKeyFields.isEmpty()) FKeyFields = FImpl->Schema->KeyFields.join(u';');
}

void TDataset::SetSQL(const QString& sql) {
  Close();
  FSQL = sql;
  FImpl->ParamNames.clear();
  FImpl->ParsedSql = ParseParams(sql, FImpl->ParamNames);
}

void TDataset::SetParam(const QString& name, const QVariant& value) { FImpl->Params.insert(name.toLower(), value); }
QVariant TDataset::Param(const QString& name) const { return FImpl->Params.value(name.toLower()); }
void TDataset::ClearParams() { FImpl->Params.clear(); }

int TDataset::ExecSQL() {
  if (!FConnection) throw EProgramError(QStringLiteral("%1: geen verbinding").arg(FName));
  QVariantList values;
  for (const QString& n : FImpl->ParamNames) values.append(FImpl->Params.value(n.toLower()));
  return FConnection->ExecSQL(FImpl->ParsedSql, values);
}

void TDataset::SetIndexFieldNames(const QString& fields) {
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

bool TDataset::ReadOnly() const { return FReadOnly || FTableName.isEmpty(); }

void TDataset::SetMasterLink(TDataset* master, const QString& masterFields, const QString& detailFields) {
  Close();
  if (FMaster) {
    auto& md = FMaster->FImpl->Details;
    md.erase(std::remove(md.begin(), md.end(), this), md.end());
  }
  FMaster = master;
  FMasterFields = master ? SplitFields(masterFields) : QStringList();
  FDetailFields = master ? SplitFields(detailFields) : QStringList();
  if (FMasterFields.size() != FDetailFields.size())
    throw EProgramError(QStringLiteral("%1: master- en detailvelden verschillen in aantal").arg(FName));
  if (FMaster) FMaster->FImpl->Details.push_back(this);
}

// ---------------------------------------------------------------------------------------------
// Notifications

namespace {
template <typename F> void ForObservers(const std::vector<TDatasetObserver*>& list, F f) {
  const auto copy = list;
  for (TDatasetObserver* o : copy) f(o);
}
}  // namespace

#define VRIX_NOTIFY(call)                                                 \
  do {                                                                    \
    if (FDisableCount > 0) {                                              \
      FImpl->PendingReset = true;                                         \
    } else {                                                              \
      ForObservers(FImpl->Observers, [&](TDatasetObserver* o) { call; }); \
    }                                                                     \
  } while (false)

void TDataset::AddObserver(TDatasetObserver* observer) {
  if (std::find(FImpl->Observers.begin(), FImpl->Observers.end(), observer) == FImpl->Observers.end())
    FImpl->Observers.push_back(observer);
}

void TDataset::RemoveObserver(TDatasetObserver* observer) {
  auto& v = FImpl->Observers;
  v.erase(std::remove(v.begin(), v.end(), observer), v.end());
}

void TDataset::DisableControls() { ++FDisableCount; }

void TDataset::EnableControls() {
  if (FDisableCount == 0) return;
  if (--FDisableCount > 0) return;
  if (FImpl->PendingReset) {
    FImpl->PendingReset = false;
    ForObservers(FImpl->Observers, [&](TDatasetObserver* o) { o->DataSetChanged(*this); });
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
  if (state == FState) return;
  FState = state;
  VRIX_NOTIFY(o->StateChanged(*this));
}

// ---------------------------------------------------------------------------------------------
// Reading rows

namespace {

// Everything a fetch needs to know about the data set, kept small.
struct TFetchHelp {
  static QString Quoted(const TSqlDialect& d, const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q.append(d.QuoteIdent(n));
    return q.join(QStringLiteral(", "));
  }
};

}  // namespace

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
      if (FMaster) {
        QStringList where;
        for (const QString& f : FDetailFields) where.append(d.QuoteIdent(f) + QStringLiteral(" = ?"));
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
      }
      QStringList order = SplitFields(FIndexFieldNames);
      if (order.isEmpty()) order = SplitFields(FKeyFields);
      if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + TFetchHelp::Quoted(d, order);
      m.SelectSql = sql;
    } else {
      m.SelectSql = m.ParsedSql;
    }
    m.Select = nullptr;
    m.LinkValid = false;
    m.Stale = false;
    QVariantList link;
    if (FMaster) {
      for (const QString& mf : FMasterFields) {
        TField* f = FMaster->Active() ? FMaster->FindField(mf) : nullptr;
        link.append(f ? f->Value() : QVariant());
      }
    }
    FetchRows(link, true);
    m.LinkValues = link;
    m.LinkValid = true;
    m.ExprBound = false;
    m.Expr = TFilterExpr::Parse(FFilterText);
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
  m.Cur = m.View.empty() ? -1 : 0;
  m.BofFlag = true;
  m.EofFlag = m.View.empty();
  FState = TDataSetState::dsInactive;
  SetState(TDataSetState::dsBrowse);
  VRIX_NOTIFY(o->DataSetChanged(*this));
  NotifyDetails(true);
  RunEvent(AfterOpen);
  if (!m.View.empty()) RunEvent(AfterScroll);
}

void TDataset::DefineFields(const QSqlRecord& record) {
  TImpl& m = *FImpl;
  for (TField* f : FActiveFields) f->FIndex = -1;
  FActiveFields.clear();
  m.Types.clear();
  const int count = record.count();
  for (int i = 0; i < count; ++i) {
    const QSqlField sf = record.field(i);
    const QString name = sf.name();
    TFieldType type = TypeOfMeta(sf.metaType());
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
  m.N = count;
  auto indexes = [this](const QStringList& names) {
    std::vector<int> result;
    for (const QString& n : names) {
      const int i = FieldIndex(n);
      if (i < 0) throw EDatabaseError(QStringLiteral("%1: veld '%2' bestaat niet").arg(FName, n));
      result.push_back(i);
    }
    return result;
  };
  QStringList order = SplitFields(FIndexFieldNames);
  if (order.isEmpty()) order = SplitFields(FKeyFields);
  m.OrderIdx = FTableName.isEmpty() ? std::vector<int>() : indexes(order);
  m.KeyIdx = indexes(SplitFields(FKeyFields));
  m.DetailIdx = indexes(FDetailFields);
  m.CompareIdx.clear();
  for (int i = 0; i < count; ++i)
    if (m.Types[i] != TFieldType::ftBlob) m.CompareIdx.push_back(i);
  // Statements of the old field list are of no use any more.
  const TSqlDialect& d = FConnection->Dialect();
  QStringList cols, marks;
  for (TField* f : FActiveFields) {
    cols.append(d.QuoteIdent(f->FName));
    marks.append(QStringLiteral("?"));
  }
  m.InsertSql = FTableName.isEmpty() ? QString()
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(d.QuoteIdent(FTableName), cols.join(QStringLiteral(", ")),
                                                marks.join(QStringLiteral(", ")));
}

void TDataset::DeactivateFields() {
  for (TField* f : FActiveFields) f->FIndex = -1;
  FActiveFields.clear();
  FImpl->N = 0;
  FImpl->Types.clear();
}

QSqlQuery& TDataset::SelectStatement() {
  TImpl& m = *FImpl;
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
  QSqlQuery& q = SelectStatement();
  int bind = 0;
  if (FMaster && !FTableName.isEmpty()) {
    for (int k = 0; k < link.size(); ++k) {
      const TField* mf = FMaster->FindField(FMasterFields.at(k));
      q.bindValue(bind++, d.ToDb(mf ? mf->DataType() : TFieldType::ftString, link.at(k)));
    }
  } else if (FTableName.isEmpty()) {
    for (const QString& n : m.ParamNames) q.bindValue(bind++, m.Params.value(n.toLower()));
  }
  // A failed read leaves the rows as they were; callers decide what the set shows.
  if (snapshot) FConnection->ExecRead(q);
  else FConnection->Exec(q);
  if (defineFields) DefineFields(q.record());
  m.ClearRows();
  const int n = m.N;
  const int expected = q.size();
  if (expected > 0) {
    m.Store.reserve(static_cast<size_t>(expected) * n);
    m.Serials.reserve(expected);
  }
  const TFieldType* types = m.Types.data();
  while (q.next()) {
    for (int i = 0; i < n; ++i) m.Store.push_back(d.TakeFromDb(types[i], q.value(i)));
    m.Serials.push_back(NextSerial++);
  }
  q.finish();
  m.Order.resize(m.Serials.size());
  std::iota(m.Order.begin(), m.Order.end(), 0);
}

bool TDataset::PassesFilter(int row) const {
  if (!FFiltered) return true;
  const TImpl& m = *FImpl;
  const QVariant* values = m.Row(row);
  if (!m.Expr.IsEmpty() && !m.Expr.Evaluate(values, (FFilterOptions & foCaseInsensitive) != 0)) return false;
  if (OnFilterRecord) {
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

bool TDataset::PassesLink(int row) const {
  if (!FMaster) return true;
  const TImpl& m = *FImpl;
  const Qt::CaseSensitivity cs = FConnection && FConnection->Dialect().CaseInsensitiveText() ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (size_t k = 0; k < m.DetailIdx.size(); ++k) {
    const int i = m.DetailIdx[k];
    const QVariant& v = m.Row(row)[i];
    const QVariant& want = k < size_t(m.LinkValues.size()) ? m.LinkValues.at(int(k)) : QVariant();
    if (IsNullValue(v) || IsNullValue(want)) return false;
    if (CompareFieldValues(m.Types[i], v, FActiveFields[i]->Convert(want), cs) != 0) return false;
  }
  return true;
}

void TDataset::ApplyView(bool narrow) {
  TImpl& m = *FImpl;
  m.SerialPosDirty = true;
  if (!FFiltered) {
    m.View = m.Order;
    return;
  }
  m.View.clear();
  m.View.reserve(m.Order.size());
  const bool caseInsensitive = (FFilterOptions & foCaseInsensitive) != 0;
  if (narrow && !caseInsensitive && m.ExprBound && !m.Expr.IsEmpty()) {
    // Rows whose fields cannot equal the texts the filter asks for are passed over on their
    // hashes; the others are evaluated in full.
    struct TNarrow {
      const std::vector<uint>* Hashes;
      std::vector<uint> Wanted;
    };
    std::vector<TNarrow> narrows;
    for (const TFilterExpr::TEquality& e : m.Expr.RequiredEqualities()) {
      if (e.Field->Index() < 0 || e.Field->Index() >= m.N) continue;
      TNarrow n{&m.HashesOf(e.Field->Index()), {}};
      for (const QString& t : e.Texts) n.Wanted.push_back(static_cast<uint>(qHash(t)));
      narrows.push_back(std::move(n));
    }
    if (!narrows.empty()) {
      for (int r : m.Order) {
        bool candidate = true;
        for (const TNarrow& n : narrows) {
          const uint h = (*n.Hashes)[r];
          candidate = std::find(n.Wanted.begin(), n.Wanted.end(), h) != n.Wanted.end();
          if (!candidate) break;
        }
        if (candidate && PassesFilter(r)) m.View.push_back(r);
      }
      return;
    }
  }
  if (!OnFilterRecord && !m.Expr.IsEmpty()) {
    // The expression alone: evaluated here, without the per-row checks of PassesFilter.
    for (int r : m.Order)
      if (m.Expr.Evaluate(m.Row(r), caseInsensitive)) m.View.push_back(r);
    return;
  }
  for (int r : m.Order)
    if (PassesFilter(r)) m.View.push_back(r);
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
  try {
    Close();
  } catch (...) {
    DoClose();
  }
}

void TDataset::ForceCloseTree() {
  const auto details = FImpl->Details;
  for (TDataset* d : details) d->ForceCloseTree();
  ForceClose();
}

void TDataset::DoClose() {
  TImpl& m = *FImpl;
  FPendingEditDropped = (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) && FModified;
  m.ClearRows();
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
// Master–detail

void TDataset::NotifyDetails(bool force) {
  const auto details = FImpl->Details;
  for (TDataset* d : details) d->MasterChanged(force);
}

QVariantList TDataset::MasterValues() const {
  QVariantList values;
  for (const QString& mf : FMasterFields) {
    TField* f = FMaster && FMaster->Active() ? FMaster->FindField(mf) : nullptr;
    values.append(f ? f->Value() : QVariant());
  }
  return values;
}

void TDataset::MasterChanged(bool force) {
  if (!Active()) return;
  TImpl& m = *FImpl;
  if (!FMaster || !FMaster->Active()) {
    // The master closed (perhaps with its connection): no rows, and nothing is written.
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) {
      FPendingEditDropped = FModified;
      m.EditBuf.clear();
      m.EditRow = -1;
      FModified = false;
      SetState(TDataSetState::dsBrowse);
    }
    m.ClearRows();
    m.LinkValues.clear();
    m.LinkValid = false;
    m.Stale = false;
    VRIX_NOTIFY(o->DataSetChanged(*this));
    NotifyDetails(false);
    return;
  }
  const QVariantList values = MasterValues();
  if (!force && m.LinkValid && !m.Stale) {
    bool same = values.size() == m.LinkValues.size();
    for (int k = 0; same && k < values.size(); ++k) same = SameValue(values.at(k), m.LinkValues.at(k));
    if (same) return;
  }
  // An edit of the detail belongs to the old master row: finish it now.
  CheckBrowseMode();
  if (FMaster && FMaster->ControlsDisabled()) {
    m.Stale = true;
    return;
  }
  Reselect(values);
}

void TDataset::Reselect(const QVariantList& values) {
  TImpl& m = *FImpl;
  m.Stale = false;
  m.LinkValues = values;
  m.LinkValid = true;
  try {
    FetchRows(values, false, true);
    ApplyView();
  } catch (...) {
    m.ClearRows();
    m.LinkValid = false;
    VRIX_NOTIFY(o->DataSetChanged(*this));
    throw;
  }
  m.Cur = m.View.empty() ? -1 : 0;
  m.BofFlag = true;
  m.EofFlag = m.View.empty();
  VRIX_NOTIFY(o->DataSetChanged(*this));
  NotifyDetails(false);
  RunEvent(AfterScroll);
}

void TDataset::Sync() const {
  if (FMaster) FMaster->Sync();
  if (FImpl->Stale && Active()) {
    auto* self = const_cast<TDataset*>(this);
    self->Reselect(self->MasterValues());
  }
}

// ---------------------------------------------------------------------------------------------
// Fields

TField& TDataset::Fields(int index) const {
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
  if (m.FilterRow) return m.FilterRow[index];
  Sync();
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return m.EditBuf[index];
  if (m.Cur < 0 || FState == TDataSetState::dsInactive) return QVariant();
  return m.Row(m.View[m.Cur])[index];
}

QVariant TDataset::FieldOldValue(int index) const {
  const TImpl& m = *FImpl;
  Sync();
  if (FState == TDataSetState::dsInsert) return QVariant();
  if (FState == TDataSetState::dsEdit) return m.Row(m.EditRow)[index];
  return FieldValue(index);
}

void TDataset::SetFieldValue(int index, const QVariant& value) {
  Sync();
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
    throw EVrixError(QStringLiteral("%1 is niet in bewerk- of invoegstand").arg(FName));
  if (FActiveFields[index]->ReadOnly())
    throw EVrixError(QStringLiteral("Veld '%1' kan niet worden gewijzigd").arg(FActiveFields[index]->FieldName()));
  FImpl->EditBuf[index] = value;
  FModified = true;
  const int row = FImpl->Cur;
  VRIX_NOTIFY(o->RowChanged(*this, row));
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TDataset::CheckActive() const {
  if (!Active()) throw EVrixError(QStringLiteral("%1 is gesloten").arg(FName));
}

void TDataset::ScrollTo(int target, int direction) {
  CheckActive();
  Sync();
  CheckBrowseMode();
  RunEvent(BeforeScroll);
  TImpl& m = *FImpl;
  const int count = static_cast<int>(m.View.size());
  const int old = m.Cur;
  if (count == 0) {
    m.Cur = -1;
    m.EofFlag = m.BofFlag = true;
  } else {
    const int clamped = std::clamp(target, 0, count - 1);
    m.Cur = clamped;
    // direction: 0 = jump, 1 = Last, -1 = First, 2 = forward step, -2 = backward step
    m.EofFlag = (direction == 1) || (direction == 2 && target > count - 1);
    m.BofFlag = (direction == -1) || (direction == -2 && target < 0);
  }
  if (old != m.Cur) {
    VRIX_NOTIFY(o->CurrentRowChanged(*this, old, m.Cur));
    NotifyDetails(false);
  }
  RunEvent(AfterScroll);
}

void TDataset::First() { ScrollTo(0, -1); }
void TDataset::Last() { CheckActive(); Sync(); CheckBrowseMode(); ScrollTo(static_cast<int>(FImpl->View.size()) - 1, 1); }
void TDataset::Next() { CheckActive(); Sync(); CheckBrowseMode(); ScrollTo(FImpl->Cur + 1, 2); }
void TDataset::Prior() { CheckActive(); Sync(); CheckBrowseMode(); ScrollTo(FImpl->Cur - 1, -2); }

int TDataset::MoveBy(int distance) {
  CheckActive();
  Sync();
  CheckBrowseMode();
  const int before = FImpl->Cur;
  if (distance == 0) return 0;
  ScrollTo(before + distance, distance > 0 ? 2 : -2);
  return FImpl->Cur - before;
}

bool TDataset::Eof() const {
  if (!Active()) return true;
  Sync();
  return FImpl->View.empty() || (FImpl->EofFlag && FState != TDataSetState::dsInsert);
}

bool TDataset::Bof() const {
  if (!Active()) return true;
  Sync();
  return FImpl->View.empty() || (FImpl->BofFlag && FState != TDataSetState::dsInsert);
}

bool TDataset::IsEmpty() const {
  if (!Active()) return true;
  Sync();
  return FImpl->View.empty();
}

int TDataset::RecordCount() const {
  if (!Active()) return 0;
  Sync();
  return static_cast<int>(FImpl->View.size()) - (FState == TDataSetState::dsInsert ? 1 : 0);
}

int TDataset::RecNo() const {
  if (!Active()) return -1;
  Sync();
  if (FImpl->Cur < 0 || FState == TDataSetState::dsInsert) return -1;
  int recNo = FImpl->Cur + 1;
  return recNo;
}

void TDataset::SetRecNo(int recNo) {
  CheckActive();
  Sync();
  CheckBrowseMode();
  if (recNo < 1 || recNo > static_cast<int>(FImpl->View.size())) return;
  ScrollTo(recNo - 1, 0);
}

// ---------------------------------------------------------------------------------------------
// Views

int TDataset::RowCount() const {
  if (!Active()) return 0;
  Sync();
  return static_cast<int>(FImpl->View.size());
}

int TDataset::CurrentRow() const {
  if (!Active()) return -1;
  Sync();
  return FImpl->Cur;
}

void TDataset::SetCurrentRow(int row) {
  CheckActive();
  Sync();
  if (row == FImpl->Cur) return;
  if (row < 0 || row >= static_cast<int>(FImpl->View.size())) return;
  // Posting a pending row moves it to its sorted place (or drops an untouched new row), which
  // shifts the rows: the row the user pointed at is found again by its bookmark.
  const TBookmark target = BookmarkAt(row);
  CheckBrowseMode();
  const int pos = target.IsNull() ? row : FindBookmark(target);
  if (pos < 0 || pos >= static_cast<int>(FImpl->View.size())) return;
  ScrollTo(pos, 0);
}

QVariant TDataset::ValueAt(int row, int field) const {
  if (!Active()) return QVariant();
  Sync();
  const TImpl& m = *FImpl;
  if (row < 0 || row >= static_cast<int>(m.View.size()) || field < 0 || field >= m.N) return QVariant();
  if (row == m.Cur && (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)) return m.EditBuf[field];
  return m.Row(m.View[row])[field];
}

QString TDataset::TextAt(int row, int field) const {
  if (field < 0 || field >= FieldCount()) return QString();
  return FActiveFields[field]->FormatValue(ValueAt(row, field));
}

// ---------------------------------------------------------------------------------------------
// Bookmarks and Locate

QVariantList TDataset::KeyOf(int row) const {
  const TImpl& m = *FImpl;
  QVariantList key;
  const std::vector<int>& idx = m.KeyIdx.empty() ? m.CompareIdx : m.KeyIdx;
  for (int i : idx) key.append(m.Row(row)[i]);
  return key;
}

TBookmark TDataset::BookmarkAt(int row) const {
  if (!Active()) return {};
  Sync();
  const TImpl& m = *FImpl;
  if (row < 0 || row >= static_cast<int>(m.View.size())) return {};
  const int r = m.View[row];
  if (FState == TDataSetState::dsInsert && r == m.EditRow) return {};
  return {m.Serials[r], KeyOf(r)};
}

TBookmark TDataset::GetBookmark() const {
  if (!Active()) return {};
  Sync();
  return BookmarkAt(FImpl->Cur);
}

int TDataset::FindBookmark(const TBookmark& bookmark) const {
  if (!Active() || bookmark.IsNull()) return -1;
  Sync();
  TImpl& m = *FImpl;
  if (m.SerialPosDirty) {
    m.SerialPos.clear();
    m.SerialPos.reserve(static_cast<int>(m.View.size()));
    for (int i = 0; i < static_cast<int>(m.View.size()); ++i) m.SerialPos.insert(m.Serials[m.View[i]], i);
    m.SerialPosDirty = false;
  }
  const auto it = m.SerialPos.constFind(bookmark.Serial);
  if (it != m.SerialPos.constEnd()) return *it;
  // Read again since the bookmark was taken: the same row by its key.
  if (bookmark.Key.isEmpty()) return -1;
  for (int i = 0; i < static_cast<int>(m.View.size()); ++i) {
    const int r = m.View[i];
    if (FState == TDataSetState::dsInsert && r == m.EditRow) continue;
    const QVariantList key = KeyOf(r);
    bool same = key.size() == bookmark.Key.size();
    for (int k = 0; same && k < key.size(); ++k) same = SameValue(key.at(k), bookmark.Key.at(k));
    if (same) return i;
  }
  return -1;
}

bool TDataset::BookmarkValid(const TBookmark& bookmark) const { return FindBookmark(bookmark) >= 0; }

void TDataset::GotoBookmark(const TBookmark& bookmark) {
  CheckActive();
  CheckBrowseMode();
  const int pos = FindBookmark(bookmark);
  if (pos < 0) throw EVrixError(QStringLiteral("%1: de gemarkeerde regel bestaat niet meer").arg(FName));
  ScrollTo(pos, 0);
}

int TDataset::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  const int pa = FindBookmark(a), pb = FindBookmark(b);
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

bool TDataset::Locate(const QString& fields, const QVariantList& values, TLocateOptions options) {
  CheckActive();
  Sync();
  CheckBrowseMode();
  const QStringList names = SplitFields(fields);
  if (names.size() != values.size())
    throw EProgramError(QStringLiteral("%1: Locate met %2 velden en %3 waarden").arg(FName).arg(names.size()).arg(values.size()));
  const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  const bool partial = (options & loPartialKey) != 0;
  struct TTarget {
    int Index;
    TFieldType Type;
    QVariant Value;
    QString Text;
  };
  std::vector<TTarget> targets;
  for (int k = 0; k < names.size(); ++k) {
    TField& f = FieldByName(names.at(k));
    QVariant v;
    try {
      v = f.Convert(values.at(k));
    } catch (const EVrixError&) {
      return false;  // not a value of the field's type: no row has it
    }
    targets.push_back({f.FIndex, f.DataType(), v, f.DataType() == TFieldType::ftString ? v.toString() : QString()});
  }
  const TImpl& m = *FImpl;
  for (int pos = 0; pos < static_cast<int>(m.View.size()); ++pos) {
    const QVariant* row = m.Row(m.View[pos]);
    bool match = true;
    for (const TTarget& t : targets) {
      const QVariant& v = row[t.Index];
      if (t.Type == TFieldType::ftString) {
        // Empty texts are stored as NULL: the two are the same to a search.
        const QString* s = TextIn(v);
        QString converted;
        if (!s) {
          if (!IsNullValue(v)) converted = v.toString();
          s = &converted;
        }
        if (partial) match = s->startsWith(t.Text, cs);
        else if (cs == Qt::CaseSensitive) match = *s == t.Text;
        else match = s->compare(t.Text, cs) == 0;
      } else if (IsNullValue(t.Value) || IsNullValue(v)) {
        match = IsNullValue(t.Value) && IsNullValue(v);
      } else {
        match = CompareFieldValues(t.Type, v, t.Value, cs) == 0;
      }
      if (!match) break;
    }
    if (match) {
      ScrollTo(pos, 0);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Editing

void TDataset::CheckBrowseMode() {
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  if (FModified) Post();
  else Cancel();
}

void TDataset::CheckWritable() const {
  if (ReadOnly()) throw EVrixError(QStringLiteral("%1 kan niet worden gewijzigd").arg(FName));
}

void TDataset::Edit() {
  CheckActive();
  Sync();
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return;
  if (FImpl->View.empty()) {
    Insert();
    return;
  }
  CheckWritable();
  RunEvent(BeforeEdit);
  TImpl& m = *FImpl;
  m.EditRow = m.View[m.Cur];
  m.EditBuf.assign(m.Row(m.EditRow), m.Row(m.EditRow) + m.N);
  FModified = false;
  SetState(TDataSetState::dsEdit);
  try {
    RunEvent(AfterEdit);
  } catch (...) {
    DiscardEdit();
    throw;
  }
}

void TDataset::Insert() { InsertAt(false); }
void TDataset::Append() { InsertAt(true); }

void TDataset::InsertAt(bool append) {
  CheckActive();
  Sync();
  CheckWritable();
  CheckBrowseMode();
  RunEvent(BeforeInsert);
  RunEvent(BeforeScroll);
  TImpl& m = *FImpl;
  const int old = m.Cur;
  const int pos = append || m.Cur < 0 ? static_cast<int>(m.View.size()) : m.Cur;
  const int row = m.NewRow();
  m.View.insert(m.View.begin() + pos, row);
  m.SerialPosDirty = true;
  m.Cur = pos;
  m.EditRow = row;
  m.EditBuf.assign(m.N, QVariant());
  m.EofFlag = m.BofFlag = false;
  FState = TDataSetState::dsInsert;
  try {
    // A new detail row belongs to the master's current row.
    if (FMaster) {
      const QVariantList values = MasterValues();
      for (size_t k = 0; k < m.DetailIdx.size(); ++k) {
        const int i = m.DetailIdx[k];
        try {
          m.EditBuf[i] = FActiveFields[i]->Convert(values.at(int(k)));
        } catch (const EVrixError&) {
          m.EditBuf[i] = values.at(int(k));
        }
      }
    }
    RunEvent(OnNewRecord);
  } catch (...) {
    m.View.erase(m.View.begin() + pos);
    m.Cur = old;
    m.EditRow = -1;
    m.EditBuf.clear();
    FState = TDataSetState::dsBrowse;
    FModified = false;
    throw;
  }
  FModified = false;
  FState = TDataSetState::dsBrowse;
  SetState(TDataSetState::dsInsert);
  VRIX_NOTIFY(o->RowInserted(*this, pos));
  VRIX_NOTIFY(o->CurrentRowChanged(*this, old, pos));
  NotifyDetails(false);
  try {
    RunEvent(AfterInsert);
  } catch (...) {
    DiscardEdit();
    throw;
  }
  RunEvent(AfterScroll);
}

// Leaves edit or insert state without events: the new row goes away, an edit is forgotten.
void TDataset::DiscardEdit() {
  TImpl& m = *FImpl;
  if (FState == TDataSetState::dsInsert) {
    const int pos = m.Cur;
    if (pos >= 0 && pos < static_cast<int>(m.View.size()) && m.View[pos] == m.EditRow) {
      m.View.erase(m.View.begin() + pos);
      m.SerialPosDirty = true;
      VRIX_NOTIFY(o->RowRemoved(*this, pos));
    }
    m.Cur = m.View.empty() ? -1 : std::min(pos, static_cast<int>(m.View.size()) - 1);
  }
  m.EditBuf.clear();
  m.EditRow = -1;
  FModified = false;
  const bool wasInsert = FState == TDataSetState::dsInsert;
  SetState(TDataSetState::dsBrowse);
  if (wasInsert) NotifyDetails(false);
  else VRIX_NOTIFY(o->RowChanged(*this, m.Cur));
}

void TDataset::Cancel() {
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  RunEvent(BeforeCancel);
  const bool wasInsert = FState == TDataSetState::dsInsert;
  DiscardEdit();
  RunEvent(AfterCancel);
  if (wasInsert) RunEvent(AfterScroll);
}

void TDataset::Post() {
  CheckActive();
  Sync();
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  RunEvent(BeforePost);
  TImpl& m = *FImpl;
  const int row = m.EditRow;
  const bool inserting = FState == TDataSetState::dsInsert;
  if (inserting) WriteInsert();
  else WriteUpdate(row);
  // Written: the buffer takes the values.
  std::copy(m.EditBuf.begin(), m.EditBuf.end(), m.Row(row));
  m.ValuesChanged();
  m.EditBuf.clear();
  m.EditRow = -1;
  FModified = false;
  const int oldPos = m.Cur;
  Place(row, inserting, oldPos);
  FState = TDataSetState::dsBrowse;
  VRIX_NOTIFY(o->StateChanged(*this));
  VRIX_NOTIFY(o->DataSetChanged(*this));
  NotifyDetails(false);
  RunEvent(AfterPost);
}

void TDataset::Place(int row, bool inserting, int oldPos) {
  TImpl& m = *FImpl;
  // Out of the old places.
  if (oldPos >= 0 && oldPos < static_cast<int>(m.View.size()) && m.View[oldPos] == row)
    m.View.erase(m.View.begin() + oldPos);
  else
    m.View.erase(std::remove(m.View.begin(), m.View.end(), row), m.View.end());
  if (!inserting) m.Order.erase(std::remove(m.Order.begin(), m.Order.end(), row), m.Order.end());
  m.SerialPosDirty = true;
  const Qt::CaseSensitivity cs = FConnection->Dialect().CaseInsensitiveText() ? Qt::CaseInsensitive : Qt::CaseSensitive;
  auto less = [&](int a, int b) {
    for (int i : m.OrderIdx) {
      const int c = CompareFieldValues(m.Types[i], m.Row(a)[i], m.Row(b)[i], cs);
      if (c != 0) return c < 0;
    }
    return false;
  };
  const bool visible = PassesLink(row) && PassesFilter(row);
  int pos = -1;
  if (m.OrderIdx.empty()) {
    // No order: the row stays where it was entered.
    m.Order.push_back(row);
    if (visible) {
      pos = std::clamp(oldPos, 0, static_cast<int>(m.View.size()));
      m.View.insert(m.View.begin() + pos, row);
    }
  } else {
    m.Order.insert(std::upper_bound(m.Order.begin(), m.Order.end(), row, less), row);
    if (visible) {
      const auto it = std::upper_bound(m.View.begin(), m.View.end(), row, less);
      pos = static_cast<int>(it - m.View.begin());
      m.View.insert(it, row);
    }
  }
  if (pos >= 0) m.Cur = pos;
  else m.Cur = m.View.empty() ? -1 : std::clamp(oldPos, 0, static_cast<int>(m.View.size()) - 1);
  m.EofFlag = m.BofFlag = m.View.empty();
}

QString TDataset::WhereOriginal(int row, QVariantList& binds) const {
  const TImpl& m = *FImpl;
  const TSqlDialect& d = FConnection->Dialect();
  QStringList parts;
  for (int i : m.CompareIdx)
    parts.append(d.NullSafeEqual(d.QuoteIdent(FActiveFields[i]->FName), d.ToDb(m.Types[i], m.Row(row)[i]), binds));
  return parts.join(QStringLiteral(" AND "));
}

void TDataset::WriteInsert() {
  TImpl& m = *FImpl;
  const TSqlDialect& d = FConnection->Dialect();
  QSqlQuery& q = FConnection->Prepared(m.InsertSql);
  for (int i = 0; i < m.N; ++i) q.bindValue(i, d.ToDb(m.Types[i], m.EditBuf[i]));
  FConnection->Exec(q);
  q.finish();
}

void TDataset::WriteUpdate(int row) {
  TImpl& m = *FImpl;
  const TSqlDialect& d = FConnection->Dialect();
  QStringList sets;
  QVariantList binds;
  for (int i = 0; i < m.N; ++i) {
    if (SameValue(m.EditBuf[i], m.Row(row)[i])) continue;
    sets.append(d.QuoteIdent(FActiveFields[i]->FName) + QStringLiteral(" = ?"));
    binds.append(d.ToDb(m.Types[i], m.EditBuf[i]));
  }
  if (sets.isEmpty()) return;  // nothing changed: nothing to write
  const QString where = WhereOriginal(row, binds);
  const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(d.QuoteIdent(FTableName), sets.join(QStringLiteral(", ")), where);
  if (ExecOneRow(sql, binds) == 0) RowChangedElsewhere(row);
}

int TDataset::ExecOneRow(const QString& sql, const QVariantList& binds) {
  // The WHERE names the row by all its values; in a table without a key, identical rows
  // (or values equal under the server's collation) would all be hit. Such a statement is
  // undone and refused rather than changing rows the user did not mean.
  TTransaction transaction(*FConnection);
  QSqlQuery& q = FConnection->Prepared(sql);
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
  FConnection->Exec(q);
  const int affected = q.numRowsAffected();
  q.finish();
  if (affected > 1)
    throw EDatabaseError(QStringLiteral("Deze regel staat meer dan eens in %1; er is niets gewijzigd.")
                             .arg(FTableName),
                         sql);
  transaction.Commit();
  return affected;
}

void TDataset::RowChangedElsewhere(int row) {
  TImpl& m = *FImpl;
  // The edit is cancelled; the row shows what the database holds now.
  m.EditBuf.clear();
  m.EditRow = -1;
  FModified = false;
  FState = TDataSetState::dsBrowse;
  const int pos = m.Cur;
  bool found = false;
  if (!m.KeyIdx.empty()) {
    const TSqlDialect& d = FConnection->Dialect();
    QVariantList binds;
    QStringList parts;
    for (int i : m.KeyIdx)
      parts.append(d.NullSafeEqual(d.QuoteIdent(FActiveFields[i]->FName), d.ToDb(m.Types[i], m.Row(row)[i]), binds));
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(d.QuoteIdent(FTableName), parts.join(QStringLiteral(" AND ")));
    QSqlQuery& q = FConnection->Prepared(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    FConnection->Exec(q);
    if (q.next() && q.record().count() == m.N) {
      for (int i = 0; i < m.N; ++i) m.Row(row)[i] = d.FromDb(m.Types[i], q.value(i));
      m.ValuesChanged();
      found = true;
    }
    q.finish();
  }
  if (found) {
    Place(row, false, pos);
  } else if (!m.KeyIdx.empty()) {
    m.Order.erase(std::remove(m.Order.begin(), m.Order.end(), row), m.Order.end());
    m.View.erase(std::remove(m.View.begin(), m.View.end(), row), m.View.end());
    m.SerialPosDirty = true;
    m.Cur = m.View.empty() ? -1 : std::clamp(pos, 0, static_cast<int>(m.View.size()) - 1);
  } else {
    Refetch();
  }
  VRIX_NOTIFY(o->StateChanged(*this));
  VRIX_NOTIFY(o->DataSetChanged(*this));
  NotifyDetails(false);
  throw ERecordChanged(RecordChangedMessage);
}

void TDataset::Delete() {
  CheckActive();
  Sync();
  if (FState == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  TImpl& m = *FImpl;
  if (m.View.empty()) throw EVrixError(QStringLiteral("%1 is leeg: er is niets te verwijderen").arg(FName));
  CheckWritable();
  RunEvent(BeforeDelete);
  RunEvent(BeforeScroll);
  if (FState == TDataSetState::dsEdit) {
    m.EditBuf.clear();
    m.EditRow = -1;
    FModified = false;
    SetState(TDataSetState::dsBrowse);
  }
  const int row = m.View[m.Cur];
  QVariantList binds;
  const QString where = WhereOriginal(row, binds);
  const TSqlDialect& d = FConnection->Dialect();
  if (ExecOneRow(QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.QuoteIdent(FTableName), where), binds) == 0)
    RowChangedElsewhere(row);
  const int pos = m.Cur;
  m.Order.erase(std::remove(m.Order.begin(), m.Order.end(), row), m.Order.end());
  m.View.erase(m.View.begin() + pos);
  m.SerialPosDirty = true;
  m.Cur = m.View.empty() ? -1 : std::min(pos, static_cast<int>(m.View.size()) - 1);
  m.EofFlag = m.BofFlag = m.View.empty();
  VRIX_NOTIFY(o->RowRemoved(*this, pos));
  NotifyDetails(false);
  RunEvent(AfterDelete);
  RunEvent(AfterScroll);
}

// ---------------------------------------------------------------------------------------------
// Refresh and filters

void TDataset::Refetch() {
  TImpl& m = *FImpl;
  const TBookmark mark = GetBookmark();
  const int oldPos = m.Cur;
  FetchRows(FMaster ? m.LinkValues : QVariantList(), false);
  ApplyView();
  int pos = -1;
  if (!mark.IsNull()) pos = FindBookmark(mark);
  if (pos < 0 && !m.View.empty()) pos = std::clamp(oldPos, 0, static_cast<int>(m.View.size()) - 1);
  m.Cur = pos;
  m.EofFlag = m.BofFlag = m.View.empty();
}

void TDataset::Refresh() {
  CheckActive();
  Sync();
  CheckBrowseMode();
  RunEvent(BeforeRefresh);
  Refetch();
  VRIX_NOTIFY(o->DataSetChanged(*this));
  NotifyDetails(true);
  RunEvent(AfterRefresh);
}

void TDataset::SetFilter(const QString& text) {
  TFilterExpr expr = TFilterExpr::Parse(text);
  if (Active() && FFiltered) expr.Bind([this](const QString& name) { return FindField(name); });
  FFilterText = text;
  FImpl->Expr = std::move(expr);
  FImpl->ExprBound = Active() && FFiltered;
  if (Active() && FFiltered) FilterChanged();
}

void TDataset::SetFiltered(bool on) {
  if (on == FFiltered) return;
  if (on && Active()) BindFilter();
  FFiltered = on;
  if (Active()) FilterChanged();
}

void TDataset::SetFilterOptions(TFilterOptions options) {
  if (options == FFilterOptions) return;
  FFilterOptions = options;
  if (Active() && FFiltered) FilterChanged();
}

void TDataset::RefilterRows() {
  if (Active() && FFiltered) FilterChanged();
}

void TDataset::FilterChanged() {
  Sync();
  CheckBrowseMode();
  TImpl& m = *FImpl;
  const TBookmark mark = GetBookmark();
  ApplyView(true);
  int pos = mark.IsNull() ? -1 : FindBookmark(mark);
  if (pos < 0) pos = m.View.empty() ? -1 : 0;
  m.Cur = pos;
  m.BofFlag = pos <= 0;
  m.EofFlag = m.View.empty();
  VRIX_NOTIFY(o->DataSetChanged(*this));
  // The current row may be another one at the same position: the details compare their link
  // values themselves and re-select only when these changed.
  NotifyDetails(false);
  RunEvent(AfterScroll);
}
