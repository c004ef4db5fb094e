// The harness's state snapshot (`dump`): every section registered with platform/dump.h, written
// in the snapshot's documented field order whatever the order of registration.
#pragma once

#include <string>

#include "platform/dump.h"  // DumpRegisterSection, DumpQuote: the sections this snapshot writes

// The whole snapshot as one JSON object: documented fields in their order, then the others.
std::string DumpWriteAll();
