#pragma once
// The splash and about window: a picture between a top band and a bottom band. As splash it
// has no border and no OK button, and its bottom band tells what is loading.
#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // Makes the window the start-up splash and shows and paints it at once. The bottom band
  // shows "<program path> (ver.<version>-<database driver>)".
  void MakeSplash(const QString& programPath, const QString& version, const QString& driverName);
  // The bottom band after the data module is created: "<path> - (<version>) -  ".
  void loadinfo(const QString& programPath, const QString& version);
  // The about box: with border and OK button.
  void MakeAbout();

  QString BottomText() const;
  QLabel* BottomBand() const { return FBottom; }
  QPushButton* OKButton() const { return FOk; }

private:
  QLabel* FPicture = nullptr;
  QLabel* FTop = nullptr;
  QLabel* FBottom = nullptr;
  QPushButton* FOk = nullptr;
};

// The splash picture's background, w × h pixels: a diagonal blue gradient under faint white
// grid lines every 16 pixels.
QImage SplashBackground(int w, int h);
