#include "twindowselection.h"

#include "talerrors.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
int Index(TWindowSelection::TBox which) { return static_cast<int>(which); }
}  // namespace

TWindowSelection::TWindowSelection(QObject* parent) : QObject(parent) {}

void TWindowSelection::Attach(TBox which, QComboBox* box) {
  if (!box) throw EProgramError(QStringLiteral("No selection box"));
  if (FBoxes[Index(which)]) throw EProgramError(QStringLiteral("Selection box attached twice: ") + box->objectName());
  FBoxes[Index(which)] = box;
  // The line edit's own signal: a text the program puts there quietly (signals of the box
  // blocked) is a change of the selection too.
  const auto changed = [this, which] { Q_EMIT Changed(which); };
  if (QLineEdit* edit = box->lineEdit()) connect(edit, &QLineEdit::textChanged, this, changed);
  else connect(box, &QComboBox::currentTextChanged, this, changed);
}

QComboBox* TWindowSelection::Box(TBox which) const { return FBoxes[Index(which)]; }

QString TWindowSelection::Text(TBox which) const {
  const QComboBox* box = Box(which);
  return box ? box->currentText() : QString();
}

QString TWindowSelection::ProjectText() const { return Text(TBox::Project); }
QString TWindowSelection::AuthorText() const { return Text(TBox::Author); }
QString TWindowSelection::PhaseText() const { return Text(TBox::Phase); }
