#pragma once
// The archive locations of a project (tekloc.locatie): what a location opens, and the form in
// which a folder picked on this workstation is stored. A location opens only as a web address
// (http or https) or as an existing folder or file; any other text is refused, so a location
// never reaches a command line as raw text. A folder is stored in the settings form the
// Windows workstations read ("K:\publ\4001\"), mapped back from the local folder of its drive.
#include <QString>
#include <optional>

enum class TLocationKind { Refused, Web, Folder, File };

struct TLocationTarget {
  TLocationKind Kind = TLocationKind::Refused;
  QString Target;  // the URL (Web) or the local path (Folder, File)
};

TLocationTarget ResolveLocation(const QString& locatie);

// The settings form of local folder `localPath`: "K:\..." with a trailing "\" when the folder
// lies under the folder a drive letter maps to (the deepest such drive); nothing when it lies
// under none.
std::optional<QString> SettingFolderOf(const QString& localPath);
