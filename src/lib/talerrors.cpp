/*
 * Gives EVrixError's own message, else what() in local encoding.
 */
#include "talerrors.h"

QString ErrorText(const std::exception& e) {
  if (const auto* vrix = dynamic_cast<const EVrixError*>(&e)) return vrix->Message();
  return QString::fromLocal8Bit(e.what());
}
