// AES (FIPS-197) with 128/192/256-bit keys, the ECB/CBC/CFB128/OFB modes and
// Zero/PKCS7/ISO padding, on byte arrays. To be filled in.
#pragma once

#include <QObject>
