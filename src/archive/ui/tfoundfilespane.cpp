/*
 * Shows the last search's paths in a list whose height is set each time from the number of
 * entries, and selects entries by exact path. ShowFiles refills the list, records whether
 * publication or history files are shown, and emits FilesShown. The selection helpers read and set
 * the selection only through the entry texts.
 */
#include "tfoundfilespane.h"

#include "tcommandtable.h"

#include <QFileInfo>

#include <algorithm>

TFoundFilesPane::TFoundFilesPane(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("ListBoxOpen"));
  SetHint(this, QStringLiteral("De gevonden wijzigingen"));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideMiddle);
  // Starts at the 10-pixel height that an empty history result also gets.
  setFixedHeight(10);
}

int TFoundFilesPane::EntryHeight() const { return fontMetrics().height() + 4; }

void TFoundFilesPane::ShowFiles(const QStringList& files, TFoundFilesSource source, int room) {
  QStringList sorted = files;
  // The stable sort keeps names that differ only in case in the order they came.
  std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  const int entry = EntryHeight();
  clear();
  for (const QString& f : std::as_const(sorted)) {
    auto* item = new QListWidgetItem(f, this);
    // Each entry is as wide as its text plus 8 pixels.
    item->setSizeHint(QSize(fontMetrics().horizontalAdvance(f) + 8, entry));
    item->setToolTip(f);
  }
  // With an entry height of 20, three files give 3*20+10 = 70; an empty publication result gives
  // 30 and an empty history result 10.
  int height = static_cast<int>(sorted.size()) * entry + 10;
  if (sorted.isEmpty()) height = source == TFoundFilesSource::Publication ? entry + 10 : 10;
  // A long list must not push the grids out of the window.
  if (room > entry + 10) height = qMin(height, room);
  setFixedHeight(height);
  FSource = source;
  Q_EMIT FilesShown();
}

void TFoundFilesPane::SelectOnlyFile(const QString& path) {
  clearSelection();
  if (path.isEmpty()) return;
  for (int i = 0; i < count(); ++i) {
    QListWidgetItem* it = item(i);
    if (it->text() != path) continue;
    it->setSelected(true);
    // Select mode makes it current without dropping the selection just made.
    setCurrentItem(it, QItemSelectionModel::Select);
    scrollToItem(it);
    return;
  }
}

QStringList TFoundFilesPane::SelectedFiles() const {
  QStringList out;
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) out.append(item(i)->text());
  return out;
}

QString TFoundFilesPane::SelectPdf(const QString& preferred) {
  QString pdf;
  // The preferred path must match an entry exactly, case included.
  if (!preferred.isEmpty() && !findItems(preferred, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
    pdf = preferred;
  // Walks from the end, so the last PDF wins; the suffix is lowercased, so "A.PDF" counts too.
  for (int i = count() - 1; i >= 0 && pdf.isEmpty(); --i)
    if (QFileInfo(item(i)->text()).suffix().toLower() == QStringLiteral("pdf")) pdf = item(i)->text();
  // An empty result clears the selection.
  SelectOnlyFile(pdf);
  return pdf;
}

QString TFoundFilesPane::SelectedFile() const {
  QListWidgetItem* current = currentItem();
  // The current item counts only while it is selected; otherwise the first of the selected items
  // is used.
  if (current && current->isSelected()) return current->text();
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? QString() : selected.constFirst()->text();
}
