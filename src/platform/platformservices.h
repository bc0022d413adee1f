#pragma once
// Installs the operating-system services of the running system (the shell services of the
// library). main() and tests call it once; calling it again is harmless.
void InstallPlatformServices();
