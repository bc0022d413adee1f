#include "docid.h"

namespace {
std::function<QUuid()>& GuidSource() {
  static std::function<QUuid()> source;
  return source;
}
}  // namespace

void SetGuidSource(std::function<QUuid()> source) { GuidSource() = std::move(source); }

QString StripBraces(const QString& text) {
  QString result = text;
  result.remove(u'{');
  result.remove(u'}');
  return result;
}

QString AddBraces(const QString& text) {
  if (text.isEmpty()) return text;
  QString result = text;
  if (!result.contains(u'{')) result.prepend(u'{');
  if (!result.contains(u'}')) result.append(u'}');
  return result;
}

QString NewGuidText() {
  const QUuid guid = GuidSource() ? GuidSource()() : QUuid::createUuid();
  if (guid.isNull()) return QStringLiteral("FOUT");
  return guid.toString(QUuid::WithBraces).toUpper();
}

QString NewBareGuidText() { return StripBraces(NewGuidText()); }

bool IsValidDocId(const QString& docid) {
  return !docid.isEmpty() && StripBraces(docid).size() == 36;
}
