// TDataset: editing — Edit, Insert, Post, Cancel, Delete — with the row writer doing the SQL.
#include "tdataset.h"

#include "tdatasetimpl.h"
#include "tdberrors.h"
#include "tdbconnection.h"
#include "tdberrortext.h"
#include "registerschema.h"
#include "ttransaction.h"
#include "userinteraction.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString RecordChangedMessage = QStringLiteral(
    "Deze regel is intussen door een andere gebruiker gewijzigd of verwijderd. "
    "Uw wijziging is niet opgeslagen; de opgeslagen gegevens worden nu getoond.");

}  // namespace

// ---------------------------------------------------------------------------------------------
// Refusals

void TDataset::CheckTextSizes() const {
  const TImpl& m = *FImpl;
  for (const TField* f : FActiveFields) {
    if (f->DataType() != TFieldType::ftString) continue;
    const QVariant& v = m.EditBuf[f->Index()];
    if (IsNullValue(v)) continue;
    // A long text is limited only where the register declares the field long; a width the
    // database reports is not reliable across drivers (the server then refuses, strictly).
    const bool declaredLong = f->Size() == 0 && m.Schema && m.Schema->FindField(f->FieldName());
    if (f->Size() == 0 && !declaredLong) continue;
    const QString message = TextTooLongMessage(f->FieldName(), f->Size(), v.toString());
    if (!message.isEmpty()) throw EDatabaseError(message);
  }
}

void TDataset::RaiseWriteError(const EDatabaseError& error, const QVariant* values, bool deleting) const {
  // Already the user's words: a write that was undone because it hit several rows.
  if (dynamic_cast<const EAmbiguousRow*>(&error)) throw;
  LogLine(FName + QStringLiteral(": ") + error.ServerText() +
          (error.Sql().isEmpty() ? QString() : QStringLiteral(" [") + error.Sql() + u']'));
  const QString text = DbErrorText(ClassifyDbError(error), RegisterRowText(FTableName, FieldNames(), values), deleting);
  if (dynamic_cast<const EConnectionLost*>(&error))
    throw EConnectionLost(text, error.Sql(), error.NativeCode(), error.ServerText());
  throw EDatabaseError(text, error.Sql(), error.NativeCode(), error.ServerText());
}

// ---------------------------------------------------------------------------------------------
// Editing

void TDataset::CheckBrowseMode() {
  if (!Editing()) return;
  if (FModified) Post();
  else Cancel();
}

void TDataset::CheckWritable() const {
  if (ReadOnly()) throw EVrixError(QStringLiteral("%1 kan niet worden gewijzigd").arg(FName));
}

void TDataset::Edit() {
  CheckActive();
  Sync();
  if (Editing()) return;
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
  if (!Editing()) return;
  RunEvent(BeforeCancel);
  const bool wasInsert = FState == TDataSetState::dsInsert;
  DiscardEdit();
  RunEvent(AfterCancel);
  if (wasInsert) RunEvent(AfterScroll);
}

void TDataset::Post() {
  CheckActive();
  Sync();
  if (!Editing()) return;
  RunEvent(BeforePost);
  TImpl& m = *FImpl;
  const int row = m.EditRow;
  const bool inserting = FState == TDataSetState::dsInsert;
  // A text longer than its field is refused here on every backend: a server without strict
  // mode would cut it short and report success.
  CheckTextSizes();
  bool written = true;
  try {
    if (inserting) m.Writer.Insert(m.EditBuf.data());
    else written = m.Writer.Update(m.Row(row), m.EditBuf.data());
  } catch (const EDatabaseError& e) {
    RaiseWriteError(e, m.EditBuf.data(), false);
  }
  if (!written) RowChangedElsewhere(row);
  // An edit that changed no value leaves the row where it is: placing it again would make
  // every look-up by bookmark index the rows anew (a walk that posts every row unchanged
  // would cost O(rows^2)).
  const bool unchanged =
      !inserting && std::equal(m.EditBuf.begin(), m.EditBuf.end(), m.Row(row),
                               [](const QVariant& a, const QVariant& b) { return vrix_dataset::SameValue(a, b); });
  // Written: the buffer takes the values.
  std::copy(m.EditBuf.begin(), m.EditBuf.end(), m.Row(row));
  if (!unchanged) m.Rows.ValuesChanged(row);
  m.EditBuf.clear();
  m.EditRow = -1;
  FModified = false;
  const int oldPos = m.Cur;
  if (unchanged && oldPos >= 0 && oldPos < m.ViewCount() && m.Rows.View[oldPos] == row)
    m.EofFlag = m.BofFlag = false;
  else
    Place(row, inserting, oldPos);
  FState = TDataSetState::dsBrowse;
  VRIX_NOTIFY(o->StateChanged(*this));
  VRIX_NOTIFY(o->DataSetChanged(*this));
  NotifyDetails(false);
  RunEvent(AfterPost);
}

void TDataset::Place(int row, bool inserting, int oldPos) {
  TImpl& m = *FImpl;
  // The order of the select: by character code where the database has one.
  const Qt::CaseSensitivity cs = FConnection->Dialect().BinaryTextOrder() ? Qt::CaseSensitive : Qt::CaseInsensitive;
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

int TDataset::StoredCopies() const {
  CheckActive();
  Sync();
  TImpl& m = *FImpl;
  if (m.Cur < 0 || m.Cur >= m.ViewCount() || FState == TDataSetState::dsInsert) return 0;
  return m.Writer.CountStored(m.Row(m.Rows.View[m.Cur]));
}

void TDataset::SetDeleteOneCopy(bool on) { FImpl->DeleteOneCopy = on; }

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
  // A transaction that BeforeDelete starts and leaves running (the deletes of the rows that
  // go with this one) ends with this delete: committed with it, or rolled back when it is
  // refused, when a later step throws, or when BeforeDelete itself throws.
  const bool outer = FConnection->InTransaction();
  std::optional<TTransaction> together;
  const auto rolledBack = [&] {
    if (!together) return;
    together.reset();
    NotifyDetails(true);  // details show what the database holds again
  };
  m.DeleteOneCopy = false;
  try {
    RunEvent(BeforeDelete);
  } catch (...) {
    m.DeleteOneCopy = false;
    if (!outer && FConnection->InTransaction()) {
      together.emplace(*FConnection, TTransaction::TAdopt{});
      rolledBack();
    }
    throw;
  }
  if (!outer) together.emplace(*FConnection, TTransaction::TAdopt{});
  if (together && !FConnection->InTransaction()) together.reset();
  const int row = m.Rows.View[m.Cur];
  const bool oneCopy = std::exchange(m.DeleteOneCopy, false);
  bool deleted = false;
  try {
    RunEvent(BeforeScroll);
    if (FState == TDataSetState::dsEdit) {
      m.EditBuf.clear();
      m.EditRow = -1;
      FModified = false;
      SetState(TDataSetState::dsBrowse);
    }
    try {
      deleted = oneCopy ? m.Writer.DeleteOne(m.Row(row)) : m.Writer.Delete(m.Row(row));
      if (deleted && together) together->Commit();
    } catch (const EDatabaseError& e) {
      RaiseWriteError(e, m.Row(row), true);
    }
  } catch (...) {
    rolledBack();
    throw;
  }
  if (!deleted) {
    rolledBack();
    RowChangedElsewhere(row);
  }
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

