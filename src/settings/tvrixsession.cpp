#include "tvrixsession.h"

#include "tallocations.h"

namespace {
// The folder of the program file with its trailing separator, as the file name was given.
QString ProgramFolder() {
  const QString program = ProgramFilePath();
  const qsizetype sep = qMax(program.lastIndexOf(u'/'), program.lastIndexOf(u'\\'));
  return sep < 0 ? QString() : program.left(sep + 1);
}
}  // namespace

void TVrixSession::Reset() {
  *this = TVrixSession();
  PDFcommand = ProgramFolder() + QStringLiteral("pdftk");
  PDFParamRotateLeft = QStringLiteral("\"%1\" cat 1-endleft output \"%2\"");
  PDFParamRotateBottom = QStringLiteral("\"%1\" cat 1-enddown output \"%2\"");
  PDFParamRotateRight = QStringLiteral("\"%1\" cat 1-endright output \"%2\"");
}

TVrixSession& ThisSession() {
  static TVrixSession session = [] {
    TVrixSession s;
    s.Reset();
    return s;
  }();
  return session;
}
