/*
 * Stands in for the main window in tests. The constructor parents the three rule grids, the
 * location grid and label, record panel, memo, selection, found-files pane, preview and named
 * menus to one window, stacking most of them in a vertical layout. Features then add commands,
 * widgets and menus through the host. Destruction notifies each feature first, then drops the
 * features, the record editor and lastly the window.
 */
#include "fakewindowhost.h"

#include "datamodkadrfd.h"
#include "talerrors.h"
#include "tdbgrid.h"
#include "tfoundfilespane.h"
#include "tpreviewpane.h"
#include "trecordeditorrunner.h"
#include "trecordpanel.h"
#include "twindowselection.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The menus and pop-ups of the main window a feature may put its actions into.
const char* const WindowMenus[] = {"MenuBestand",   "MenuBewerken",  "MenuOpties",   "MenuBeeld",
                                   "MenuPubliceren", "MenuHistorie",  "MenuOnderhoud", "MenuExpert",
                                   "MenuHelp",      "PopupMenuTek",  "PopupMenuWijz", "PopupMenuListBoxOpen"};

// Sets the Qt object name and returns the same pointer, so a widget is created, named and stored
// in one expression. AddMenu uses that name as the menu's key.
template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace

TFakeWindowHost::TFakeWindowHost(TDataModKADRFD& dm) : FDm(dm), FWindow(std::make_unique<QWidget>()) {
  FWindow->setObjectName(QStringLiteral("FakeWindowHost"));
  FLayout = new QVBoxLayout(FWindow.get());
  // This order must match gridNames and the TRulesGrid values, because Grid indexes FGrids by the
  // enum's integer.
  TDataset* tables[3] = {&dm.TablePrnr, &dm.TableTek, &dm.TableWijz};
  const char* gridNames[3] = {"DBGridPrnr", "DBGridTek", "DBGridWijz"};
  for (int g = 0; g < 3; ++g) {
    FGrids[g] = Named(new TDBGrid(FWindow.get()), gridNames[g]);
    FGrids[g]->SetDataSet(tables[g]);
    FLayout->addWidget(FGrids[g]);
  }
  FGridLoc = Named(new TDBGrid(FWindow.get()), "DBGridLoc");
  FGridLoc->SetColumns({QStringLiteral("ONDERDEEL")});
  FGridLoc->SetDataSet(&dm.TableLoc);
  FLayout->addWidget(FGridLoc);
  FPanelLoc = Named(new QLabel(QStringLiteral("Locatie"), FWindow.get()), "PanelLoc");
  FLayout->addWidget(FPanelLoc);
  FRecordPanel = new TRecordPanel(FWindow.get());
  FLayout->addWidget(FRecordPanel);
  FMemo = Named(new QPlainTextEdit(FWindow.get()), "Memo1");
  FLayout->addWidget(FMemo);
  // The selection is parented to the window but not placed in the layout.
  FSelection = new TWindowSelection(FWindow.get());
  FFoundFiles = new TFoundFilesPane(FWindow.get());
  FLayout->addWidget(FFoundFiles);
  FPreview = new TPreviewPane(FWindow.get());
  FLayout->addWidget(FPreview);
  for (const char* name : WindowMenus) AddMenu(Named(new QMenu(FWindow.get()), name));
}

TFakeWindowHost::~TFakeWindowHost() {
  for (const auto& f : FFeatures) f->WindowDestroying();
  FFeatures.clear();  // before the widgets they refer to
  // The editor is dropped before the window it was built alongside.
  FEditor.reset();
  FWindow.reset();
}

TDBGrid* TFakeWindowHost::Grid(TRulesGrid grid) { return FGrids[static_cast<int>(grid)]; }

// Created on the first call and kept until destruction.
TRecordEditorRunner* TFakeWindowHost::RecordEditor() {
  if (!FEditor) FEditor = std::make_unique<TRecordEditorRunner>(*this);
  return FEditor.get();
}

void TFakeWindowHost::ShowFoundFiles(const QStringList& files, TFoundFilesSource source) {
  FFoundFiles->ShowFiles(files, source, 200);
}

QString TFakeWindowHost::SelectedFoundFile() const { return FFoundFiles->SelectedFile(); }

// The pane picks the file, given preferred; the preview shows whatever it returns.
void TFakeWindowHost::ShowFoundPdf(const QString& preferred) { FPreview->ShowFile(FFoundFiles->SelectPdf(preferred)); }

QMenu* TFakeWindowHost::Menu(const QString& name) {
  QMenu* menu = FMenus.value(name);
  // An unknown name throws EProgramError instead of returning null.
  if (!menu) throw EProgramError(QStringLiteral("No menu ") + name);
  return menu;
}

void TFakeWindowHost::AddMenu(QMenu* menu) {
  const QString name = menu ? menu->objectName() : QString();
  // A null menu, an unnamed menu or an already taken name throws, so each name maps to exactly one
  // menu.
  if (name.isEmpty() || FMenus.contains(name)) throw EProgramError(QStringLiteral("Menu not added: ") + name);
  FMenus.insert(name, menu);
}

TCommandActions TFakeWindowHost::AddCommands(const TCommandTable& table, const QObject* context) {
  // The lambda looks menus up by name whenever MakeCommands asks, so menus added later are found
  // too.
  return MakeCommands(FWindow.get(), table, [this](const QString& name) { return FMenus.value(name); }, FMade, context);
}

void TFakeWindowHost::PlaceWidget(TLayoutPlace place, QWidget* widget) {
  // Reparenting makes the window own the widget. FPlaced keeps it listed under its place.
  widget->setParent(FWindow.get());
  FLayout->addWidget(widget);
  FPlaced[place].append(widget);
}
