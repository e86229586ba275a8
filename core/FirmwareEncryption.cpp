#include "AppCore.h"

// Firmware encryption: to be filled in.
void AppCore::encryptionBinFile(QUrl, QString, QString) {}
std::string AppCore::hexStr(QByteArray) { return {}; }
QByteArray AppCore::strHex(std::string) { return {}; }
