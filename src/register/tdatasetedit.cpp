// TDataset: editing — Edit, Insert, Post, Cancel, Delete — with the row writer doing the SQL.
#include "tdataset.h"

#include "tdatasetimpl.h"
#include "tdberrors.h"
#include "tdbconnection.h"

#include <algorithm>

namespace {

const QString RecordChangedMessage = QStringLiteral(
    "Deze regel is intussen door een andere gebruiker gewijzigd of verwijderd. "
    "Uw wijziging is niet opgeslagen; de opgeslagen gegevens worden nu getoond.");

}  // namespace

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
  if (FImpl->Rows.View.empty()) {
    Insert();
    return;
  }
  CheckWritable();
  RunEvent(BeforeEdit);
  TImpl& m = *FImpl;
  m.EditRow = m.Rows.View[m.Cur];
  m.EditBuf.assign(m.Row(m.EditRow), m.Row(m.EditRow) + m.Rows.Width());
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
  const int pos = append || m.Cur < 0 ? m.ViewCount() : m.Cur;
  const int row = m.Rows.NewRow();
  m.EditRow = row;
  m.EditBuf.assign(m.Rows.Width(), QVariant());
  // Views hear of the new row before and after it enters the visible rows; it shows the
  // (empty) values being entered.
  {
    const TImpl::TAnnouncing announcing(m.Announcing);
    VRIX_NOTIFY(o->RowAboutToBeInserted(*this, pos));
    m.Rows.View.insert(m.Rows.View.begin() + pos, row);
    m.Rows.ViewChanged();
    m.Cur = pos;
    m.EofFlag = m.BofFlag = false;
    FState = TDataSetState::dsInsert;
    VRIX_NOTIFY(o->RowInserted(*this, pos));
  }
  try {
    // A new detail row belongs to the master's current row.
    TakeLinkFields();
    RunEvent(OnNewRecord);
  } catch (...) {
    FState = TDataSetState::dsBrowse;
    const TImpl::TAnnouncing announcing(m.Announcing);
    VRIX_NOTIFY(o->RowAboutToBeRemoved(*this, pos));
    m.Rows.View.erase(m.Rows.View.begin() + pos);
    m.Rows.ViewChanged();
    m.Cur = old;
    m.EditRow = -1;
    m.EditBuf.clear();
    FModified = false;
    VRIX_NOTIFY(o->RowRemoved(*this, pos));
    throw;
  }
  FModified = false;
  FState = TDataSetState::dsBrowse;
  SetState(TDataSetState::dsInsert);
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
  if (FState != TDataSetState::dsInsert) {
    m.EditBuf.clear();
    m.EditRow = -1;
    FModified = false;
    SetState(TDataSetState::dsBrowse);
    VRIX_NOTIFY(o->RowChanged(*this, m.Cur));
    return;
  }
  const int pos = m.Cur;
  const bool shown = pos >= 0 && pos < m.ViewCount() && m.Rows.View[pos] == m.EditRow;
  {
    const TImpl::TAnnouncing announcing(m.Announcing);
    if (shown) VRIX_NOTIFY(o->RowAboutToBeRemoved(*this, pos));
    if (shown) {
      m.Rows.View.erase(m.Rows.View.begin() + pos);
      m.Rows.ViewChanged();
    }
    // Browse state before the views hear of it: the row now at `pos` shows its own values.
    m.Cur = m.Rows.View.empty() ? -1 : std::min(pos, m.ViewCount() - 1);
    m.EditBuf.clear();
    m.EditRow = -1;
    FModified = false;
    FState = TDataSetState::dsBrowse;
    if (shown) VRIX_NOTIFY(o->RowRemoved(*this, pos));
  }
  VRIX_NOTIFY(o->StateChanged(*this));
  NotifyDetails(false);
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
  if (inserting) m.Writer.Insert(m.EditBuf.data());
  else if (!m.Writer.Update(m.Row(row), m.EditBuf.data())) RowChangedElsewhere(row);
  // Written: the buffer takes the values.
  std::copy(m.EditBuf.begin(), m.EditBuf.end(), m.Row(row));
  m.Rows.ValuesChanged(row);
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
  const Qt::CaseSensitivity cs = FConnection->Dialect().CaseInsensitiveText() ? Qt::CaseInsensitive : Qt::CaseSensitive;
  const bool visible = PassesLink(row) && PassesFilter(row);
  const int pos = m.Rows.Place(row, inserting, oldPos, visible, m.OrderIdx, m.Types, cs);
  if (pos >= 0) m.Cur = pos;
  else m.Cur = m.Rows.View.empty() ? -1 : std::clamp(oldPos, 0, m.ViewCount() - 1);
  m.EofFlag = m.BofFlag = m.Rows.View.empty();
}

void TDataset::RowChangedElsewhere(int row) {
  TImpl& m = *FImpl;
  // The edit is cancelled; the row shows what the database holds now.
  m.EditBuf.clear();
  m.EditRow = -1;
  FModified = false;
  FState = TDataSetState::dsBrowse;
  const int pos = m.Cur;
  const bool found = m.Writer.ReadStored(m.Row(row), m.Row(row));
  if (found) m.Rows.ValuesChanged(row);
  if (found) {
    Place(row, false, pos);
  } else if (m.Writer.HasKey()) {
    m.Rows.Forget(row);
    m.Cur = m.Rows.View.empty() ? -1 : std::clamp(pos, 0, m.ViewCount() - 1);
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
  if (m.Rows.View.empty()) throw EVrixError(QStringLiteral("%1 is leeg: er is niets te verwijderen").arg(FName));
  CheckWritable();
  RunEvent(BeforeDelete);
  RunEvent(BeforeScroll);
  if (FState == TDataSetState::dsEdit) {
    m.EditBuf.clear();
    m.EditRow = -1;
    FModified = false;
    SetState(TDataSetState::dsBrowse);
  }
  const int row = m.Rows.View[m.Cur];
  if (!m.Writer.Delete(m.Row(row))) RowChangedElsewhere(row);
  const int pos = m.Cur;
  {
    const TImpl::TAnnouncing announcing(m.Announcing);
    VRIX_NOTIFY(o->RowAboutToBeRemoved(*this, pos));
    m.Rows.Order.erase(std::remove(m.Rows.Order.begin(), m.Rows.Order.end(), row), m.Rows.Order.end());
    m.Rows.View.erase(m.Rows.View.begin() + pos);
    m.Rows.ViewChanged();
    m.Cur = m.Rows.View.empty() ? -1 : std::min(pos, m.ViewCount() - 1);
    m.EofFlag = m.BofFlag = m.Rows.View.empty();
    VRIX_NOTIFY(o->RowRemoved(*this, pos));
  }
  NotifyDetails(false);
  RunEvent(AfterDelete);
  RunEvent(AfterScroll);
}

