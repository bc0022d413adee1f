#include "timportpane.h"

#include "importcommands.h"
#include "tactiontable.h"
#include "timportactions.h"
#include "timportlist.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename T>
T* Named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// A button of the panel with its caption and hint from the command table.
template <typename T>
T* CommandButton(QWidget* parent, const QString& name) {
  const TImportCommand& c = ImportCommand(name);
  T* b = Named(new T(parent), c.Name);
  b->setText(c.Caption);
  if (!c.Hint.isEmpty()) SetHint(b, c.Hint);
  return b;
}

}  // namespace

TImportListView::TImportListView(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("ListViewDrop"));
  SetHint(this, ListViewDropHint);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  setAcceptDrops(false);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSortIndicatorShown(false);
  // The list sorts itself on a header click (the view's own sorting would sort at once, by a
  // column nobody chose).
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TImportListView::HeaderClicked);
}

void TImportListView::SetList(TImportList* list) {
  QItemSelectionModel* own = selectionModel();
  FList = list;
  setModel(list);
  if (QItemSelectionModel* made = selectionModel(); made && made != own) made->deleteLater();
  setSelectionModel(&list->Selection());
  setColumnWidth(TImportList::ColumnFiles, 170);
}

void TImportListView::ReleaseList() {
  FList = nullptr;
  setModel(nullptr);
}

void TImportListView::mousePressEvent(QMouseEvent* event) {
  FPressPos = event->position().toPoint();
  QTableView::mousePressEvent(event);
}

void TImportListView::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - FPressPos).manhattanLength() < DragStartDistance)
    return;
  QTableView::mouseMoveEvent(event);
}

void TImportListView::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) Q_EMIT ListClicked();
}

void TImportListView::HeaderClicked(int section) {
  TImportList* list = FList;
  if (!list) return;
  // A second click on the same column reverses the order.
  FSortOrder = (section == FSortColumn && FSortOrder == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
  FSortColumn = section;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(section, FSortOrder);
  list->sort(section, FSortOrder);
}

TImportPane::TImportPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PanelImport"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);

  // The match mode and the panel caption above the list.
  auto* top = new QHBoxLayout();
  ComboBoxExFollow = Named(new QComboBox(this), QStringLiteral("ComboBoxExFollow"));
  ComboBoxExFollow->addItems(TImportActions::MatchModeEntries());
  ComboBoxExFollow->setPlaceholderText(ComboBoxExFollowText);
  ComboBoxExFollow->setCurrentIndex(-1);
  top->addWidget(ComboBoxExFollow, 1);
  BtnMatchDrawing = Named(new QPushButton(BtnMatchDrawingCaption, this), QStringLiteral("BtnMatchDrawing"));
  SetHint(BtnMatchDrawing, ImportCommand(QStringLiteral("ActionMatchDrawing")).Hint);
  top->addWidget(BtnMatchDrawing);
  box->addLayout(top);

  PanelZoekTek = Named(new QLabel(TImportActions::MatchModeCaption(mmOff), this), QStringLiteral("PanelZoekTek"));
  PanelZoekTek->setTextFormat(Qt::PlainText);  // it shows file names
  PanelZoekTek->setFrameShape(QFrame::StyledPanel);
  PanelZoekTek->setWordWrap(true);
  box->addWidget(PanelZoekTek);

  ListViewDrop = new TImportListView(this);
  box->addWidget(ListViewDrop, 1);

  // The drawing-number part of the selected file's name.
  auto* sel = new QHBoxLayout();
  EditSelTnr = Named(new QLineEdit(this), QStringLiteral("EditSelTnr"));
  SetHint(EditSelTnr, EditSelTnrHint);
  EditSelTnr->setPlaceholderText(EditSelTnrPlaceholder);
  sel->addWidget(EditSelTnr, 1);
  BtnSelTnr = CommandButton<QPushButton>(this, QStringLiteral("BtnSelTnr"));
  BtnSelTnr->setMinimumWidth(60);
  sel->addWidget(BtnSelTnr);
  box->addLayout(sel);

  // Walking through the list and turning files into drawings.
  auto* buttons = new QHBoxLayout();
  BtnVRIXimport = Named(new QPushButton(ImportCommand(QStringLiteral("ActionVRIXimport")).Caption, this),
                        QStringLiteral("BtnVRIXimport"));
  SetHint(BtnVRIXimport, ImportCommand(QStringLiteral("ActionVRIXimport")).Hint);
  buttons->addWidget(BtnVRIXimport);
  BtnListboxFilesPrevious = CommandButton<QToolButton>(this, QStringLiteral("BtnListboxFilesPrevious"));
  buttons->addWidget(BtnListboxFilesPrevious);
  BtnListboxFilesNext = CommandButton<QToolButton>(this, QStringLiteral("BtnListboxFilesNext"));
  buttons->addWidget(BtnListboxFilesNext);
  Button9 = CommandButton<QPushButton>(this, QStringLiteral("Button9"));
  buttons->addWidget(Button9);
  BtnDropImportTek = Named(new QPushButton(ImportCommand(QStringLiteral("ActionDropImportTek")).Caption, this),
                           QStringLiteral("BtnDropImportTek"));
  SetHint(BtnDropImportTek, ImportCommand(QStringLiteral("ActionDropImportTek")).Hint);
  buttons->addWidget(BtnDropImportTek);
  buttons->addStretch(1);
  box->addLayout(buttons);
}
