#pragma once
// The features of the main window, in the order their actions appear in shared menus.
#include "tcommandtable.h"

class TFormVrixVersie;

void InstallFeatures(TFormVrixVersie& window);

// The command table of every feature InstallFeatures installs, in the same order, with the
// handlers bound to no feature: for checking the tables without a window, never for running.
QList<TCommandTable> FeatureCommandTables();
