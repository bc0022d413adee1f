/*
 * Keeps the user's import folder in the user record: InitVrixPort may seed it at start-up, and
 * GetVrixPort checks it on each call and asks for a folder when it is missing.
 */
#include "vrixport.h"

#include "localpath.h"
#include "talenv.h"
#include "tvrixuser.h"
#include "userinteraction.h"

#include <QFileInfo>
#include <optional>

namespace {
bool FolderExists(const QString& settingPath) {
  return !settingPath.isEmpty() && QFileInfo(LocalPath(settingPath)).isDir();
}
}  // namespace

void InitVrixPort() {
  const QString proposal = GetEnvVar(QStringLiteral("HomeDrive")) + GetEnvVar(QStringLiteral("Homepath")) +
                           QStringLiteral("\\Documents") + QStringLiteral("\\Vrixport");
  if (FolderExists(proposal)) ThisUser().MyVrixPort = proposal;
}

QString GetVrixPort() {
  TVrixUser& u = ThisUser();
  const QString current = ExpandedEnvironmentVariables(u.MyVrixPort);
  if (FolderExists(current)) return current;

  const QString start = LocalPath(ExpandedEnvironmentVariables(QStringLiteral("%userprofile%\\Documents")));
  // Without an interaction object no dialog is possible, and the documents folder is returned as
  // on cancel; an empty choice also counts as cancel.
  const std::optional<QString> chosen =
      UserInteraction() ? UserInteraction()->PickFolder(QStringLiteral("Kies de importmap"), start)
                        : std::nullopt;
  if (!chosen || chosen->isEmpty()) return start;
  u.MyVrixPort = *chosen;
  return *chosen;
}
