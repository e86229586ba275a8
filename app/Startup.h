#pragma once

class QQmlContext;
class AppCore;
class Receiver;
class RuTranslator;

// Builds the process-wide objects in their fixed order, loads "qrc:/main.qml"
// and runs the event loop. Returns -1 when the main document cannot be created.
int runApplication(int argc, char *argv[]);

// The three context properties the documents use from their first binding on.
void publishContextObjects(QQmlContext *context, AppCore *appCore, RuTranslator *rusTrans, Receiver *receiver);
