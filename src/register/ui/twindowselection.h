#pragma once
// The selection of the main window: the project chooser, the author box and the phase box.
// The features that make the boxes attach them; every other feature reads the selection here
// and hears of its changes through Changed, whatever the order the features were made in.
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;

class TWindowSelection : public QObject {
  Q_OBJECT
public:
  enum class TBox { Project, Author, Phase };

  explicit TWindowSelection(QObject* parent = nullptr);

  // Attaches the box the selection reads for `which`; attaching a second box for the same
  // place is a programming error (EProgramError).
  void Attach(TBox which, QComboBox* box);
  // The box of `which`, or null while none is attached.
  QComboBox* Box(TBox which) const;

  // The texts of the boxes; empty while a box is not attached.
  QString ProjectText() const;
  QString AuthorText() const;
  QString PhaseText() const;

Q_SIGNALS:
  // The text of one of the boxes changed, by the user or by the program (also quietly, with
  // the box's own signals blocked).
  void Changed(TWindowSelection::TBox which);

private:
  QString Text(TBox which) const;
  QPointer<QComboBox> FBoxes[3];
};
