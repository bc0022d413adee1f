#pragma once
// A main window for one feature under test, without the start sequence: a plain window with
// the shared places a feature may use (the grids over the data module's tables, the
// locations, the record panel, the text buffer, the selection, the found files, the preview,
// the named menus and the layout places). Status lines are recorded; widgets a feature places
// are kept per place. Features are added with Add and destroyed before the window.
#include "tarchivewindowhost.h"

#include <QMap>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QVBoxLayout;
class TFoundFilesPane;
class TPreviewPane;
class TRecordEditorRunner;

class TFakeWindowHost : public TArchiveWindowHost {
public:
  // The grids show `dm`'s tables; `dm` outlives the host.
  explicit TFakeWindowHost(TDataModKADRFD& dm);
  ~TFakeWindowHost() override;
  TFakeWindowHost(const TFakeWindowHost&) = delete;
  TFakeWindowHost& operator=(const TFakeWindowHost&) = delete;

  // Adds a feature made on this host; returns it.
  template <typename T>
  T& Add(std::unique_ptr<T> feature) {
    T& added = *feature;
    FFeatures.push_back(std::move(feature));
    return added;
  }

  // What the features put on the status line, in order.
  QStringList StatusTexts;
  // The widgets placed in each place, in order.
  QList<QWidget*> Placed(TLayoutPlace place) const { return FPlaced.value(place); }

  // TMainWindowHost.
  QWidget* HostWindow() override { return FWindow.get(); }
  TDataModKADRFD& Register() override { return FDm; }
  TDBGrid* Grid(TRulesGrid grid) override;
  TRecordPanel* RecordPanel() override { return FRecordPanel; }
  void SetStatusText(const QString& text) override { StatusTexts.append(text); }
  TRecordEditorRunner* RecordEditor() override;
  TDBGrid* LocationsGrid() override { return FGridLoc; }
  QLabel* LocationPanel() override { return FPanelLoc; }
  void ShowNavigationPage(TNavigationPage page) override { FPage = page; }
  QPlainTextEdit* TextBuffer() override { return FMemo; }
  TWindowSelection& Selection() override { return *FSelection; }
  void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) override;
  QString SelectedFoundFile() const override;
  void ShowFoundPdf(const QString& preferred) override;
  QMenu* Menu(const QString& name) override;
  void AddMenu(QMenu* menu) override;
  TCommandActions AddCommands(const TCommandTable& table, const QObject* context) override;
  void PlaceWidget(TLayoutPlace place, QWidget* widget) override;
  // TArchiveWindowHost.
  TFoundFilesPane* FoundFilesPane() override { return FFoundFiles; }
  TPreviewPane* PreviewPane() override { return FPreview; }

  // The page ShowNavigationPage brought to the front last.
  TNavigationPage Page() const { return FPage; }

private:
  TDataModKADRFD& FDm;
  std::unique_ptr<QWidget> FWindow;
  QVBoxLayout* FLayout = nullptr;
  TDBGrid* FGrids[3] = {};
  TDBGrid* FGridLoc = nullptr;
  QLabel* FPanelLoc = nullptr;
  TRecordPanel* FRecordPanel = nullptr;
  QPlainTextEdit* FMemo = nullptr;
  TWindowSelection* FSelection = nullptr;
  TFoundFilesPane* FFoundFiles = nullptr;
  TPreviewPane* FPreview = nullptr;
  QMap<QString, QMenu*> FMenus;
  TMadeCommands FMade;
  QMap<TLayoutPlace, QList<QWidget*>> FPlaced;
  TNavigationPage FPage = TNavigationPage::Projects;
  std::unique_ptr<TRecordEditorRunner> FEditor;
  std::vector<std::unique_ptr<TWindowFeature>> FFeatures;
};
