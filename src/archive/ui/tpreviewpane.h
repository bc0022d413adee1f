#pragma once
// The preview page of the left pane: the embedded PDF viewer ("AcroPDF0") showing one file,
// or, without a viewer, the caption "Acrobat Reader is niet geinstalleerd".
#include <QString>
#include <QWidget>

class QLabel;
class QObject;

class TPreviewPane : public QWidget {
  Q_OBJECT
public:
  explicit TPreviewPane(QWidget* parent = nullptr);
  ~TPreviewPane() override;

  // Makes the viewer; false (and the caption) when this build has none.
  bool CreateViewer();
  bool HasViewer() const { return FViewer != nullptr; }
  // Shows `path`, or nothing for an empty path.
  void ShowFile(const QString& path);
  QString File() const { return FFile; }
  // Hides and frees the viewer (closing the window); false when freeing it failed.
  bool FreeViewer();

private:
  QLabel* FCaption = nullptr;
  QWidget* FViewer = nullptr;
  QObject* FDocument = nullptr;
  QString FFile;
};
