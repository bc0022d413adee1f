#include "tdetailprefetch.h"

#include "tdatasetimpl.h"
#include "tdbconnection.h"
#include "tsqldialect.h"
#include "variantaccess.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <exception>

namespace {

// Separates the link values in a key; a NULL value gets a mark no text has.
constexpr QChar Separator(0x1f);
const QString NullMark = QStringLiteral("\x1e");

void AppendKeyPart(QString& key, const QVariant& v) {
  if (!key.isEmpty()) key += Separator;
  if (IsNullValue(v)) key += NullMark;
  else if (const QString* text = TextIn(v)) key += *text;
  else key += v.toString();
}

}  // namespace

TDetailPrefetch::TDetailPrefetch(TDataset& detail) {
  TDataset::TImpl& m = *detail.FImpl;
  TDataset* master = detail.FMaster;
  if (!detail.Active() || detail.State() != TDataSetState::dsBrowse || !master || !master->Active() || detail.FTableName.isEmpty() || m.Prefetch ||
      detail.FDetailFields.isEmpty() || m.DetailIdx.size() != static_cast<size_t>(detail.FDetailFields.size()))
    return;
  for (int i : m.DetailIdx)
    if (i < 0 || m.Types[i] != TFieldType::ftString) return;  // exact keys only for texts
  const TField* leadingField = master->FindField(detail.FMasterFields.first());
  if (!leadingField || leadingField->IsNull()) return;
  FLeading = leadingField->Value().toString();
  FLinkIdx = m.DetailIdx;

  // The detail's own select with only the leading link field, in the same order.
  TDbConnection& c = *detail.FConnection;
  const TSqlDialect& d = c.Dialect();
  QString sql = QStringLiteral("SELECT * FROM ") + d.QuoteIdent(detail.FTableName) + QStringLiteral(" WHERE ") +
                d.QuoteIdent(detail.FDetailFields.first()) + QStringLiteral(" = ?");
  sql += vrix_dataset::OrderByClause(d, m.Schema, detail.FIndexFieldNames, detail.FKeyFields);
  // A prefetch that cannot be read leaves the walk asking per row, as without one.
  try {
    QSqlQuery q(c.Database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return;
    q.bindValue(0, d.ToDb(leadingField->DataType(), leadingField->Value()));
    c.ExecRead(q);
    if (q.record().count() != static_cast<int>(m.Types.size())) return;
    FColumns = q.record().count();
    const TFieldType* types = m.Types.data();
    while (q.next())
      for (int i = 0; i < FColumns; ++i) FValues.push_back(d.TakeFromDb(types[i], q.value(i)));
    q.finish();
  } catch (const std::exception&) {
    FValues.clear();
    FColumns = 0;
    return;
  }
  const int rows = RowsRead();
  FGroups.reserve(rows);
  for (int r = 0; r < rows; ++r) FGroups[GroupKey(&FValues[static_cast<size_t>(r) * FColumns])].push_back(r);

  FDetail = &detail;
  FServing = true;
  m.Prefetch = this;
  detail.AddObserver(this);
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

bool TDetailPrefetch::Serve(const QVariantList& link, TRowStore& rows) {
  if (!Serving() || link.size() != static_cast<int>(FLinkIdx.size())) return false;
  // Rows for another leading value (another project) are not among those read.
  if (IsNullValue(link.first()) || link.first().toString() != FLeading) return false;
  const auto it = FGroups.constFind(LinkKey(link));
  static const std::vector<int> none;
  rows.FillFrom(FValues, it == FGroups.constEnd() ? none : *it);
  return true;
}

void TDetailPrefetch::Stop() {
  FServing = false;
  FGroups.clear();
  std::vector<QVariant>().swap(FValues);
}

void TDetailPrefetch::DataSetChanged(TDataset& dataSet) {
  if (!dataSet.Active()) Stop();
}

void TDetailPrefetch::RowChanged(TDataset&, int) { Stop(); }
void TDetailPrefetch::RowAboutToBeInserted(TDataset&, int) { Stop(); }
void TDetailPrefetch::RowAboutToBeRemoved(TDataset&, int) { Stop(); }

void TDetailPrefetch::StateChanged(TDataset& dataSet) {
  if (dataSet.State() == TDataSetState::dsEdit || dataSet.State() == TDataSetState::dsInsert) Stop();
}

void TDetailPrefetch::DataSetDestroyed(TDataset&) {
  Stop();
  FDetail = nullptr;
}
