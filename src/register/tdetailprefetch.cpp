#include "tdetailprefetch.h"

#include "tdatasetimpl.h"
#include "tdbconnection.h"
#include "tsqldialect.h"
#include "variantaccess.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <exception>

namespace {

// Separates the link values in a key; a NULL value gets a mark no text has.
constexpr QChar Separator(0x1f);
const QString NullMark = QStringLiteral("\x1e");

QString TextOf(const QVariant& v) {
  if (const QString* text = TextIn(v)) return *text;
  return v.toString();
}

void AppendKeyPart(QString& key, const QVariant& v) {
  if (!key.isEmpty()) key += Separator;
  if (IsNullValue(v)) key += NullMark;
  else if (const QString* text = TextIn(v)) key += *text;
  else key += v.toString();
}

// Whether a walk over `master` in its row order meets the rows of each value of master field
// `piece` together: its order names `piece` first after any `leading` (one value for the
// whole walk).
bool OrderedByPiece(const std::vector<int>& order, int leading, int piece) {
  if (piece < 0) return false;
  for (int field : order) {
    if (field == leading) continue;
    return field == piece;
  }
  return false;
}

}  // namespace

bool TDetailPrefetch::Accepts(TDataset& detail) {
  TDataset::TImpl& m = *detail.FImpl;
  TDataset* master = detail.FMaster;
  if (!detail.Active() || detail.State() != TDataSetState::dsBrowse || !master || !master->Active() || detail.FTableName.isEmpty() || m.Prefetch ||
      detail.FDetailFields.isEmpty() || m.DetailIdx.size() != static_cast<size_t>(detail.FDetailFields.size()))
    return false;
  for (int i : m.DetailIdx)
    if (i < 0 || m.Types[i] != TFieldType::ftString) return false;  // exact keys only for texts
  FLinkIdx = m.DetailIdx;
  FColumns = static_cast<int>(m.Types.size());
  return true;
}

void TDetailPrefetch::Start(TDataset& detail) {
  FDetail = &detail;
  FServing = true;
  detail.FImpl->Prefetch = this;
  detail.AddObserver(this);
}

TDetailPrefetch::TDetailPrefetch(TDataset& detail) {
  if (!Accepts(detail)) return;
  TDataset* master = detail.FMaster;
  const TField* leadingField = master->FindField(detail.FMasterFields.first());
  if (!leadingField || leadingField->IsNull()) return;
  FLeading = leadingField->Value().toString();
  FLeadingDb = detail.FConnection->Dialect().ToDb(leadingField->DataType(), leadingField->Value());
  // Pieces only when a piece holds several link groups (a third link field) and the walk
  // meets each piece's rows together.
  if (FLinkIdx.size() >= 3) {
    const int leading = master->FieldIndex(detail.FMasterFields.at(0));
    const int piece = master->FieldIndex(detail.FMasterFields.at(1));
    FPieces = OrderedByPiece(master->FImpl->OrderIdx, leading, piece);
  }
  Start(detail);
}

TDetailPrefetch::TDetailPrefetch(TDataset& detail, const QList<TBookmark>& masterRows) {
  if (!Accepts(detail)) return;
  const TDataset& master = *detail.FMaster;
  std::vector<int> fields;
  for (const QString& name : detail.FMasterFields) {
    const int i = master.FieldIndex(name);
    if (i < 0) return;
    fields.push_back(i);
  }
  for (const TBookmark& b : masterRows) {
    const int pos = master.FindBookmark(b);
    if (pos < 0) continue;
    QVariantList link;
    bool anyNull = false;
    for (int i : fields) {
      link.append(master.ValueAt(pos, i));
      anyNull = anyNull || IsNullValue(link.back());
    }
    if (anyNull) continue;  // such a row has no detail rows; nothing is asked for it
    const QString key = LinkKey(link);
    if (FChosenIndex.contains(key)) continue;
    FChosenIndex.insert(key, static_cast<int>(FChosenLinks.size()));
    FChosenLinks.push_back(link);
  }
  FChosen = true;
  Start(detail);
}

TDetailPrefetch::~TDetailPrefetch() {
  if (!FDetail) return;
  FDetail->FImpl->Prefetch = nullptr;
  FDetail->RemoveObserver(this);
}

QString TDetailPrefetch::GroupKey(const QVariant* row) const {
  QString key;
  for (int i : FLinkIdx) AppendKeyPart(key, row[i]);
  return key;
}

QString TDetailPrefetch::LinkKey(const QVariantList& link) {
  QString key;
  for (const QVariant& v : link) AppendKeyPart(key, v);
  return key;
}

QVariant* TDetailPrefetch::NewRow() {
  if (FRows % BlockRows == 0) FBlocks.push_back(std::make_unique<QVariant[]>(static_cast<size_t>(BlockRows) * FColumns));
  return FBlocks.back().get() + static_cast<size_t>(FRows++ % BlockRows) * FColumns;
}

void TDetailPrefetch::Drop() {
  FBlocks.clear();
  FRows = 0;
  FGroups.clear();
  FNext.clear();
  FHolding = false;
}

bool TDetailPrefetch::Take(QSqlQuery& q) {
  const TSqlDialect& d = FDetail->FConnection->Dialect();
  ++FQueries;
  if (q.record().count() != FColumns) return false;
  const TFieldType* types = FDetail->FImpl->Types.data();
  // Texts seen per column, to share equal ones; a column with many different texts (an
  // identifier) stops looking once it has seen MaxShared of them.
  constexpr int MaxShared = 1024;
  std::vector<QHash<QString, QVariant>> seen(static_cast<size_t>(FColumns));
  std::vector<bool> sharing(static_cast<size_t>(FColumns), true);
  const QVariant* previous = nullptr;
  while (q.next()) {
    QVariant* row = NewRow();
    for (int i = 0; i < FColumns; ++i) {
      QVariant v = d.TakeFromDb(types[i], q.value(i));
      if (const QString* text = TextIn(v); text && !text->isEmpty()) {
        const QString* before = previous ? TextIn(previous[i]) : nullptr;
        if (before && *before == *text) {
          row[i] = previous[i];  // as in the row before: the same string
          continue;
        }
        if (sharing[i]) {
          QHash<QString, QVariant>& column = seen[static_cast<size_t>(i)];
          const auto it = column.constFind(*text);
          if (it != column.constEnd()) {
            row[i] = *it;
            continue;
          }
          if (column.size() < MaxShared) {
            column.insert(*text, v);
          } else {
            sharing[i] = false;
            column = QHash<QString, QVariant>();
          }
        }
      }
      row[i] = std::move(v);
    }
    previous = row;
  }
  q.finish();
  FRowsRead += FRows;
  FGroups.reserve(FRows);
  FNext.assign(static_cast<size_t>(FRows), -1);
  for (int r = 0; r < FRows; ++r) {
    TChain& chain = FGroups[GroupKey(HeldRow(r))];
    if (chain.First < 0) chain.First = r;
    else FNext[static_cast<size_t>(chain.Last)] = r;
    chain.Last = r;
  }
  FHolding = true;
  return true;
}

bool TDetailPrefetch::Read(const QString* piece) {
  TDataset& detail = *FDetail;
  const TSqlDialect& d = detail.FConnection->Dialect();
  // The detail's own select with only the leading link field (and the piece's), in the same
  // order. A plain comparison may take in more rows than the exact link (another case, under
  // a server's collation); grouping by the exact values leaves those aside.
  QString sql = QStringLiteral("SELECT * FROM ") + d.QuoteIdent(detail.FTableName) + QStringLiteral(" WHERE ") +
                d.QuoteIdent(detail.FDetailFields.at(0)) + QStringLiteral(" = ?");
  if (piece) sql += QStringLiteral(" AND ") + d.QuoteIdent(detail.FDetailFields.at(1)) + QStringLiteral(" = ?");
  sql += vrix_dataset::OrderByClause(d, detail.FImpl->Schema, detail.FIndexFieldNames, detail.FKeyFields);
  QVariantList binds{FLeadingDb};
  if (piece) binds.append(d.ToDb(TFieldType::ftString, *piece));
  if (!Run(sql, binds)) return false;
  if (piece) FPiece = *piece;
  return true;
}

bool TDetailPrefetch::Run(const QString& sql, const QVariantList& binds) {
  TDbConnection& c = *FDetail->FConnection;
  Drop();
  try {
    QSqlQuery q(c.Database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return false;
    for (qsizetype i = 0; i < binds.size(); ++i) q.bindValue(static_cast<int>(i), binds.at(i));
    c.ExecRead(q);
    if (Take(q)) return true;
  } catch (const std::exception&) {
  }
  Drop();
  return false;
}

bool TDetailPrefetch::ReadBatch(int batch) {
  TDataset& detail = *FDetail;
  const TSqlDialect& d = detail.FConnection->Dialect();
  const size_t first = static_cast<size_t>(batch) * BatchRows;
  const size_t end = std::min(FChosenLinks.size(), first + BatchRows);
  // One condition per master row, every link field equal: each is answered by the detail's
  // key index.
  QString term = QStringLiteral("(");
  for (int k = 0; k < detail.FDetailFields.size(); ++k) {
    if (k) term += QStringLiteral(" AND ");
    term += d.QuoteIdent(detail.FDetailFields.at(k)) + QStringLiteral(" = ?");
  }
  term += u')';
  QString sql = QStringLiteral("SELECT * FROM ") + d.QuoteIdent(detail.FTableName) + QStringLiteral(" WHERE ");
  for (size_t r = first; r < end; ++r) {
    if (r > first) sql += QStringLiteral(" OR ");
    sql += term;
  }
  sql += vrix_dataset::OrderByClause(d, detail.FImpl->Schema, detail.FIndexFieldNames, detail.FKeyFields);
  QVariantList binds;
  for (size_t r = first; r < end; ++r)
    for (int k = 0; k < detail.FMasterFields.size(); ++k) {
      const TField* mf = detail.FMaster->FindField(detail.FMasterFields.at(k));
      binds.append(d.ToDb(mf ? mf->DataType() : TFieldType::ftString, FChosenLinks[r].at(k)));
    }
  FHeldBatch = -1;
  if (!Run(sql, binds)) return false;
  FHeldBatch = batch;
  return true;
}

bool TDetailPrefetch::Serve(const QVariantList& link, TRowStore& rows) {
  if (!Serving() || link.size() != static_cast<int>(FLinkIdx.size())) return false;
  if (FChosen) {
    // Only the chosen master rows are served.
    const QString key = LinkKey(link);
    if (!FChanged.isEmpty() && FChanged.contains(key)) return false;
    const auto chosen = FChosenIndex.constFind(key);
    if (chosen == FChosenIndex.constEnd()) return false;
    const int batch = *chosen / BatchRows;
    if (batch != FHeldBatch && !ReadBatch(batch)) {
      Stop();
      return false;
    }
    ServeGroup(key, rows);
    return true;
  }
  // Rows for another leading value (another project) are not among those read.
  if (IsNullValue(link.first()) || link.first().toString() != FLeading) return false;
  const QString key = LinkKey(link);
  if (!FChanged.isEmpty() && FChanged.contains(key)) return false;
  if (FPieces) {
    const QString piece = TextOf(link.at(1));
    if (!FHolding || piece != FPiece) {
      if (FPiecesRead.contains(piece)) {
        // The walk came back to a piece it left: not in the pieces' order after all.
        FPieces = false;
        if (!Read(nullptr)) {
          Stop();
          return false;
        }
      } else {
        FPiecesRead.insert(piece);
        if (!Read(&piece)) {
          Stop();
          return false;
        }
      }
    }
  } else if (!FHolding && !Read(nullptr)) {
    Stop();
    return false;
  }
  ServeGroup(key, rows);
  return true;
}

void TDetailPrefetch::ServeGroup(const QString& key, TRowStore& rows) {
  FServed.clear();
  const auto it = FGroups.constFind(key);
  if (it != FGroups.constEnd())
    for (int r = it->First; r >= 0; r = FNext[static_cast<size_t>(r)]) FServed.push_back(HeldRow(r));
  rows.FillFromRows(FServed);
}

void TDetailPrefetch::Stop() {
  FServing = false;
  FHeldBatch = -1;
  Drop();
}

void TDetailPrefetch::MarkShownChanged(bool storedRowsToo) {
  if (!FServing || !FDetail) return;
  const TDataset::TImpl& m = *FDetail->FImpl;
  if (m.LinkValid && !m.LinkValues.isEmpty()) FChanged.insert(LinkKey(m.LinkValues));
  if (!storedRowsToo) return;
  // A posted row may have taken other link values: its new group is changed as well.
  for (int r = 0; r < m.Rows.StoredCount(); ++r) FChanged.insert(GroupKey(m.Rows.Row(r)));
}

void TDetailPrefetch::DataSetChanged(TDataset& dataSet) {
  if (!dataSet.Active()) Stop();
  // A post that moved a row resets the views instead of announcing the row.
  else if (FEditing) MarkShownChanged(true);
}

void TDetailPrefetch::RowChanged(TDataset&, int) { MarkShownChanged(true); }
void TDetailPrefetch::RowAboutToBeInserted(TDataset&, int) { MarkShownChanged(false); }
void TDetailPrefetch::RowAboutToBeRemoved(TDataset&, int) { MarkShownChanged(true); }

void TDetailPrefetch::StateChanged(TDataset& dataSet) {
  const bool editing = dataSet.Editing();
  // On entering an edit, and again when it ends (the posted row's values are now stored).
  if (editing || FEditing) MarkShownChanged(FEditing);
  FEditing = editing;
}

void TDetailPrefetch::DataSetDestroyed(TDataset&) {
  Stop();
  FDetail = nullptr;
}
