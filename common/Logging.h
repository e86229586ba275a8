// Log areas of the core. Debug output is on by default; a user quiets an area
// with QT_LOGGING_RULES, for example "configurator.net.debug=false".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcProject)      // project model, file, history
Q_DECLARE_LOGGING_CATEGORY(lcVerification) // project and station checks
Q_DECLARE_LOGGING_CATEGORY(lcConfig)       // configuration documents and frames
Q_DECLARE_LOGGING_CATEGORY(lcSerial)       // the RS232 link
Q_DECLARE_LOGGING_CATEGORY(lcNet)          // network cards, sending, receiver
Q_DECLARE_LOGGING_CATEGORY(lcFirmware)     // firmware encryption and upload
Q_DECLARE_LOGGING_CATEGORY(lcJournal)      // the commissioning journal beside a project
// Whole documents as written: the project file of every Save, the
// configuration document of every Ethernet write. Megabytes on a large
// site, so off by default: "configurator.document.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lcDocument)
