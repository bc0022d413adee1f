#pragma once
// The import panel of the main window: the match mode box (ComboBoxExFollow) with the panel
// caption (PanelZoekTek), the import list (ListViewDrop), the drawing-number selection
// (EditSelTnr, BtnSelTnr) and the panel's buttons. It only holds the controls; the import
// feature connects them to the import logic, and the buttons that run its commands
// (BtnMatchDrawing, BtnVRIXimport, Button9, BtnDropImportTek) take their captions and hints
// from its command table.
#include <QTableView>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TImportList;

// The import list's view: a table over the import list that shares its selection model,
// several rows selected at once, check boxes, sorting on a header click, and dragging the
// selected items (with the private type) onto the grids. It takes no drops itself, so files
// dropped on it reach the window, which adds them.
class TImportListView : public QTableView {
  Q_OBJECT
public:
  explicit TImportListView(QWidget* parent = nullptr);
  // Shows `list` and makes its selection model the view's.
  void SetList(TImportList* list);
  // Lets go of the list before it goes (the view never owns it).
  void ReleaseList();

Q_SIGNALS:
  // A click with the left button anywhere in the list, also on empty space.
  void ListClicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  // A drag of items starts only after the mouse moved 16 pixels with the button held.
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void HeaderClicked(int section);
  static constexpr int DragStartDistance = 16;
  TImportList* FList = nullptr;
  QPoint FPressPos;
  int FSortColumn = -1;
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};

class TImportPane : public QWidget {
  Q_OBJECT
public:
  explicit TImportPane(QWidget* parent = nullptr);

  QLabel* PanelZoekTek = nullptr;
  QComboBox* ComboBoxExFollow = nullptr;
  TImportListView* ListViewDrop = nullptr;
  QLineEdit* EditSelTnr = nullptr;
  QPushButton* BtnSelTnr = nullptr;
  QToolButton* BtnListboxFilesPrevious = nullptr;
  QToolButton* BtnListboxFilesNext = nullptr;
  QPushButton* Button9 = nullptr;
  QPushButton* BtnMatchDrawing = nullptr;
  QPushButton* BtnVRIXimport = nullptr;
  QPushButton* BtnDropImportTek = nullptr;
};
