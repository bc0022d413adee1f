// TDataset: master–detail. A detail re-selects its rows for the master's link values when
// the master's current row changes, deferred while the master's controls are disabled.
#include "tdataset.h"

#include "registerschema.h"
#include "tdatasetimpl.h"
#include "tdberrors.h"
#include "tdbconnection.h"

#include <QSqlQuery>
#include <algorithm>

using vrix_dataset::SameValue;
using vrix_dataset::SplitFields;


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

// The link compares exactly (binary): drawing "101a" never shows or takes the revisions of
// "101A" or "101 ", whatever the server's collation. A link value is never NULL (a master
// row without one has no details), so each field's comparison binds its value a fixed
// number of times, remembered for BindLink.
QString TDataset::LinkWhere(const TSqlDialect& d) const {
  QStringList where;
  FImpl->LinkBinds.clear();
  for (const QString& f : FDetailFields) {
    const TSchemaField* sf = FImpl->Schema ? FImpl->Schema->FindField(f) : nullptr;
    const TFieldType type = sf ? sf->Type : TFieldType::ftString;
    QVariantList binds;
    where.append(d.ExactEqual(d.QuoteIdent(f), type, d.ToDb(type, QStringLiteral("x")), binds));
    FImpl->LinkBinds.push_back(static_cast<int>(binds.size()));
  }
  return where.join(QStringLiteral(" AND "));
}

void TDataset::BindLink(QSqlQuery& query, const QVariantList& link, int& bind) const {
  const TSqlDialect& d = FConnection->Dialect();
  for (int k = 0; k < link.size(); ++k) {
    const TField* mf = FMaster->FindField(FMasterFields.at(k));
    const QVariant value = d.ToDb(mf ? mf->DataType() : TFieldType::ftString, link.at(k));
    const int times = k < static_cast<int>(FImpl->LinkBinds.size()) ? FImpl->LinkBinds[k] : 1;
    for (int t = 0; t < times; ++t) query.bindValue(bind++, value);
  }
}

void TDataset::TakeLinkFields() {
  if (!FMaster) return;
  TImpl& m = *FImpl;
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

bool TDataset::PassesLink(int row) const {
  if (!FMaster) return true;
  const TImpl& m = *FImpl;
  // Exact, as the select: case and trailing blanks count.
  const Qt::CaseSensitivity cs = Qt::CaseSensitive;
  for (size_t k = 0; k < m.DetailIdx.size(); ++k) {
    const int i = m.DetailIdx[k];
    const QVariant& v = m.Row(row)[i];
    const QVariant& want = k < size_t(m.LinkValues.size()) ? m.LinkValues.at(int(k)) : QVariant();
    if (IsNullValue(v) || IsNullValue(want)) return false;
    if (CompareFieldValues(m.Types[i], v, FActiveFields[i]->Convert(want), cs) != 0) return false;
  }
  return true;
}

void TDataset::ForceCloseTree() {
  const auto details = FImpl->Details;
  for (TDataset* d : details) d->ForceCloseTree();
  ForceClose();
}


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
    if (Editing()) {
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
  m.Cur = m.Rows.View.empty() ? -1 : 0;
  m.BofFlag = true;
  m.EofFlag = m.Rows.View.empty();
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

