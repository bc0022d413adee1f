#pragma once
// The features of the main window, in the order their actions appear in shared menus.
class TFormVrixVersie;

void InstallFeatures(TFormVrixVersie& window);
