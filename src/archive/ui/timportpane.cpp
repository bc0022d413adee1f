/*
 * Builds the import panel from top to bottom: the match-mode box with its match button, the
 * caption label, the import list view, the Tnr edit field with its button, and a row of buttons
 * for walking through the list and importing. TImportListView shows a TImportList and uses the
 * list's own selection model. It sorts through the list when a header is clicked, emits
 * ListClicked on a left-button release, and ignores short moves with the left button held. Buttons
 * that a command drives get no text here; their captions come from the commands they are bound to.
 */
#include "timportpane.h"

#include "tcommandtable.h"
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

// Returns the same pointer, so a widget can be created and named in one expression.
template <typename T>
T* Named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// A button of the panel that is not a command's.
template <typename T>
T* PlainButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
  T* b = Named(new T(parent), name);
  b->setText(caption);
  // An empty hint sets no hint at all.
  if (!hint.isEmpty()) SetHint(b, hint);
  return b;
}

}  // namespace

TImportListView::TImportListView(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("ListViewDrop"));
  SetHint(this, QStringLiteral("Drop in hier te importeren documenten"));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The list only drags its rows out as copies; it takes no drops itself, so files dropped on it
  // are left to the window.
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  setAcceptDrops(false);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSectionsClickable(true);
  // The indicator stays hidden until the first header click sets a column.
  horizontalHeader()->setSortIndicatorShown(false);
  // The list sorts itself on a header click (the view's own sorting would sort at once, by a
  // column nobody chose).
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TImportListView::HeaderClicked);
}

void TImportListView::SetList(TImportList* list) {
  QItemSelectionModel* own = selectionModel();
  FList = list;
  setModel(list);
  // setModel makes a new selection model; it is deleted later when it is not the one the view had
  // before, because the list's own model replaces it.
  if (QItemSelectionModel* made = selectionModel(); made && made != own) made->deleteLater();
  setSelectionModel(&list->Selection());
  // Set after the model is in place, so the column exists.
  setColumnWidth(TImportList::ColumnFiles, 170);
}

void TImportListView::ReleaseList() {
  // With FList cleared, a header click does nothing.
  FList = nullptr;
  setModel(nullptr);
}

void TImportListView::mousePressEvent(QMouseEvent* event) {
  // Kept as the start point for the drag distance in mouseMoveEvent.
  FPressPos = event->position().toPoint();
  QTableView::mousePressEvent(event);
}

void TImportListView::mouseMoveEvent(QMouseEvent* event) {
  // Distance is measured as a Manhattan length: a move 2 right and 3 down measures 5. Shorter
  // moves than DragStartDistance never reach the table, so they neither start a drag nor drag the
  // selection.
  if ((event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - FPressPos).manhattanLength() < DragStartDistance)
    return;
  QTableView::mouseMoveEvent(event);
}

void TImportListView::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  // Emitted after the base class has handled the release, so the selection already includes the
  // click.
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
  ComboBoxExFollow->setPlaceholderText(QStringLiteral("Find Match"));
  // Index -1 shows the placeholder and means that no match mode is chosen.
  ComboBoxExFollow->setCurrentIndex(-1);
  top->addWidget(ComboBoxExFollow, 1);
  BtnMatchDrawing = Named(new QPushButton(this), QStringLiteral("BtnMatchDrawing"));
  top->addWidget(BtnMatchDrawing);
  box->addLayout(top);

  PanelZoekTek = Named(new QLabel(TImportActions::MatchModeCaption(mmOff), this), QStringLiteral("PanelZoekTek"));
  PanelZoekTek->setTextFormat(Qt::PlainText);  // it shows file names
  PanelZoekTek->setFrameShape(QFrame::StyledPanel);
  // Word wrap keeps long captions inside the panel width.
  PanelZoekTek->setWordWrap(true);
  box->addWidget(PanelZoekTek);

  ListViewDrop = new TImportListView(this);
  // The stretch factor gives the list all the spare height.
  box->addWidget(ListViewDrop, 1);

  // The drawing-number part of the selected file's name.
  auto* sel = new QHBoxLayout();
  EditSelTnr = Named(new QLineEdit(this), QStringLiteral("EditSelTnr"));
  SetHint(EditSelTnr, QStringLiteral("Selecteer het Tnr-deel van de bestandnaam"));
  EditSelTnr->setPlaceholderText(QStringLiteral("<selecteer Tnr uit bestandsnaam>"));
  sel->addWidget(EditSelTnr, 1);
  BtnSelTnr = PlainButton<QPushButton>(this, QStringLiteral("BtnSelTnr"), QStringLiteral("<Tnr>"), QString());
  BtnSelTnr->setMinimumWidth(60);
  sel->addWidget(BtnSelTnr);
  box->addLayout(sel);

  // Walking through the list and turning files into drawings.
  auto* buttons = new QHBoxLayout();
  BtnVRIXimport = Named(new QPushButton(this), QStringLiteral("BtnVRIXimport"));
  buttons->addWidget(BtnVRIXimport);
  BtnListboxFilesPrevious =
      PlainButton<QToolButton>(this, QStringLiteral("BtnListboxFilesPrevious"), QStringLiteral("<"), QStringLiteral("Vorige"));
  buttons->addWidget(BtnListboxFilesPrevious);
  BtnListboxFilesNext =
      PlainButton<QToolButton>(this, QStringLiteral("BtnListboxFilesNext"), QStringLiteral(">"), QStringLiteral("Volgende"));
  buttons->addWidget(BtnListboxFilesNext);
  Button9 = Named(new QPushButton(this), QStringLiteral("Button9"));
  buttons->addWidget(Button9);
  BtnDropImportTek = Named(new QPushButton(this), QStringLiteral("BtnDropImportTek"));
  buttons->addWidget(BtnDropImportTek);
  // The trailing stretch keeps the buttons packed to the left.
  buttons->addStretch(1);
  box->addLayout(buttons);
}
