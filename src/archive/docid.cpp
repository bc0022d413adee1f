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
  // One pair of braces around the text, or none at all.
  QStringView text(docid);
  if (text.startsWith(u'{') || text.endsWith(u'}')) {
    if (text.size() < 2 || !text.startsWith(u'{') || !text.endsWith(u'}')) return false;
    text = text.mid(1, text.size() - 2);
  }
  // 8-4-4-4-12 hexadecimal digits. Identifiers written by other tools may use lower case;
  // they name the same files on the share, which ignores case.
  if (text.size() != 36) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    if (dash ? c != u'-' : !hex) return false;
  }
  return true;
}
