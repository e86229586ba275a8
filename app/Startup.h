#pragma once

class QQmlContext;
class AppCore;
class DesktopSession;
class Receiver;
class RuTranslator;

// Reads the arguments (--help and --version answer and return there), then
// builds the process-wide objects in their fixed order, loads
// "qrc:/main.qml" and runs the event loop. Returns -1 when the main document
// cannot be created, 2 for bad usage.
int runApplication(int argc, char *argv[]);

// The three context properties the documents use from their first binding on,
// and the types of module "Configurator" that they create (the navigator's
// model, the import and bulk-address previews); also has the core recheck its
// modified mark after each user input. "desktopSession" is `session`, or
// without one a session with no start file that starts in English.
void publishContextObjects(QQmlContext *context, AppCore *appCore, RuTranslator *rusTrans, Receiver *receiver,
                           DesktopSession *session = nullptr);

// The QML types of the site diagram and the report export ("Configurator.Report" 1.0).
void registerReportTypes();
