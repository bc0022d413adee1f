#pragma once
// The main window as the drawing and revision rules see it (TRulesView): the grids, the
// record panel and editor, the caption, the found-files pane and the preview, all reached
// through the window's host interface.
#include "trulesview.h"

#include <QTimer>

class TMainWindowHost;
class TRecordEditorRunner;

class TMainRulesView : public TRulesView {
public:
  TMainRulesView(TMainWindowHost& host, TRecordEditorRunner& editor);

  void ClearTekSelectionAndFocus() override;
  void SetTekGridColumn(const QString& fieldName) override;
  void FocusWijzGrid(const QString& fieldName) override;
  bool WijzGridFocused() const override;
  QList<TBookmark> SelectedTekRows() const override;
  void ShowInRecordEditor(TRulesGrid grid, const QString& caption, const QString& options,
                          int hiddenFields) override;
  bool RunRecordEditor(TRulesGrid grid, const QString& caption, const QString& options) override;
  void Showrecord() override;
  void FitTekGrid() override;
  void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) override;
  void ShowFoundPdf(const QString& preferred) override;
  void ShowDrawingFilesLater(std::function<void()> show) override;
  std::optional<TWijzInput> ExecuteFormWijz(const QString& caption) override;
  // Names the current project, drawing and revision in the window caption.
  void UpdateCaption();

private:
  TMainWindowHost& FHost;
  TRecordEditorRunner& FEditor;
  // The drawing's files wait for the events of a walk to end (ShowDrawingFilesLater).
  QTimer FDrawingFiles;
  std::function<void()> FShowDrawingFiles;
};
