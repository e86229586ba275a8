// The digest of a site as its stations' configuration documents carry it.
// Every station's document is the whole site and its own number ("ownId"
// is the only member that differs), so one digest stands for all of them:
// the SHA-256, in lowercase hex, of the configuration document in its exact
// text form built with "ownId" : 0. A station whose last acknowledged write
// carries the digest of the project as it stands is up to date.
#pragma once

#include "common/Records.h"

#include <QByteArray>
#include <QVector>

namespace SiteDigest {

// 64 lowercase hex digits; empty when the documents cannot be built (a
// malformed identifier or function: nothing of the site can be written).
// The document is written a few hundred stations at a time on several
// threads (threads: 0 for as many as the machine has, at most 8) and never
// held whole: a 20,000-station site is a 66 MB document.
QByteArray of(const QVector<Station> &stations, const QVector<Group> &groups, int threads = 0);

// The same, the plain way: the whole document built, serialized and hashed
// (for the tests, which hold of() to it).
QByteArray ofDocument(const QVector<Station> &stations, const QVector<Group> &groups);

} // namespace SiteDigest
