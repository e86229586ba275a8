// How long something takes, as the windows and the command line say it:
// one text for the programmer window's question, the job indicator and
// configurator-cli. Past a day in days and hours: a write of a large site
// takes thousands of hours of pacing.
#pragma once

#include <QString>
#include <QtGlobal>

// "0.4 s", "6 min 8 s", "1 h 2 min", "2 d 9 h", in the language of the moment
// (in Russian "0,4 с").
QString durationText(qint64 ms);
