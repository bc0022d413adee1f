/*
 * Looks up environment variables by name, ignoring case, and expands a fixed set of %Name%
 * references in setting texts. Each known name has a function that builds its value only when
 * needed. EnvironmentVariablesExpand tries the names in list order, so a reference inside a value
 * is expanded only when its name comes later in the list. Any "%" left at the end brings up a
 * plain message with the text.
 */
#include "talenv.h"

#include "taltext.h"
#include "tallocations.h"
#include "userinteraction.h"

#include <QProcessEnvironment>

#include <functional>

QString GetEnvVar(const QString& name) {
  if (name.isEmpty()) return QString();
  const QByteArray exact = name.toLocal8Bit();
  // An exact match is taken even when its value is the empty text.
  if (qEnvironmentVariableIsSet(exact.constData())) return qEnvironmentVariable(exact.constData());
  // No exact match: take the first variable whose name equals `name` ignoring case, in sorted
  // order so that the answer does not depend on the order of the environment block.
  QStringList keys = QProcessEnvironment::systemEnvironment().keys();
  keys.sort();
  for (const QString& key : keys)
    if (key.compare(name, Qt::CaseInsensitive) == 0)
      return qEnvironmentVariable(key.toLocal8Bit().constData());
  return QString();
}

namespace {
struct TKnownVariable {
  const char16_t* Name;
  std::function<QString()> Value;
};

QString LastComponent(const QString& path) {
  QString p = path;
  while (p.endsWith(u'\\') || p.endsWith(u'/')) p.chop(1);
  // Both separators count; with neither, cut is -1 and the whole text is returned.
  const int cut = std::max(p.lastIndexOf(u'\\'), p.lastIndexOf(u'/'));
  return p.mid(cut + 1);
}

QString Plain(const char* name) { return GetEnvVar(QString::fromLatin1(name)); }

// The thirteen names in the order of replacement.
const std::vector<TKnownVariable>& KnownVariables() {
  static const std::vector<TKnownVariable> vars = {
      {u"Publisher", [] { return QString::fromUtf16(PublisherName); }},
      {u"ApplicationFirstName", [] { return FileBaseName(ProgramFilePath()); }},
      {u"ProgramData", [] { return Plain("ProgramData"); }},
      {u"username", [] { return Plain("username"); }},
      {u"userprofile", [] { return Plain("userprofile"); }},
      {u"userprofileName", [] { return LastComponent(Plain("userprofile")); }},
      {u"homepath", [] { return Plain("homepath"); }},
      {u"homedrive", [] { return Plain("homedrive"); }},
      {u"AppDataQX", [] { return Plain("AppData") + QStringLiteral("\\Quillane"); }},
      {u"AppData", [] { return Plain("AppData"); }},
      {u"LocalAppDataQX", [] { return Plain("LocalAppData") + QStringLiteral("\\Quillane"); }},
      {u"localAppDAta", [] { return Plain("LocalAppData"); }},
      {u"VRIXdrive",
       [] {
         const QString drive = Plain("VRIXDrive");
         // GetEnvVar matches ignoring case, so VRIXDRIVE also counts; when it is unset or empty
         // the drive is "K:".
         return drive.isEmpty() ? QStringLiteral("K:") : drive;
       }},
  };
  return vars;
}
}  // namespace

void EnvironmentVariablesExpand(QString& text) {
  if (!text.contains(u'%')) return;
  for (const TKnownVariable& var : KnownVariables()) {
    const QString reference = u'%' + QString::fromUtf16(var.Name) + u'%';
    if (!text.contains(reference, Qt::CaseInsensitive)) continue;
    // The value is built only when its reference occurs in the text, so lookups that are not
    // needed are skipped.
    const QString value = var.Value();
    // Two passes: a value that holds its own reference is expanded one level further.
    for (int pass = 0; pass < 2; ++pass)
      if (text.contains(reference, Qt::CaseInsensitive))
        text.replace(reference, value, Qt::CaseInsensitive);
  }
  // Any "%" that remains, also a literal one, is reported as an unknown variable.
  if (text.contains(u'%'))
    ShowPlainMessage(QStringLiteral("Variable unknown in EnvironmentVariablesExpand\r\n") + text);
}

QString ExpandedEnvironmentVariables(const QString& text) {
  QString copy = text;
  EnvironmentVariablesExpand(copy);
  return copy;
}
