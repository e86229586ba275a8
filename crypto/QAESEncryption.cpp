#include "QAESEncryption.h"
