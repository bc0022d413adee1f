#pragma once
// Expansion of the %Name% references in settings formulas ("%VRIXDRIVE%\Apps\...").
// Exactly thirteen names are known; they are replaced in a fixed order, ignoring case, two
// passes per name. A "%" left afterwards (an unknown name, a reference brought in by a value
// of an earlier name, a literal percent sign) is reported with a message and left standing.
#include <QString>

// Expands `text` in place.
void EnvironmentVariablesExpand(QString& text);
// An expanded copy of `text`.
QString ExpandedEnvironmentVariables(const QString& text);

// The value of one environment variable; empty when it is not set. An exact match of the
// name wins; otherwise the name is looked up ignoring case (Windows names such as "AppData"
// may be spelled in any case in the environment).
QString GetEnvVar(const QString& name);

// The fixed company folder name that %Publisher% stands for.
inline constexpr char16_t PublisherName[] = u"Morvane";
