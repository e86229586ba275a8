// A site-scale project for the benchmarks, the same every run: `stations`
// stations (CID 100 upward) with 32 keys each, covering every function code,
// with assignments to stations and to groups; and stations / 10 groups of 10
// members, every station in one group. The project passes verification.
//
// 2,000 stations give the site the figures are judged on: 64,000 keys, 200
// groups, a project document of about 12 MB.
#pragma once

#include "ProjectDocument.h"

#include <QJsonDocument>

namespace Bench {

inline constexpr int kKeysPerStation = 32;
inline constexpr int kMembersPerGroup = 10;
inline constexpr int kSiteSizes[3] = {200, 2000, 20000};

ProjectDocument makeSite(int stations, int keysPerStation = kKeysPerStation);

// The same project as a QJsonDocument tree, with the member names of the
// project file, for the QJsonDocument peers.
QJsonDocument asJsonDocument(const ProjectDocument &project);

} // namespace Bench
