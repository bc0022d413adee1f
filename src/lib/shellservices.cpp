/*
 * Keeps one process-wide pointer to the installed shell services and hands out a fallback object
 * while none is set. Installing returns the old pointer, so a caller can put it back.
 */
#include "shellservices.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Used until the platform layer installs its services: it starts nothing.
class TNoShellServices : public TShellServices {
public:
  QString OpenCommand(const QString&) override { return QString(); }
  bool OpenDocument(const QString&) override { return false; }
  bool OpenFolder(const QString&) override { return false; }
  // Answers with no association, a code of 32 or less, so callers see a failure.
  int RunHidden(const QString&, const QStringList&, const QString&) override { return ShellNoAssociation; }
  QString ProgramsMenuDir() override { return QString(); }
  QString LoggedOnUserName() override {
    for (const char* name : {"USER", "LOGNAME", "USERNAME", "username"}) {
      const QString v = qEnvironmentVariable(name);
      if (!v.isEmpty()) return v;
    }
    // Without any of the four variables, the name is the last component of the home folder.
    return QFileInfo(QDir::homePath()).fileName();
  }
};

TShellServices* GServices = nullptr;
}  // namespace

TShellServices* SetShellServices(TShellServices* services) {
  TShellServices* previous = GServices;
  GServices = services;
  return previous;
}

TShellServices& ShellServices() {
  static TNoShellServices fallback;
  return GServices ? *GServices : fallback;
}
