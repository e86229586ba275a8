/*
 * Defines the categories that the header declares; lcDocument alone starts at QtInfoMsg, so its
 * debug lines need a rule to appear.
 */
#include "common/Logging.h"

Q_LOGGING_CATEGORY(lcProject, "configurator.project")
Q_LOGGING_CATEGORY(lcVerification, "configurator.verification")
Q_LOGGING_CATEGORY(lcConfig, "configurator.config")
Q_LOGGING_CATEGORY(lcSerial, "configurator.serial")
Q_LOGGING_CATEGORY(lcNet, "configurator.net")
Q_LOGGING_CATEGORY(lcFirmware, "configurator.firmware")
Q_LOGGING_CATEGORY(lcJournal, "configurator.journal")
Q_LOGGING_CATEGORY(lcDocument, "configurator.document", QtInfoMsg)
